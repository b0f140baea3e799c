/*
 * Puts disk faults between the code under test and the wrapped file operations. A set fault either
 * answers at once with -1 and errno, without reaching the base, or alters what the base is given
 * or gives back. Reads and writes that get through are counted, and a read position is kept for
 * each descriptor from opening to Close.
 */
#include "FaultyFileOps.h"

#include <algorithm>
#include <cerrno>

namespace support {

namespace {

int Fail(int error) {
  errno = error;
  return -1;
}

}  // namespace

// Only the faults are cleared; the records of temporary files and bytes, and the read positions,
// stay.
void FaultyFileOps::Heal() {
  failTempWith = 0;
  writeRoom.reset();
  failFsyncWith = 0;
  failRenameWith = 0;
  failReadWith = 0;
  damageAt.reset();
}

int FaultyFileOps::Open(const std::string& path, int flags, mode_t mode) {
  int fd = base().Open(path, flags, mode);
  if (fd >= 0) readAt_[fd] = 0;
  return fd;
}

int FaultyFileOps::MakeTemp(std::string& pathTemplate, int flags) {
  if (failTempWith != 0) return Fail(failTempWith);
  int fd = base().MakeTemp(pathTemplate, flags);
  if (fd >= 0) {
    tempsMade.push_back(pathTemplate);
    readAt_[fd] = 0;
  }
  return fd;
}

ssize_t FaultyFileOps::Read(int fd, void* buffer, size_t size) {
  if (failReadWith != 0) return Fail(failReadWith);
  ssize_t n = base().Read(fd, buffer, size);
  if (n <= 0) return n;
  const size_t at = readAt_[fd];
  const size_t got = static_cast<size_t>(n);
  readAt_[fd] = at + got;
  bytesRead += got;
  // With damageAt 10, a read of 4 bytes from position 8 covers 8 to 11, so buffer[2] is changed; a
  // read covering 4 to 7 is left alone.
  if (damageAt && *damageAt >= at && *damageAt < at + got) {
    char& byte = static_cast<char*>(buffer)[*damageAt - at];
    byte = static_cast<char>(byte ^ 0x5a);
  }
  return n;
}

ssize_t FaultyFileOps::Write(int fd, const void* data, size_t size) {
  // With room for 5, a write of 8 is cut to 5 and returns a short count; the next one fails with
  // ENOSPC.
  if (writeRoom) {
    if (*writeRoom == 0) return Fail(ENOSPC);
    size = std::min(size, *writeRoom);
  }
  ssize_t n = base().Write(fd, data, size);
  if (n > 0) {
    bytesWritten += static_cast<size_t>(n);
    if (writeRoom) *writeRoom -= static_cast<size_t>(n);
  }
  return n;
}

int FaultyFileOps::Fsync(int fd) { return failFsyncWith != 0 ? Fail(failFsyncWith) : base().Fsync(fd); }

int FaultyFileOps::Close(int fd) {
  readAt_.erase(fd);
  return base().Close(fd);
}

int FaultyFileOps::Rename(const std::string& from, const std::string& to) {
  return failRenameWith != 0 ? Fail(failRenameWith) : base().Rename(from, to);
}

}  // namespace support
