#include "platform/FilePrefs.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>

#include "engine/MemoryServices.h"

namespace platform {

using engine::IsValidPrefKey;

namespace {

constexpr const char* kHeader = "# digitfit preferences";
constexpr const char* kByteOrderMark = "\xEF\xBB\xBF";
// A save writes NAME.tmp.XXXXXX beside the store; older versions wrote NAME.tmp.
constexpr const char* kTempInfix = ".tmp.";
// Bad lines named in the log; the rest are counted.
constexpr size_t kDroppedNamed = 5;

std::string FolderOf(const std::string& path) {
  auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
  auto slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string Describe(mode_t mode) {
  if (S_ISDIR(mode)) return "is a folder";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "is a device";
  if (S_ISFIFO(mode)) return "is a FIFO (a named pipe)";
  if (S_ISSOCK(mode)) return "is a socket";
  if (S_ISLNK(mode)) return "is a link that leads round in circles";
  return "is not a regular file";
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

// What sits at the store's path.
struct FilePrefs::Found {
  enum Kind { Nothing, NotAFile, Unreadable, TooLarge, Text };
  Found(Kind k = Nothing, std::string w = "") : kind(k), why(std::move(w)) {}
  Kind kind;
  std::string why;  // NotAFile, Unreadable: what the log says
  std::string text;
  mode_t mode = 0;
};

// Looks before it reads: only a regular file is opened for its text, and no more than a store can
// hold is read of it.
FilePrefs::Found FilePrefs::Look() {
  FileOps& files = files_;
  const std::string& path = target_;
  struct stat st {};
  if (files.Lstat(path, &st) != 0) {
    if (errno == ENOENT) return {};
    return {Found::Unreadable, std::strerror(errno)};
  }
  if (!S_ISREG(st.st_mode)) return {Found::NotAFile, Describe(st.st_mode)};
  if (static_cast<uint64_t>(st.st_size) > FilePrefs::kMaxBytes) return {Found::TooLarge};
  // Not blocking, in case a FIFO took the file's place since it was looked at; fstat then tells.
  int fd = files.Open(path, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return {};
    if (errno == ELOOP) return {Found::NotAFile, Describe(S_IFLNK)};
    return {Found::Unreadable, std::strerror(errno)};
  }
  Found found{Found::Text};
  if (files.Fstat(fd, &st) != 0) {
    found = {Found::Unreadable, std::strerror(errno)};
  } else if (!S_ISREG(st.st_mode)) {
    found = {Found::NotAFile, Describe(st.st_mode)};
  } else {
    found.mode = st.st_mode & 07777;
    char buffer[4096];
    for (;;) {
      const size_t room = std::min(sizeof buffer, FilePrefs::kMaxBytes + 1 - found.text.size());
      ssize_t n = files.Read(fd, buffer, room);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        found = {Found::Unreadable, std::strerror(errno)};
        break;
      }
      if (n == 0) break;
      found.text.append(buffer, static_cast<size_t>(n));
      if (found.text.size() > FilePrefs::kMaxBytes) {
        found = {Found::TooLarge};
        break;
      }
    }
  }
  files.Close(fd);
  return found;
}

FilePrefs::FilePrefs(std::string path, ILog* log, Origin origin, FileOps* files)
    : path_(std::move(path)), log_(log), origin_(origin), files_(files ? *files : PosixFileOps::Shared()) {
  Load();
}

FilePrefs::~FilePrefs() { Unlock(); }

void FilePrefs::Report(LogLevel level, const std::string& line) {
  if (log_) log_->Write(level, line);
}

FilePrefs::Reading FilePrefs::Parse(const std::string& text) {
  Reading reading;
  size_t at = text.rfind(kByteOrderMark, 0) == 0 ? std::strlen(kByteOrderMark) : 0;
  reading.header = text.compare(at, std::strlen(kHeader), kHeader) == 0;
  int number = 0;
  while (at < text.size()) {
    size_t end = text.find_first_of("\r\n", at);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(at, end - at);
    at = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    ++number;
    if (line.empty() || line[0] == '#') continue;
    const std::string where = "line " + std::to_string(number);
    auto eq = line.find('=');
    if (eq == std::string::npos) {
      reading.dropped.push_back(where + " has no '='");
      continue;
    }
    std::string key = line.substr(0, eq);
    std::string value = line.substr(eq + 1);
    if (!IsValidPrefKey(key)) {
      reading.dropped.push_back(where + " has a bad key");
      continue;
    }
    int parsed = 0;
    auto [last, ec] = std::from_chars(value.data(), value.data() + value.size(), parsed);
    if (ec != std::errc() || last != value.data() + value.size() || value.empty()) {
      reading.dropped.push_back(where + " (" + key + ") has a value that is not an integer");
      continue;
    }
    reading.values[key] = parsed;
  }
  return reading;
}

std::string FilePrefs::Format(const std::map<std::string, int>& values) {
  std::string text = std::string(kHeader) + "\n";
  for (const auto& [key, value] : values) text += key + "=" + std::to_string(value) + "\n";
  return text;
}

void FilePrefs::Load() {
  target_ = FollowLinks(path_);
  Found found = Look();
  if (Refuses(found)) return;
  if (Lock()) {
    // What is there now, under the lock, is what no other copy of the game changes any more.
    found = Look();
    if (Refuses(found)) {
      Unlock();
      return;
    }
    RemoveStrayTemps();
  }
  Take(found);
}

// Refuses what is not a store and not ours to set aside; the values then stay in memory.
bool FilePrefs::Refuses(const Found& found) {
  std::string why;
  const bool named = origin_ == Origin::Named;
  switch (found.kind) {
    case Found::Nothing:
      return false;
    case Found::NotAFile:
      why = found.why;
      break;
    case Found::Unreadable:
      why = "cannot be read (" + found.why + ")";
      break;
    case Found::TooLarge:
      if (!named) return false;
      why = "is larger than a store can be";
      break;
    case Found::Text:
      // An empty file holds nothing of the player's: it is a store with nothing in it yet.
      if (!named || found.text.empty() || Parse(found.text).header) return false;
      why = "is not a store of the game (it does not start with the store's header)";
      break;
  }
  access_ = PrefsAccess::Refused;
  values_.Assign({});
  Report(LogLevel::Error, "The preference file " + path_ + " " + why +
                              "; it was left as it is, and the game goes on without saving.");
  return true;
}

void FilePrefs::Take(const Found& found) {
  if (found.kind == Found::Nothing) return;  // first run
  if (found.kind == Found::Text && found.text.empty() && origin_ == Origin::Named) return;
  Reading reading;
  if (found.kind == Found::Text) reading = Parse(found.text);
  if (reading.header) {
    values_.Assign(reading.values);
    fileMode_ = found.mode;
    if (!reading.dropped.empty()) KeepGoodLines(found.text, reading);
    return;
  }
  // The game's own file, damaged: moved aside whole, and the game starts afresh. A copy that does
  // not save leaves it to the copy that does.
  if (access_ != PrefsAccess::Saving) return;
  std::string aside = FreeAsideName();
  if (files_.Rename(target_, aside) == 0) setAside_ = aside;
  const std::string why = found.kind == Found::TooLarge ? "it is larger than a store can be"
                                                        : "it does not start with the store's header";
  Report(LogLevel::Error, "The preference file " + path_ + " could not be read (" + why + "); it was kept as " +
                              (setAside_.empty() ? std::string("is") : setAside_) + " and the game starts afresh.");
}

// A store with bad lines keeps every good one; the file as it was is copied aside, and the store is
// written again without the bad lines.
void FilePrefs::KeepGoodLines(const std::string& text, const Reading& reading) {
  std::string lines;
  for (size_t i = 0; i < reading.dropped.size() && i < kDroppedNamed; ++i)
    lines += (i ? ", " : "") + reading.dropped[i];
  if (reading.dropped.size() > kDroppedNamed)
    lines += " and " + std::to_string(reading.dropped.size() - kDroppedNamed) + " more";
  std::string kept = "the other values are kept";
  if (access_ == PrefsAccess::Saving) {
    const std::string aside = FreeAsideName();
    int fd = files_.Open(aside, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, fileMode_ ? fileMode_ : 0600);
    bool ok = fd >= 0 && WriteAll(files_, fd, text) && files_.Fsync(fd) == 0;
    const int error = errno;
    if (fd >= 0) ok = files_.Close(fd) == 0 && ok;
    if (ok) {
      setAside_ = aside;
      kept += ", and the file as it was is kept as " + aside;
    } else {
      if (fd >= 0) files_.Unlink(aside);
      kept += "; the file as it was could not be copied aside (" + std::string(std::strerror(error)) + ")";
    }
  }
  Report(LogLevel::Warning, "The preference file " + path_ + ": dropped " + lines + "; " + kept + ".");
  if (!setAside_.empty()) Save();
}

bool FilePrefs::Lock() {
  // The store itself is replaced at every save; the lock lives on a file that stays.
  int fd = files_.Open(target_ + ".lock", O_RDONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  // A folder that takes no new file takes no save either: the first save says so.
  if (fd < 0) return false;
  if (files_.Flock(fd, LOCK_EX | LOCK_NB) == 0) {
    lockFd_ = fd;
    return true;
  }
  const int error = errno;
  files_.Close(fd);
  if (error == EWOULDBLOCK) {
    access_ = PrefsAccess::InUse;
    Report(LogLevel::Warning, "The preference file " + path_ +
                                  " is in use by another copy of the game, which is already open; this one goes on "
                                  "without saving.");
  } else {
    Report(LogLevel::Warning, "The preference file " + path_ + " could not be locked (" + std::strerror(error) +
                                  "); another copy of the game could write over this one's progress.");
  }
  return false;
}

void FilePrefs::Unlock() {
  if (lockFd_ < 0) return;
  files_.Close(lockFd_);
  lockFd_ = -1;
}

std::string FilePrefs::FollowLinks(const std::string& path) {
  std::string at = path;
  // As many links as the system itself follows; beyond that Look finds a link and refuses it.
  for (int hop = 0; hop < 40; ++hop) {
    struct stat st {};
    std::string to;
    if (files_.Lstat(at, &st) != 0 || !S_ISLNK(st.st_mode) || files_.ReadLink(at, to) != 0 || to.empty()) return at;
    at = to[0] == '/' ? to : FolderOf(at) + "/" + to;
  }
  return at;
}

std::string FilePrefs::FreeAsideName() {
  std::string aside = target_ + ".damaged";
  struct stat st {};
  for (int i = 1; files_.Lstat(aside, &st) == 0; ++i) aside = target_ + ".damaged." + std::to_string(i);
  return aside;
}

// A temporary file left by a save that was cut short is never the store: its rename did not happen.
void FilePrefs::RemoveStrayTemps() {
  const std::string folder = FolderOf(target_);
  const std::string name = NameOf(target_);
  const std::string legacy = name + ".tmp";
  const std::string prefix = name + kTempInfix;
  for (const std::string& entry : files_.List(folder)) {
    if (entry == legacy || (entry.size() == prefix.size() + 6 && entry.rfind(prefix, 0) == 0))
      files_.Unlink(folder + "/" + entry);
  }
}

bool FilePrefs::Save() {
  if (access_ != PrefsAccess::Saving) return true;
  const std::string text = Format(values_.all());
  bool ok = text.size() <= kMaxBytes;
  int saved = ok ? 0 : EFBIG;  // a file that the next start would refuse to read
  int fd = -1;
  // A name of its own for every save, beside the file it replaces: two saves never share a
  // temporary file, and nothing planted under a known name can redirect one.
  std::string temp = target_ + kTempInfix + "XXXXXX";
  if (ok) {
    fd = files_.MakeTemp(temp, O_CLOEXEC | O_NOFOLLOW);
    ok = fd >= 0 && (fileMode_ == 0 || files_.Fchmod(fd, fileMode_) == 0) && WriteAll(files_, fd, text) &&
         files_.Fsync(fd) == 0;
    saved = errno;
    if (fd >= 0 && files_.Close(fd) != 0 && ok) {
      ok = false;
      saved = errno;
    }
  }
  if (ok && files_.Rename(temp, target_) != 0) {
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
  int dir = files_.Open(FolderOf(target_), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    files_.Fsync(dir);
    files_.Close(dir);
  }
  return true;
}

}  // namespace platform
