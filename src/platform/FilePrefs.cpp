#include "platform/FilePrefs.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

#include "engine/MemoryServices.h"

namespace platform {

using engine::IsValidPrefKey;

namespace {

constexpr const char* kHeader = "# digitfit preferences";

bool Exists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

std::string FolderOf(const std::string& path) {
  auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

bool WriteAll(int fd, const std::string& data) {
  size_t done = 0;
  while (done < data.size()) {
    ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

FilePrefs::FilePrefs(std::string path, ILog* log) : path_(std::move(path)), log_(log) { Load(); }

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
  // A temporary file left by a save that was cut short is never the store: the rename did not happen.
  std::string temp = path_ + ".tmp";
  if (Exists(temp)) ::unlink(temp.c_str());

  std::ifstream in(path_, std::ios::binary);
  if (!in) return;  // first run
  std::ostringstream buffer;
  buffer << in.rdbuf();
  std::string text = buffer.str();
  in.close();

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
  if (std::rename(path_.c_str(), aside.c_str()) == 0) setAside_ = aside;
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

void FilePrefs::Save() {
  const std::string temp = path_ + ".tmp";
  const std::string text = Format(values_);
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  bool ok = fd >= 0 && WriteAll(fd, text) && ::fsync(fd) == 0;
  int saved = errno;
  if (fd >= 0) ::close(fd);
  if (ok && std::rename(temp.c_str(), path_.c_str()) != 0) {
    ok = false;
    saved = errno;
  }
  if (!ok) {
    ::unlink(temp.c_str());
    if (!lastSaveFailed_)
      Report(LogLevel::Error, "The preferences could not be saved to " + path_ + ": " + std::strerror(saved));
    lastSaveFailed_ = true;
    return;
  }
  lastSaveFailed_ = false;
  // Make the rename itself durable.
  int dir = ::open(FolderOf(path_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
}

}  // namespace platform
