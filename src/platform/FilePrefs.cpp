#include "platform/FilePrefs.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>

#include "engine/MemoryServices.h"
#include "platform/TextFiles.h"

namespace platform {

namespace {

// A save writes NAME.digitfit-save-XXXXXX beside the store: a name that only the game makes, so
// that only its own leftovers are ever removed. Older versions wrote NAME.tmp and NAME.tmp.XXXXXX,
// which are removed only beside the game's own file, in the game's own folder.
constexpr const char* kTempSuffix = ".digitfit-save-XXXXXX";
constexpr size_t kTempRandom = 6;
constexpr const char* kLegacyTemp = ".tmp";
constexpr const char* kLegacyTempInfix = ".tmp.";
// The longest name a folder entry can have (NAME_MAX on Linux and the BSDs).
constexpr size_t kMaxName = 255;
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

// A fixed-length stand-in for a name too long to carry a suffix (FNV-1a, in hex).
std::string NameHash(const std::string& name) {
  uint32_t hash = 2166136261u;
  for (unsigned char c : name) hash = (hash ^ c) * 16777619u;
  static const char* hex = "0123456789abcdef";
  std::string out;
  for (int shift = 28; shift >= 0; shift -= 4) out.push_back(hex[(hash >> shift) & 15u]);
  return out;
}

bool FolderTakesNoFile(int error) {
  return error == ENOENT || error == EROFS || error == EACCES || error == EPERM || error == ENOSPC ||
         error == EDQUOT;
}

std::string Describe(mode_t mode) {
  if (S_ISDIR(mode)) return "is a folder";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "is a device";
  if (S_ISFIFO(mode)) return "is a FIFO (a named pipe)";
  if (S_ISSOCK(mode)) return "is a socket";
  if (S_ISLNK(mode)) return "is a link that leads round in circles";
  return "is not a regular file";
}

// A side text's name: letters and digits only, so that it names a file beside the store and nothing else.
bool PlainName(const std::string& name) {
  return !name.empty() && name.size() <= 16 &&
         std::all_of(name.begin(), name.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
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
    case Found::Text: {
      const StoreText::Reading reading = StoreText::Parse(found.text);
      // A later version's store is the player's progress in a form this version cannot keep.
      if (reading.version > StoreText::kVersion) {
        why = "is a store of a newer version of the game";
        break;
      }
      // An empty file holds nothing of the player's: it is a store with nothing in it yet.
      if (!named || found.text.empty() || reading.header) return false;
      why = "is not a store of the game (it does not start with the store's header)";
      break;
    }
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
  StoreText::Reading reading;
  if (found.kind == Found::Text) reading = StoreText::Parse(found.text);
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
  const std::string why = found.kind == Found::TooLarge ? "it is larger than a store can be"
                                                        : "it does not start with the store's header";
  if (files_.Rename(target_, aside) != 0) {
    // Never written over: what could not be kept aside stays where it is, and nothing is saved.
    access_ = PrefsAccess::Refused;
    Report(LogLevel::Error, "The preference file " + path_ + " could not be read (" + why +
                                ") nor moved aside (" + std::strerror(errno) + "); the game goes on without saving.");
    return;
  }
  setAside_ = aside;
  damage_ = {engine::PrefsDamage::Kind::SetAside, aside};
  Report(LogLevel::Error, "The preference file " + path_ + " could not be read (" + why + "); it was kept as " +
                              aside + " and the game starts afresh.");
}

// A store with bad lines keeps every good one; the file as it was is copied aside, and the store is
// written again without the bad lines.
void FilePrefs::KeepGoodLines(const std::string& text, const StoreText::Reading& reading) {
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
  damage_ = {engine::PrefsDamage::Kind::LinesDropped, setAside_};
  Report(LogLevel::Warning, "The preference file " + path_ + ": dropped " + lines + "; " + kept + ".");
  if (!setAside_.empty()) Save();
}

bool FilePrefs::Lock() {
  // The store itself is replaced at every save; the lock lives on a file that stays. Not blocking:
  // a FIFO planted at the lock's name must not hang the game.
  const std::string lockPath = SideName(".lock");
  int fd = files_.Open(lockPath, O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0600);
  if (fd < 0) {
    // A folder that takes no new file takes no save either: the first save says so.
    if (FolderTakesNoFile(errno)) return false;
    return NotLocked(errno == ELOOP ? Describe(S_IFLNK) : std::string(std::strerror(errno)));
  }
  struct stat st {};
  if (files_.Fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    const std::string why = S_ISREG(st.st_mode) ? std::string(std::strerror(errno)) : Describe(st.st_mode);
    files_.Close(fd);
    return NotLocked(why);
  }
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
    return false;
  }
  return NotLocked(std::strerror(error));
}

// Without the lock, this copy cannot know that no other writes the store: it saves nothing.
bool FilePrefs::NotLocked(const std::string& why) {
  access_ = PrefsAccess::Refused;
  Report(LogLevel::Error, "The preference file " + path_ + " could not be locked (" + SideName(".lock") + ": " + why +
                              "); the game goes on without saving, so that it writes over no other copy's progress.");
  return false;
}

// The lock file may have been removed or replaced while the game ran, and another copy may hold the
// new one: the lock is looked at before every save, and taken again when it is no longer held.
void FilePrefs::KeepLock() {
  if (lockFd_ >= 0) {
    struct stat held {};
    struct stat there {};
    if (files_.Fstat(lockFd_, &held) == 0 && files_.Lstat(SideName(".lock"), &there) == 0 &&
        held.st_dev == there.st_dev && held.st_ino == there.st_ino)
      return;
    Report(LogLevel::Warning, "The lock file " + SideName(".lock") + " was removed or replaced while the game ran.");
    Unlock();
  }
  Lock();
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

std::string FilePrefs::SideName(const std::string& suffix) const {
  const size_t slash = target_.find_last_of('/');
  const std::string folder = slash == std::string::npos ? "" : target_.substr(0, slash + 1);
  const std::string name = NameOf(target_);
  if (name.size() + suffix.size() <= kMaxName) return folder + name + suffix;
  return folder + ".digitfit-" + NameHash(name) + suffix;
}

std::string FilePrefs::FreeAsideName() {
  std::string aside = SideName(".damaged");
  struct stat st {};
  for (int i = 1; files_.Lstat(aside, &st) == 0; ++i) aside = SideName(".damaged." + std::to_string(i));
  return aside;
}

// A temporary file left by a save that was cut short is never the store: its rename did not happen.
void FilePrefs::RemoveStrayTemps() {
  const std::string folder = FolderOf(target_);
  const std::string name = NameOf(target_);
  std::string prefix = NameOf(SideName(kTempSuffix));
  prefix.resize(prefix.size() - kTempRandom);
  const bool ownFolder = origin_ == Origin::GameDefault;
  auto madeByAnOlderSave = [&](const std::string& entry) {
    const std::string infix = name + kLegacyTempInfix;
    return entry == name + kLegacyTemp || (entry.size() == infix.size() + kTempRandom && entry.rfind(infix, 0) == 0);
  };
  for (const std::string& entry : files_.List(folder)) {
    if ((entry.size() == prefix.size() + kTempRandom && entry.rfind(prefix, 0) == 0) ||
        (ownFolder && madeByAnOlderSave(entry)))
      files_.Unlink(folder + "/" + entry);
  }
}

bool FilePrefs::Replace(const std::string& target, const std::string& text, mode_t mode, int& error) {
  bool ok = text.size() <= kMaxBytes;
  error = ok ? 0 : EFBIG;  // a file that the next start would refuse to read
  int fd = -1;
  // A name of its own for every save, beside the file it replaces: two saves never share a
  // temporary file, and nothing planted under a known name can redirect one.
  std::string temp = SideName(kTempSuffix);
  if (ok) {
    fd = files_.MakeTemp(temp, O_CLOEXEC | O_NOFOLLOW);
    ok = fd >= 0 && (mode == 0 || files_.Fchmod(fd, mode) == 0) && WriteAll(files_, fd, text) &&
         files_.Fsync(fd) == 0;
    error = errno;
    if (fd >= 0 && files_.Close(fd) != 0 && ok) {
      ok = false;
      error = errno;
    }
  }
  if (ok && files_.Rename(temp, target) != 0) {
    ok = false;
    error = errno;
  }
  if (!ok) {
    if (fd >= 0) files_.Unlink(temp);
    return false;
  }
  // Make the rename itself durable.
  int dir = files_.Open(FolderOf(target), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    files_.Fsync(dir);
    files_.Close(dir);
  }
  return true;
}

bool FilePrefs::Save() {
  if (access_ != PrefsAccess::Saving) return true;
  KeepLock();
  // Another copy took the store since the last save: this one stops saving, and the game hears of it.
  if (access_ != PrefsAccess::Saving) return false;
  int saved = 0;
  if (!Replace(target_, StoreText::Format(values_.all()), fileMode_, saved)) {
    if (!lastSaveFailed_)
      Report(LogLevel::Error, "The preferences could not be saved to " + path_ + ": " + std::strerror(saved));
    lastSaveFailed_ = true;
    return false;
  }
  lastSaveFailed_ = false;
  return true;
}

std::optional<std::string> FilePrefs::SideText(const std::string& name) const {
  if (!PlainName(name)) return std::nullopt;
  std::optional<std::string> text = ReadRegularFile(SideName("." + name), kMaxBytes, &files_);
  if (text && text->size() > kMaxBytes) return std::nullopt;
  return text;
}

bool FilePrefs::SetSideText(const std::string& name, const std::string& text) {
  // Only the copy that holds the store writes beside it; what is kept there is no progress, so a
  // failure is not worth the player's notice.
  if (access_ != PrefsAccess::Saving || !PlainName(name)) return false;
  KeepLock();
  int error = 0;
  return access_ == PrefsAccess::Saving && Replace(SideName("." + name), text, fileMode_, error);
}

}  // namespace platform
