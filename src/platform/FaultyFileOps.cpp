/*
 * Passes file calls on to the POSIX ones unless a public field asks for a fault. Each override
 * checks its errno or room field first, so a call failed that way never reaches the disk and adds
 * nothing to the tallies. Heal clears the faults but keeps the tallies.
 */
#include "platform/FaultyFileOps.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace platform {

namespace {

int Fail(int error) {
  errno = error;
  return -1;
}

}  // namespace

void FaultyFileOps::Heal() {
  failTempWith = 0;
  writeRoom.reset();
  failFsyncWith = 0;
  failRenameWith = 0;
  failReadWith = 0;
  damageAt.reset();
}

int FaultyFileOps::MakeTemp(std::string& pathTemplate, int flags) {
  if (failTempWith != 0) return Fail(failTempWith);
  int fd = PosixFileOps::MakeTemp(pathTemplate, flags);
  if (fd >= 0) tempsMade.push_back(pathTemplate);
  return fd;
}

ssize_t FaultyFileOps::Read(int fd, void* buffer, size_t size) {
  if (failReadWith != 0) return Fail(failReadWith);
  // Taken before the read, which moves the offset. Where the descriptor cannot seek this is -1,
  // and no byte is damaged.
  const off_t at = ::lseek(fd, 0, SEEK_CUR);
  ssize_t n = PosixFileOps::Read(fd, buffer, size);
  if (n <= 0) return n;
  bytesRead += static_cast<size_t>(n);
  if (damageAt && at >= 0 && *damageAt >= static_cast<size_t>(at) && *damageAt < static_cast<size_t>(at) + static_cast<size_t>(n)) {
    // With damageAt 10, a read of 4 bytes from offset 8 has its byte 2 changed. The XOR is with a
    // nonzero value, so the byte always differs.
    char& byte = static_cast<char*>(buffer)[*damageAt - static_cast<size_t>(at)];
    byte = static_cast<char>(byte ^ 0x5a);
  }
  return n;
}

ssize_t FaultyFileOps::Write(int fd, const void* data, size_t size) {
  if (writeRoom) {
    if (*writeRoom == 0) return Fail(ENOSPC);
    // With room for 10, a write of 25 puts down at most 10 and returns the short count; once the
    // room is used up, the next write gets ENOSPC.
    size = std::min(size, *writeRoom);
  }
  ssize_t n = PosixFileOps::Write(fd, data, size);
  if (n > 0) {
    bytesWritten += static_cast<size_t>(n);
    if (writeRoom) *writeRoom -= static_cast<size_t>(n);
  }
  return n;
}

int FaultyFileOps::Fsync(int fd) { return failFsyncWith != 0 ? Fail(failFsyncWith) : PosixFileOps::Fsync(fd); }

int FaultyFileOps::Rename(const std::string& from, const std::string& to) {
  return failRenameWith != 0 ? Fail(failRenameWith) : PosixFileOps::Rename(from, to);
}

}  // namespace platform
