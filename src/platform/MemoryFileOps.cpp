/*
 * Imitates the POSIX file calls over memory: a set of folder paths, a map from path to bytes and
 * mode, and a map from descriptor number to path and position. Open and MakeTemp hand out the
 * numbers; Read, Write, Fstat and Fchmod turn a number back into its path and look the file up
 * again by that path. Failures set errno and return -1, so callers written for the real calls work
 * unchanged. Paths are compared as plain strings, so a folder must be spelled the same way
 * everywhere.
 */
#include "platform/MemoryFileOps.h"

#include <fcntl.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace platform {

namespace {

std::string FolderOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

int Fail(int error) {
  errno = error;
  return -1;
}

}  // namespace

// "/a/b" needs "/a", "/b" needs "/", and a bare "b" needs "."; even those last two exist only once
// they have been added.
bool MemoryFileOps::HasFolderOf(const std::string& path) const { return folders_.count(FolderOf(path)) != 0; }

// Overwriting keeps the mode the file already has; a new file gets the default 0600.
bool MemoryFileOps::Put(const std::string& path, std::string bytes) {
  if (!HasFolderOf(path) || folders_.count(path) != 0) return false;
  files_[path].bytes = std::move(bytes);
  return true;
}

const std::string* MemoryFileOps::Contents(const std::string& path) const {
  auto it = files_.find(path);
  return it == files_.end() ? nullptr : &it->second.bytes;
}

MemoryFileOps::Descriptor* MemoryFileOps::Find(int fd) {
  auto it = open_.find(fd);
  return it == open_.end() ? nullptr : &it->second;
}

int MemoryFileOps::Open(const std::string& path, int flags, mode_t mode) {
  const int access = flags & O_ACCMODE;
  const bool write = access == O_WRONLY || access == O_RDWR;
  if (folders_.count(path) != 0) {
    if (write || (flags & O_CREAT) != 0) return Fail(EISDIR);
    // Numbers only count up, so a closed descriptor's number is not handed to a later file.
    open_[nextFd_] = {path, 0, true, false};
    return nextFd_++;
  }
  if ((flags & O_DIRECTORY) != 0) return Fail(files_.count(path) ? ENOTDIR : ENOENT);
  auto it = files_.find(path);
  if (it == files_.end()) {
    if ((flags & O_CREAT) == 0) return Fail(ENOENT);
    if (!HasFolderOf(path)) return Fail(ENOENT);
    // The mode matters only here, at creation; opening an existing file leaves its mode alone.
    it = files_.emplace(path, File{{}, static_cast<mode_t>(mode & 07777)}).first;
  } else if ((flags & O_CREAT) != 0 && (flags & O_EXCL) != 0) {
    return Fail(EEXIST);
  }
  if (write && (flags & O_TRUNC) != 0) it->second.bytes.clear();
  open_[nextFd_] = {path, (flags & O_APPEND) != 0 ? it->second.bytes.size() : 0, false, write};
  return nextFd_++;
}

int MemoryFileOps::MakeTemp(std::string& pathTemplate, int flags) {
  constexpr const char* kX = "XXXXXX";
  if (pathTemplate.size() < 6 || pathTemplate.compare(pathTemplate.size() - 6, 6, kX) != 0) return Fail(EINVAL);
  for (int tries = 0; tries < 1000; ++tries) {
    char name[8];
    // Six digits take the place of the six X's, so the name keeps its length: counter 7 gives
    // "000007". The remainder keeps a large counter from outgrowing the buffer.
    std::snprintf(name, sizeof name, "%06u", nextTemp_++ % 1000000u);
    std::string path = pathTemplate.substr(0, pathTemplate.size() - 6) + name;
    // O_EXCL turns a taken name into EEXIST, the one error that moves on to the next number; any
    // other ends the search with errno as Open left it.
    const int fd = Open(path, O_RDWR | O_CREAT | O_EXCL | flags, 0600);
    if (fd >= 0) {
      // The caller's template changes only on success, and then names the file to rename or
      // unlink.
      pathTemplate = path;
      return fd;
    }
    if (errno != EEXIST) return -1;
  }
  return Fail(EEXIST);
}

ssize_t MemoryFileOps::Read(int fd, void* buffer, size_t size) {
  Descriptor* d = Find(fd);
  if (d == nullptr) return Fail(EBADF);
  if (d->folder) return Fail(EISDIR);
  auto it = files_.find(d->path);
  if (it == files_.end()) return Fail(EBADF);
  const std::string& bytes = it->second.bytes;
  // With 10 bytes and the position at 8, a 4096-byte read returns 2 and the next returns 0, the
  // end of the file. The comparison comes first because the unsigned subtraction would wrap if the
  // file had been truncated below the position.
  const size_t n = d->at < bytes.size() ? std::min(size, bytes.size() - d->at) : 0;
  std::memcpy(buffer, bytes.data() + d->at, n);
  d->at += n;
  return static_cast<ssize_t>(n);
}

ssize_t MemoryFileOps::Write(int fd, const void* data, size_t size) {
  Descriptor* d = Find(fd);
  if (d == nullptr || !d->write) return Fail(EBADF);
  auto it = files_.find(d->path);
  if (it == files_.end()) return Fail(EBADF);
  std::string& bytes = it->second.bytes;
  // Grows the file but never shortens it: 3 bytes written at position 4 of a 10-byte file leave
  // its length at 10. A gap before the position is filled with zero bytes.
  if (bytes.size() < d->at + size) bytes.resize(d->at + size);
  std::memcpy(bytes.data() + d->at, data, size);
  d->at += size;
  return static_cast<ssize_t>(size);
}

int MemoryFileOps::Fsync(int fd) { return Find(fd) ? 0 : Fail(EBADF); }

int MemoryFileOps::Fstat(int fd, struct stat* st) {
  Descriptor* d = Find(fd);
  if (d == nullptr) return Fail(EBADF);
  return Lstat(d->path, st);
}

int MemoryFileOps::Fchmod(int fd, mode_t mode) {
  Descriptor* d = Find(fd);
  if (d == nullptr) return Fail(EBADF);
  if (auto it = files_.find(d->path); !d->folder && it != files_.end()) it->second.mode = mode & 07777;
  return 0;
}

int MemoryFileOps::Flock(int fd, int) { return Find(fd) ? 0 : Fail(EBADF); }

int MemoryFileOps::Close(int fd) { return open_.erase(fd) ? 0 : Fail(EBADF); }

int MemoryFileOps::Lstat(const std::string& path, struct stat* st) {
  *st = {};
  if (folders_.count(path) != 0) {
    st->st_mode = S_IFDIR | 0755;
    return 0;
  }
  auto it = files_.find(path);
  if (it == files_.end()) return Fail(ENOENT);
  // Device and inode stay zero from the reset above, so comparing them, as FilePrefs::KeepLock
  // does, finds any two entries equal.
  st->st_mode = S_IFREG | it->second.mode;
  st->st_size = static_cast<off_t>(it->second.bytes.size());
  st->st_nlink = 1;
  return 0;
}

int MemoryFileOps::ReadLink(const std::string& path, std::string&) {
  return Fail(files_.count(path) || folders_.count(path) ? EINVAL : ENOENT);
}

int MemoryFileOps::Rename(const std::string& from, const std::string& to) {
  auto it = files_.find(from);
  if (it == files_.end()) return Fail(folders_.count(from) ? EISDIR : ENOENT);
  if (!HasFolderOf(to)) return Fail(ENOENT);
  if (folders_.count(to) != 0) return Fail(EISDIR);
  if (from == to) return 0;
  // The contents are taken out before the erase destroys their entry. The target is then replaced
  // whole, mode included, which is what a save through a temporary file relies on.
  File moved = std::move(it->second);
  files_.erase(it);
  files_[to] = std::move(moved);
  // Open descriptors follow their file, as they do on a disk.
  for (auto& [fd, d] : open_)
    if (!d.folder && d.path == from) d.path = to;
  return 0;
}

int MemoryFileOps::Unlink(const std::string& path) {
  if (folders_.count(path) != 0) return Fail(EISDIR);
  if (files_.erase(path) == 0) return Fail(ENOENT);
  return 0;
}

int MemoryFileOps::Mkdir(const std::string& path, mode_t) {
  if (folders_.count(path) != 0 || files_.count(path) != 0) return Fail(EEXIST);
  if (!HasFolderOf(path)) return Fail(ENOENT);
  folders_.insert(path);
  return 0;
}

// Gives bare names of direct children only. The root is already its own slash, so "/a" drops 1
// character, while "/save/a" under "/save" drops 5 + 1.
std::vector<std::string> MemoryFileOps::List(const std::string& folder) {
  std::vector<std::string> names;
  if (folders_.count(folder) == 0) return names;
  for (const auto& [path, file] : files_)
    if (FolderOf(path) == folder) names.push_back(path.substr(folder == "/" ? 1 : folder.size() + 1));
  // The root counts as its own parent in FolderOf, hence the test that keeps a folder out of its
  // own list.
  for (const std::string& sub : folders_)
    if (sub != folder && FolderOf(sub) == folder) names.push_back(sub.substr(folder == "/" ? 1 : folder.size() + 1));
  return names;
}

}  // namespace platform
