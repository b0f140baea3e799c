/*
 * Reads a bounded regular file whole and writes a text under a name not yet in use, each in one
 * call that opens and closes its own descriptor. System calls go through the caller's FileOps, or
 * the shared POSIX one when it is null. Both report failure as an empty optional, and no state is
 * kept between calls.
 */
#include "platform/TextFiles.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace platform {

std::optional<std::string> ReadRegularFile(const std::string& path, size_t max, FileOps* ops) {
  FileOps& files = ops ? *ops : PosixFileOps::Shared();
  // Not blocking: a FIFO in the file's place must not hang the game; fstat then refuses it.
  int fd = files.Open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::optional<std::string> text;
  struct stat st {};
  if (files.Fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
    text.emplace();
    char buffer[65536];
    // With max 10 the loop asks for at most 11 bytes in all, so a size of 11 means too long.
    while (text->size() <= max) {
      ssize_t n = files.Read(fd, buffer, std::min(sizeof buffer, max + 1 - text->size()));
      if (n < 0 && errno == EINTR) continue;
      // An error drops what was read so far, while end of file keeps it: an empty file gives an
      // empty string, not nothing.
      if (n < 0) text.reset();
      if (n <= 0) break;
      text->append(buffer, static_cast<size_t>(n));
    }
  }
  files.Close(fd);
  return text;
}

std::optional<std::string> SaveNewFile(const std::string& folder, const std::string& name, const std::string& text,
                                       std::string& error, FileOps* ops) {
  FileOps& files = ops ? *ops : PosixFileOps::Shared();
  // Only the last dot counts: "a.b.txt" becomes "a.b-2.txt".
  const size_t dot = name.find_last_of('.');
  const std::string stem = dot == std::string::npos ? name : name.substr(0, dot);
  const std::string extension = dot == std::string::npos ? "" : name.substr(dot);
  for (int n = 1; n <= 100; ++n) {
    const std::string path = folder + "/" + (n == 1 ? name : stem + "-" + std::to_string(n) + extension);
    int fd = files.Open(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    // Only a taken name leads to the next number; any other failure ends the search.
    if (fd < 0 && errno == EEXIST) continue;
    if (fd < 0) break;
    size_t done = 0;
    bool ok = true;
    while (ok && done < text.size()) {
      ssize_t written = files.Write(fd, text.data() + done, text.size() - done);
      if (written < 0 && errno == EINTR) continue;
      ok = written > 0;
      if (ok) done += static_cast<size_t>(written);
    }
    ok = ok && files.Fsync(fd) == 0;
    const int saved = errno;
    ok = files.Close(fd) == 0 && ok;
    if (ok) return path;
    // A half-written file must not stay behind and hold the name.
    files.Unlink(path);
    errno = saved;
    break;
  }
  error = errno == EEXIST ? "every name is taken" : std::strerror(errno);
  return std::nullopt;
}

}  // namespace platform
