#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <string>
#include <vector>

namespace platform {

// The file calls that the store makes, one virtual each, so that a test can make any of them fail
// where a real disk would (leveldb's Env and its fault-injection Env are the model). Each returns
// what its POSIX call returns and leaves the reason in errno.
class FileOps {
 public:
  virtual ~FileOps() = default;
  virtual int Open(const std::string& path, int flags, mode_t mode = 0) = 0;
  // mkostemp: the template's trailing XXXXXX become a name that did not exist; the file is made
  // with O_EXCL, and flags are added to the open.
  virtual int MakeTemp(std::string& pathTemplate, int flags) = 0;
  virtual ssize_t Read(int fd, void* buffer, size_t size) = 0;
  virtual ssize_t Write(int fd, const void* data, size_t size) = 0;
  virtual int Fsync(int fd) = 0;
  virtual int Fstat(int fd, struct stat* st) = 0;
  virtual int Fchmod(int fd, mode_t mode) = 0;
  virtual int Flock(int fd, int operation) = 0;
  virtual int Close(int fd) = 0;
  virtual int Lstat(const std::string& path, struct stat* st) = 0;
  // The link's text in target; -1 when path is no link that can be read.
  virtual int ReadLink(const std::string& path, std::string& target) = 0;
  virtual int Rename(const std::string& from, const std::string& to) = 0;
  virtual int Unlink(const std::string& path) = 0;
  virtual int Mkdir(const std::string& path, mode_t mode) = 0;
  // The names in a folder, without "." and ".."; empty when it cannot be listed.
  virtual std::vector<std::string> List(const std::string& folder) = 0;
};

class PosixFileOps : public FileOps {
 public:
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

  // One for the process: it holds no state.
  static PosixFileOps& Shared();
};

}  // namespace platform
