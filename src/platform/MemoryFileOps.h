#pragma once

#include <sys/stat.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/FileOps.h"

namespace platform {

// Files held in memory behind the store's file calls, as a file system of one process would hold
// them: folders, regular files with their bytes and modes, open descriptors with their positions. For
// a platform whose own files are slow to reach (the browser's, behind JavaScript) and which keeps
// the bytes elsewhere itself. No links; locks always succeed (one process holds the files).
class MemoryFileOps : public FileOps {
 public:
  void AddFolder(const std::string& path) { folders_.insert(path); }
  // Puts a file's bytes (its folder must exist).
  bool Put(const std::string& path, std::string bytes);
  // The file's bytes, or nothing when there is no such file.
  const std::string* Contents(const std::string& path) const;

  int Open(const std::string& path, int flags, mode_t mode = 0) override;
  int MakeTemp(std::string& pathTemplate, int flags) override;
  ssize_t Read(int fd, void* buffer, size_t size) override;
  ssize_t Write(int fd, const void* data, size_t size) override;
  int Fsync(int fd) override;
  int Fstat(int fd, struct stat* st) override;
  int Fchmod(int fd, mode_t mode) override;
  int Flock(int fd, int operation) override;
  int Close(int fd) override;
  int Lstat(const std::string& path, struct stat* st) override;
  int ReadLink(const std::string& path, std::string& target) override;
  int Rename(const std::string& from, const std::string& to) override;
  int Unlink(const std::string& path) override;
  int Mkdir(const std::string& path, mode_t mode) override;
  std::vector<std::string> List(const std::string& folder) override;

 private:
  struct File {
    std::string bytes;
    mode_t mode = 0600;
  };
  struct Descriptor {
    std::string path;  // a file's, or a folder's
    size_t at = 0;
    bool folder = false;
    bool write = false;
  };
  bool HasFolderOf(const std::string& path) const;
  Descriptor* Find(int fd);

  std::set<std::string> folders_;
  std::map<std::string, File> files_;
  std::map<int, Descriptor> open_;
  int nextFd_ = 3;
  unsigned nextTemp_ = 0;
};

}  // namespace platform
