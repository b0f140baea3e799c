/*
 * Hands each file call on to another platform::FileOps and returns its result unchanged. A derived
 * class overrides a call, does its own part and reaches the wrapped operations through base(). The
 * wrapper is a FileOps itself, so one can wrap another.
 */
#pragma once

#include <string>
#include <vector>

#include "platform/FileOps.h"

namespace support {

// File operations that pass every call to other ones (the POSIX calls by default): a wrapper
// overrides only the calls it changes or watches (leveldb's EnvWrapper is the model).
class ForwardingFileOps : public platform::FileOps {
 public:
  // The choice is made once: a reference cannot be bound to other operations later.
  explicit ForwardingFileOps(platform::FileOps* base = nullptr) : base_(base ? *base : platform::PosixFileOps::Shared()) {}

  // The default mode is repeated because an override does not inherit default arguments.
  int Open(const std::string& path, int flags, mode_t mode = 0) override { return base_.Open(path, flags, mode); }
  int MakeTemp(std::string& pathTemplate, int flags) override { return base_.MakeTemp(pathTemplate, flags); }
  ssize_t Read(int fd, void* buffer, size_t size) override { return base_.Read(fd, buffer, size); }
  ssize_t Write(int fd, const void* data, size_t size) override { return base_.Write(fd, data, size); }
  int Fsync(int fd) override { return base_.Fsync(fd); }
  int Fstat(int fd, struct stat* st) override { return base_.Fstat(fd, st); }
  int Fchmod(int fd, mode_t mode) override { return base_.Fchmod(fd, mode); }
  int Flock(int fd, int operation) override { return base_.Flock(fd, operation); }
  int Close(int fd) override { return base_.Close(fd); }
  int Lstat(const std::string& path, struct stat* st) override { return base_.Lstat(path, st); }
  int ReadLink(const std::string& path, std::string& target) override { return base_.ReadLink(path, target); }
  int Rename(const std::string& from, const std::string& to) override { return base_.Rename(from, to); }
  int Unlink(const std::string& path) override { return base_.Unlink(path); }
  int Mkdir(const std::string& path, mode_t mode) override { return base_.Mkdir(path, mode); }
  std::vector<std::string> List(const std::string& folder) override { return base_.List(folder); }

 protected:
  // Overrides call through this, since calling their own method again would recurse.
  platform::FileOps& base() { return base_; }

 private:
  // Not owned, so operations passed in must outlive this object.
  platform::FileOps& base_;
};

}  // namespace support
