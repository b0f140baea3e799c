#include "platform/DirResources.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>

#include "engine/MemoryServices.h"

namespace platform {

DirResources::DirResources(std::string dir, FileOps* files)
    : dir_(std::move(dir)), files_(files ? *files : PosixFileOps::Shared()) {}

std::optional<std::string> DirResources::LoadText(const std::string& path) {
  if (!engine::IsSafeResourcePath(path)) return std::nullopt;
  // Not blocking: a FIFO in the resource's place must not hang the game; fstat then refuses it.
  int fd = files_.Open(dir_ + "/" + path + ".txt", O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::optional<std::string> text;
  struct stat st {};
  if (files_.Fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
    text.emplace();
    char buffer[65536];
    while (text->size() <= engine::kMaxResourceBytes) {
      ssize_t n = files_.Read(fd, buffer, std::min(sizeof buffer, engine::kMaxResourceBytes + 1 - text->size()));
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) text.reset();
      if (n <= 0) break;
      text->append(buffer, static_cast<size_t>(n));
    }
  }
  files_.Close(fd);
  return text;
}

}  // namespace platform
