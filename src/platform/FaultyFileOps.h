#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "platform/FileOps.h"

namespace platform {

// The POSIX calls with faults of a real disk put in on request, for tests of the store's own file
// code. A fault holds until it is set back.
class FaultyFileOps : public PosixFileOps {
 public:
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

  // What the store did, for the tests to check.
  std::vector<std::string> tempsMade;
  size_t bytesRead = 0;
  size_t bytesWritten = 0;

  int MakeTemp(std::string& pathTemplate, int flags) override;
  ssize_t Read(int fd, void* buffer, size_t size) override;
  ssize_t Write(int fd, const void* data, size_t size) override;
  int Fsync(int fd) override;
  int Rename(const std::string& from, const std::string& to) override;
};

}  // namespace platform
