/*
 * Hands the file calls to the operating system and lets its return values and errno through.
 * ReadLink and List do more: one grows a buffer until the link's text fits, the other gathers a
 * folder's entries. Descriptors are plain ints, so whoever opens one must also close it.
 */
#include "platform/FileOps.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace platform {

int PosixFileOps::Open(const std::string& path, int flags, mode_t mode) { return ::open(path.c_str(), flags, mode); }

// mkostemp writes the chosen name over the XXXXXX in the string's own buffer, so the caller finds
// the real path in pathTemplate afterwards.
int PosixFileOps::MakeTemp(std::string& pathTemplate, int flags) { return ::mkostemp(pathTemplate.data(), flags); }

ssize_t PosixFileOps::Read(int fd, void* buffer, size_t size) { return ::read(fd, buffer, size); }

ssize_t PosixFileOps::Write(int fd, const void* data, size_t size) { return ::write(fd, data, size); }

int PosixFileOps::Fsync(int fd) { return ::fsync(fd); }

int PosixFileOps::Fstat(int fd, struct stat* st) { return ::fstat(fd, st); }

int PosixFileOps::Fchmod(int fd, mode_t mode) { return ::fchmod(fd, mode); }

int PosixFileOps::Flock(int fd, int operation) { return ::flock(fd, operation); }

int PosixFileOps::Close(int fd) { return ::close(fd); }

int PosixFileOps::Lstat(const std::string& path, struct stat* st) { return ::lstat(path.c_str(), st); }

int PosixFileOps::ReadLink(const std::string& path, std::string& target) {
  std::string buffer(256, '\0');
  for (;;) {
    ssize_t n = ::readlink(path.c_str(), buffer.data(), buffer.size());
    if (n < 0) return -1;
    // readlink cuts long text without an error and adds no terminator, so a full buffer may hold
    // only part of it. A target of exactly 256 bytes is therefore read again with 512.
    if (static_cast<size_t>(n) < buffer.size()) {
      target.assign(buffer.data(), static_cast<size_t>(n));
      return 0;
    }
    // The size doubles from 256 up to 65536; text that fills even that is given up with an errno,
    // as a failing call would leave.
    if (buffer.size() >= 65536) {
      errno = ENAMETOOLONG;
      return -1;
    }
    buffer.resize(buffer.size() * 2);
  }
}

int PosixFileOps::Rename(const std::string& from, const std::string& to) { return ::rename(from.c_str(), to.c_str()); }

int PosixFileOps::Unlink(const std::string& path) { return ::unlink(path.c_str()); }

int PosixFileOps::Mkdir(const std::string& path, mode_t mode) { return ::mkdir(path.c_str(), mode); }

std::vector<std::string> PosixFileOps::List(const std::string& folder) {
  std::vector<std::string> names;
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return names;
  // Names come in whatever order the file system gives, so a caller that needs an order must sort
  // them.
  while (const dirent* entry = ::readdir(dir)) {
    std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(std::move(name));
  }
  ::closedir(dir);
  return names;
}

PosixFileOps& PosixFileOps::Shared() {
  static PosixFileOps ops;
  return ops;
}

}  // namespace platform
