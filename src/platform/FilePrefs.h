#pragma once

#include <sys/types.h>

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "data/StoreText.h"
#include "engine/MemoryServices.h"
#include "engine/Services.h"
#include "platform/FileOps.h"

namespace platform {

namespace StoreText = digitfit::StoreText;

using engine::ILog;
using engine::LogLevel;
using engine::PrefsAccess;

// The preference store as one small text file of KEY=VALUE lines. Every save writes a temporary
// file of its own beside the store, syncs it and renames it over the old one, so a crash at any
// moment leaves either the old or the new values.
//
// Only a regular file is ever read. What else sits at the path (a folder, a device, a FIFO, a
// socket) is left as it is, and the store keeps its values in memory only. A symbolic link stays a
// link: the file it leads to is read and written. The store is locked (flock on NAME.lock beside
// it) for the store's life: a second copy of the game on the same file reads it and saves nothing.
class FilePrefs : public engine::IPrefs {
 public:
  // Where the path came from. The game's own file: one that is not a store (damaged) is set
  // aside under another name and the game starts afresh. A file the player named: one that is
  // not a store is the player's, left as it is, and the game goes on without saving.
  enum class Origin { GameDefault, Named };

  // The file calls go through files; the POSIX ones when it is null.
  FilePrefs(std::string path, ILog* log, Origin origin = Origin::GameDefault, FileOps* files = nullptr);
  ~FilePrefs() override;
  FilePrefs(const FilePrefs&) = delete;
  FilePrefs& operator=(const FilePrefs&) = delete;

  bool HasKey(const std::string& key) const override { return values_.Has(key); }
  int GetInt(const std::string& key, int fallback) const override { return values_.Get(key, fallback); }
  bool SetInt(const std::string& key, int value) override { return values_.Set(key, value); }
  void DeleteKey(const std::string& key) override { values_.Delete(key); }
  std::map<std::string, int> Values() const override { return values_.all(); }
  bool Save() override;
  PrefsAccess access() const override { return access_; }
  engine::PrefsDamage damage() const override { return damage_; }
  // Kept in a file beside the store, NAME.name, replaced whole as the store is.
  std::optional<std::string> SideText(const std::string& name) const override;
  bool SetSideText(const std::string& name, const std::string& text) override;

  const std::string& path() const { return path_; }
  // The file read and written: the path, or the file that its links lead to.
  const std::string& target() const { return target_; }
  // Where a damaged file was moved or copied, when one was.
  const std::string& setAside() const { return setAside_; }
  bool lastSaveFailed() const { return lastSaveFailed_; }

  // No store is larger; a larger file is not read.
  static constexpr size_t kMaxBytes = StoreText::kMaxBytes;

 private:
  struct Found;
  void Load();
  Found Look();
  bool Refuses(const Found& found);
  void Take(const Found& found);
  void KeepGoodLines(const std::string& text, const StoreText::Reading& reading);
  bool Lock();
  bool NotLocked(const std::string& why);
  void KeepLock();
  void Unlock();
  // A file beside the store, named after it (NAME + suffix), or after a hash of a name too long
  // to take the suffix.
  std::string SideName(const std::string& suffix) const;
  std::string FollowLinks(const std::string& path);
  std::string FreeAsideName();
  void RemoveStrayTemps();
  // Writes the text over the file through a temporary file beside it; errno's reason in error.
  bool Replace(const std::string& target, const std::string& text, mode_t mode, int& error);
  void Report(LogLevel level, const std::string& line);

  engine::PrefValues values_;
  std::string path_;
  std::string target_;
  ILog* log_;
  Origin origin_;
  FileOps& files_;
  PrefsAccess access_ = PrefsAccess::Saving;
  std::string setAside_;
  engine::PrefsDamage damage_;
  bool lastSaveFailed_ = false;
  mode_t fileMode_ = 0;  // the permissions of the file that was read, which a save keeps; 0: a new file
  int lockFd_ = -1;
};

}  // namespace platform
