#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/MemoryServices.h"
#include "engine/Services.h"
#include "platform/FilePrefs.h"
#include "platform/MemoryFileOps.h"

// The game's services in a phone's browser: the page's console, Web Audio, a new tab for links,
// the canvas for the screen, and the page's storage for the store.
namespace digitfit::web {

// The page's console, each warning and error at its level, and every line with ?log in the page's
// address (the game's own notes come at every tap); the lines are all kept for
// window.digitfit.query("log").
class ConsoleLog : public engine::ILog {
 public:
  ConsoleLog();
  void Write(engine::LogLevel level, const std::string& line) override;
  // The lines written since the previous call.
  std::vector<std::string> TakeNew() { return lines_.TakeNew(); }

 private:
  engine::MemoryLog lines_;
  bool everything_;
};

// One-shot sounds through Web Audio: a clip reaches the page once and becomes an AudioBuffer, each
// play is a buffer source started and forgotten, and the page suspends its audio context while
// nothing plays, so silence costs no audio processing. Browsers start sound only from a touch: the
// page unlocks it on the first one.
class WebAudio : public engine::IAudio {
 public:
  void PlayOneShot(const engine::AudioClip& clip, float volume) override;
  // How many times the game played the clip of that name.
  int CountOf(const std::string& clipName) const { return played_.CountOf(clipName); }

 private:
  engine::RecordingAudio played_;
};

// The store page in a new tab. The game opens it from a tap, which the front end handles inside the
// touch's own browser event, so that the browser allows the new tab.
class TabUrlOpener : public engine::RecordingUrlOpener {
 public:
  void Open(const std::string& url) override;
};

// The store: the same store file as on every platform (FilePrefs, on files held in the program's
// memory: the page's file system is reached through JavaScript, a dozen calls a save), copied into
// the page's localStorage after each save with one setItem, which replaces the value whole. The copy
// is written once the frame of the touch that saved is on screen, and at once when the page is
// hidden, frozen or closed or the game reloads it, so a reload or a closed tab finds the last save.
// At start the copy is put back where FilePrefs reads it; storage that cannot be read is tried again, and if it still cannot,
// the game plays without saving, so that it never writes over progress it could not read. Only the
// tab that holds the page's store lock (a Web Lock, asked for by the page before the game starts)
// writes: a second tab with the game open reads the store and saves nothing (its access is InUse, as
// for a second copy of the desktop game), so that neither undoes the other's progress. When the
// first tab closes, the second gets the lock, reads the store again and saves from then on.
class BrowserStore : public engine::IPrefs {
 public:
  explicit BrowserStore(engine::ILog& log);

  bool HasKey(const std::string& key) const override { return file_->HasKey(key); }
  int GetInt(const std::string& key, int fallback) const override { return file_->GetInt(key, fallback); }
  bool SetInt(const std::string& key, int value) override { return file_->SetInt(key, value); }
  void DeleteKey(const std::string& key) override { file_->DeleteKey(key); }
  std::map<std::string, int> Values() const override { return file_->Values(); }
  bool Save() override;
  engine::PrefsAccess access() const override;
  engine::PrefsDamage damage() const override;
  // Each in a storage item of its own, beside the store's: the store's item stays as small as it was.
  std::optional<std::string> SideText(const std::string& name) const override;
  bool SetSideText(const std::string& name, const std::string& text) override;

  // What the page's word on the lock meant for this tab.
  enum class Settled {
    Nothing,    // nothing to tell: this tab writes, as it already did or as it was waiting to
    Elsewhere,  // another tab writes: this one saves nothing, and the player is told
    TookOver,   // the tab that wrote is gone: the store was read again, and this tab writes from now on
  };
  // The page has settled who writes the store: a save that waited for it is written now.
  Settled LockSettled();
  // The page's word on the copies it wrote after their frames: whether the last one landed. True when it did.
  bool Written(bool ok);

 private:
  // The page's storage into the file FilePrefs reads, and the file read.
  void Read();
  bool Copy();
  // The file's bytes into the page's storage item.
  bool Keep(const std::string& path, const char* key);

  engine::ILog& log_;
  platform::MemoryFileOps files_;
  std::unique_ptr<platform::FilePrefs> file_;
  bool unreadable_ = false;  // the page's storage could not be read: nothing is saved over it
  bool keptDamaged_ = false;  // a damaged store was kept in the page's storage
  bool waiting_ = false;  // a save came before the lock settled
  bool elsewhere_ = false;  // another tab held the store when the lock last settled
  bool failing_ = false;  // the last copy failed; logged once a spell
};

// Hands the player text on a page: the clipboard, a file the browser downloads, and the page's own
// box to paste a code into or choose a file with, whose text the page hands back to the game.
class PageTransfer : public engine::ITransfer {
 public:
  bool CopyText(const std::string& text) override;
  std::optional<std::string> SaveText(const std::string& name, const std::string& text) override;
  std::optional<std::string> AskForText() override;
};

// The seed that the page's address gives (?seed=N), or nothing; a seed that is not a whole number is
// logged and ignored.
std::optional<uint64_t> SeedFromAddress(engine::ILog& log);
// A seed from the browser's random source.
uint64_t RandomSeed();

}  // namespace digitfit::web
