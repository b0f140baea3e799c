#include "platform/FilePrefs.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <sys/stat.h>

#include "engine/MemoryServices.h"

namespace platform {

using engine::IsValidPrefKey;

namespace {

constexpr const char* kHeader = "# digitfit preferences";
// A save writes NAME.tmp.XXXXXX beside the store; older versions wrote NAME.tmp.
constexpr const char* kTempInfix = ".tmp.";

std::string NameOf(const std::string& path) {
  auto slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string FolderOf(const std::string& path) {
  auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

bool WriteAll(FileOps& files, int fd, const std::string& data) {
  size_t done = 0;
  while (done < data.size()) {
    ssize_t n = files.Write(fd, data.data() + done, data.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

FilePrefs::FilePrefs(std::string path, ILog* log, FileOps* files)
    : path_(std::move(path)), log_(log), files_(files ? *files : PosixFileOps::Shared()) {
  Load();
}

// A temporary file left by a save that was cut short is never the store: its rename did not happen.
void FilePrefs::RemoveStrayTemps() {
  const std::string folder = FolderOf(path_);
  const std::string name = NameOf(path_);
  const std::string legacy = name + ".tmp";
  const std::string prefix = name + kTempInfix;
  for (const std::string& entry : files_.List(folder)) {
    if (entry == legacy || (entry.size() == prefix.size() + 6 && entry.rfind(prefix, 0) == 0))
      files_.Unlink(folder + "/" + entry);
  }
}

bool FilePrefs::Exists(const std::string& path) {
  struct stat st {};
  return files_.Lstat(path, &st) == 0;
}

bool FilePrefs::ReadWhole(const std::string& path, std::string& text) {
  int fd = files_.Open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  if (files_.Fstat(fd, &st) == 0) fileMode_ = st.st_mode & 07777;
  char buffer[4096];
  bool ok = true;
  for (;;) {
    ssize_t n = files_.Read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = n == 0;
      break;
    }
    text.append(buffer, static_cast<size_t>(n));
  }
  files_.Close(fd);
  return ok;
}

void FilePrefs::Report(LogLevel level, const std::string& line) {
  if (log_) log_->Write(level, line);
}

bool FilePrefs::Parse(const std::string& text, std::map<std::string, int>& out, std::string& why) {
  std::istringstream in(text);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    auto eq = line.find('=');
    if (eq == std::string::npos) {
      why = "line " + std::to_string(number) + " has no '='";
      return false;
    }
    std::string key = line.substr(0, eq);
    std::string value = line.substr(eq + 1);
    if (!IsValidPrefKey(key)) {
      why = "line " + std::to_string(number) + " has a bad key";
      return false;
    }
    int parsed = 0;
    auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), parsed);
    if (ec != std::errc() || end != value.data() + value.size() || value.empty()) {
      why = "line " + std::to_string(number) + " has a value that is not an integer";
      return false;
    }
    out[key] = parsed;
  }
  return true;
}

std::string FilePrefs::Format(const std::map<std::string, int>& values) {
  std::string text = std::string(kHeader) + "\n";
  for (const auto& [key, value] : values) text += key + "=" + std::to_string(value) + "\n";
  return text;
}

void FilePrefs::Load() {
  RemoveStrayTemps();

  std::string text;
  if (!ReadWhole(path_, text)) return;  // first run

  std::map<std::string, int> parsed;
  std::string why;
  bool ok = text.rfind(kHeader, 0) == 0 && Parse(text, parsed, why);
  if (ok) {
    values_ = std::move(parsed);
    return;
  }
  if (why.empty()) why = "it does not start with the store's header";
  std::string aside = path_ + ".damaged";
  for (int i = 1; Exists(aside); ++i) aside = path_ + ".damaged." + std::to_string(i);
  if (files_.Rename(path_, aside) == 0) setAside_ = aside;
  Report(LogLevel::Error, "The preference file " + path_ + " could not be read (" + why + "); it was kept as " +
                              (setAside_.empty() ? std::string("is") : setAside_) + " and the game starts afresh.");
}

bool FilePrefs::HasKey(const std::string& key) const { return values_.count(key) != 0; }

int FilePrefs::GetInt(const std::string& key, int fallback) const {
  auto it = values_.find(key);
  return it == values_.end() ? fallback : it->second;
}

bool FilePrefs::SetInt(const std::string& key, int value) {
  if (!IsValidPrefKey(key)) return false;
  values_[key] = value;
  return true;
}

bool FilePrefs::Save() {
  const std::string text = Format(values_);
  // A name of its own for every save: two saves never share a temporary file, and nothing planted
  // under a known name can redirect one.
  std::string temp = path_ + kTempInfix + "XXXXXX";
  int fd = files_.MakeTemp(temp, O_CLOEXEC | O_NOFOLLOW);
  bool ok = fd >= 0 && (fileMode_ == 0 || files_.Fchmod(fd, fileMode_) == 0) && WriteAll(files_, fd, text) &&
            files_.Fsync(fd) == 0;
  int saved = errno;
  if (fd >= 0 && files_.Close(fd) != 0 && ok) {
    ok = false;
    saved = errno;
  }
  if (ok && files_.Rename(temp, path_) != 0) {
    ok = false;
    saved = errno;
  }
  if (!ok) {
    if (fd >= 0) files_.Unlink(temp);
    if (!lastSaveFailed_)
      Report(LogLevel::Error, "The preferences could not be saved to " + path_ + ": " + std::strerror(saved));
    lastSaveFailed_ = true;
    return false;
  }
  lastSaveFailed_ = false;
  // Make the rename itself durable.
  int dir = files_.Open(FolderOf(path_), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    files_.Fsync(dir);
    files_.Close(dir);
  }
  return true;
}

}  // namespace platform
