#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "ForwardingFileOps.h"

namespace support {

// Any file operations with the faults of a real disk put in on request, for tests of the code that
// writes files. Every call goes to the wrapped operations unless a fault is set; a fault holds until
// it is set back.
class FaultyFileOps : public ForwardingFileOps {
 public:
  // Wraps the POSIX calls when base is null.
  explicit FaultyFileOps(platform::FileOps* base = nullptr) : ForwardingFileOps(base) {}

  // Making the temporary file of a save fails with this errno (EROFS: a read-only folder).
  int failTempWith = 0;
  // Writes may put down this many more bytes, then fail with ENOSPC (a full disk): a save whose
  // text is longer leaves its temporary file half written.
  std::optional<size_t> writeRoom;
  int failFsyncWith = 0;
  int failRenameWith = 0;
  // Reads fail with this errno (EIO: a bad sector).
  int failReadWith = 0;
  // The byte at this offset of a file comes back from a read changed (a damaged file).
  std::optional<size_t> damageAt;

  // Takes every fault away.
  void Heal();

  // What the code under test did, for the tests to check.
  std::vector<std::string> tempsMade;
  size_t bytesRead = 0;
  size_t bytesWritten = 0;

  int Open(const std::string& path, int flags, mode_t mode = 0) override;
  int MakeTemp(std::string& pathTemplate, int flags) override;
  ssize_t Read(int fd, void* buffer, size_t size) override;
  ssize_t Write(int fd, const void* data, size_t size) override;
  int Fsync(int fd) override;
  int Close(int fd) override;
  int Rename(const std::string& from, const std::string& to) override;

 private:
  // How far each open file has been read, so that damageAt finds its byte without asking the system.
  std::map<int, size_t> readAt_;
};

}  // namespace support
