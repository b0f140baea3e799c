/*
 * Chooses the folder for saves and creates it. SaveFolderPath only builds a string, preferring
 * XDG_DATA_HOME over HOME and treating an empty variable as unset; MakeFolders walks a path from
 * the top, so each parent exists before its child. Both explain a failure through error.
 */
#include "platform/SaveFolder.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace platform {

std::string SaveFolderPath(const char* xdgDataHome, const char* home, const std::string& org, const std::string& app,
                           std::string& error) {
  auto trimmed = [](std::string folder) {
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
  };
  std::string base;
  if (xdgDataHome != nullptr && *xdgDataHome != '\0') {
    base = trimmed(xdgDataHome);
  } else if (home != nullptr && *home != '\0') {
    base = trimmed(home) + "/.local/share";
  } else {
    error = "neither XDG_DATA_HOME nor HOME is set";
    return "";
  }
  return base + "/" + org + "/" + app + "/";
}

bool MakeFolders(const std::string& path, std::string& error, FileOps* ops) {
  FileOps& files = ops ? *ops : PosixFileOps::Shared();
  std::string parent = path.rfind('/', 0) == 0 ? "/" : ".";
  for (size_t end = 0; end != std::string::npos;) {
    // Searching from end + 1 steps over a leading slash: "/a/b/" yields "/a", then "/a/b", then
    // "/a/b" again, which is skipped because it equals parent.
    end = path.find('/', end + 1);
    std::string at = path.substr(0, end);
    while (at.size() > 1 && at.back() == '/') at.pop_back();
    if (at.empty() || at == parent) continue;
    struct stat st {};
    if (files.Lstat(at, &st) == 0) {
      bool folder = S_ISDIR(st.st_mode);
      // A link to a folder is the player's own choice of where the saves go.
      if (S_ISLNK(st.st_mode)) {
        // Opening follows the link, and O_DIRECTORY makes it succeed only if a folder is at its
        // end.
        const int fd = files.Open(at, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        folder = fd >= 0;
        if (fd >= 0) files.Close(fd);
      }
      if (!folder) {
        error = at + " is not a folder";
        return false;
      }
    } else if (files.Mkdir(at, 0700) == 0) {
      // Syncing the parent makes the new entry durable; a failure here is not reported.
      const int fd = files.Open(parent, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      if (fd >= 0) {
        files.Fsync(fd);
        files.Close(fd);
      }
    } else if (errno != EEXIST) {
      error = "cannot make " + at + ": " + std::strerror(errno);
      return false;
    }
    parent = at;
  }
  return true;
}

}  // namespace platform
