#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Services.h"

// In-memory versions of the services, for tests and the headless game.
namespace engine {

// Keys are plain words so that every store can write them as they stand.
bool IsValidPrefKey(const std::string& key);

// The values of a preference store, held in memory: every store keeps its values in one of these and
// adds what saving means to it.
class PrefValues {
 public:
  bool Has(const std::string& key) const { return values_.count(key) != 0; }
  int Get(const std::string& key, int fallback) const;
  // False, and nothing stored, when the key is no plain word (IsValidPrefKey).
  bool Set(const std::string& key, int value);
  void Delete(const std::string& key) { values_.erase(key); }
  void Assign(std::map<std::string, int> values) { values_ = std::move(values); }
  const std::map<std::string, int>& all() const { return values_; }

 private:
  std::map<std::string, int> values_;
};

// A store that saves nothing anywhere: the headless game's default and the tests', and the store of
// a game that has nowhere to save (its access says why).
class MemoryPrefs : public IPrefs {
 public:
  explicit MemoryPrefs(PrefsAccess access = PrefsAccess::Saving) : access_(access) {}
  bool HasKey(const std::string& key) const override { return values_.Has(key); }
  int GetInt(const std::string& key, int fallback) const override { return values_.Get(key, fallback); }
  bool SetInt(const std::string& key, int value) override { return values_.Set(key, value); }
  void DeleteKey(const std::string& key) override { values_.Delete(key); }
  std::map<std::string, int> Values() const override { return values_.all(); }
  bool Save() override {
    ++saves_;
    return true;
  }
  PrefsAccess access() const override { return access_; }
  std::optional<std::string> SideText(const std::string& name) const override {
    const auto at = sides_.find(name);
    if (at == sides_.end()) return std::nullopt;
    return at->second;
  }
  bool SetSideText(const std::string& name, const std::string& text) override {
    if (access_ != PrefsAccess::Saving) return false;
    sides_[name] = text;
    return true;
  }
  int saves() const { return saves_; }
  const std::map<std::string, int>& values() const { return values_.all(); }

 private:
  PrefValues values_;
  PrefsAccess access_;
  std::map<std::string, std::string> sides_;
  int saves_ = 0;
};

class MemoryLog : public ILog {
 public:
  // When echo is set, every line also goes to standard error.
  explicit MemoryLog(bool echo = false) : echo_(echo) {}
  void Write(LogLevel level, const std::string& line) override;
  // The lines not taken yet: the log keeps nothing that TakeNew returned, so a long session does
  // not grow it without bound.
  const std::vector<std::string>& lines() const { return lines_; }
  // The lines written since the previous call.
  std::vector<std::string> TakeNew();
  bool Contains(const std::string& line) const;
  void Clear();

 private:
  std::vector<std::string> lines_;
  bool echo_;
};

// PCG32 (O'Neill): the same numbers from the same seed on every platform and standard library.
class Pcg32 : public IRandom {
 public:
  explicit Pcg32(uint64_t seed = 1, uint64_t stream = 54);
  uint32_t Next();
  // Uniform in [0, bound) without modulo bias.
  uint32_t Below(uint32_t bound);
  int Range(int min, int max) override;

 private:
  uint64_t state_ = 0;
  uint64_t inc_ = 0;
};

class MemoryResources : public IResources {
 public:
  void Put(const std::string& path, std::string text) { texts_[path] = std::move(text); }
  std::optional<std::string> LoadText(const std::string& path) override;

 private:
  std::map<std::string, std::string> texts_;
};

// A resource path is plain relative words: no "..", no absolute path, no odd characters.
bool IsSafeResourcePath(const std::string& path);

// Counts the clips played by name: a count for each clip, however long the session.
class RecordingAudio : public IAudio {
 public:
  void PlayOneShot(const AudioClip& clip, float volume) override;
  int CountOf(const std::string& clipName) const;

 private:
  std::map<std::string, int> counts_;
};

class RecordingUrlOpener : public IUrlOpener {
 public:
  void Open(const std::string& url) override { opened_.push_back(url); }
  const std::vector<std::string>& opened() const { return opened_; }

 private:
  std::vector<std::string> opened_;
};

// Keeps what the game hands over (the texts copied and the files kept) and has nothing at hand to
// give: the headless game's player pastes with a command of its own.
class RecordingTransfer : public ITransfer {
 public:
  bool CopyText(const std::string& text) override {
    copied_.push_back(text);
    return true;
  }
  std::optional<std::string> SaveText(const std::string& name, const std::string& text) override {
    saved_[name] = text;
    return name;
  }
  std::optional<std::string> AskForText() override {
    ++asked_;
    return std::nullopt;
  }
  const std::vector<std::string>& copied() const { return copied_; }
  const std::map<std::string, std::string>& saved() const { return saved_; }
  int asked() const { return asked_; }

 private:
  std::vector<std::string> copied_;
  std::map<std::string, std::string> saved_;
  int asked_ = 0;
};

class FixedScreen : public IScreen {
 public:
  FixedScreen(int width = 750, int height = 1334, float dpi = 326.0f) : w_(width), h_(height), dpi_(dpi) {}
  int Width() const override { return w_; }
  int Height() const override { return h_; }
  float Dpi() const override { return dpi_; }
  Vec2 Shape() const override { return shape_.x > 0.0f && shape_.y > 0.0f ? shape_ : IScreen::Shape(); }
  // The shape goes back to the pixels' own.
  void Set(int width, int height, float dpi) {
    w_ = width;
    h_ = height;
    dpi_ = dpi;
    shape_ = {};
  }
  void SetShape(Vec2 shape) { shape_ = shape; }

 private:
  int w_;
  int h_;
  float dpi_;
  Vec2 shape_{};
};

// A calendar that shows the day it is set to.
class FixedCalendar : public ICalendar {
 public:
  explicit FixedCalendar(CalendarDate today = {2027, 1, 4}) : today_(today) {}
  CalendarDate Today() const override { return today_; }
  void Set(CalendarDate today) { today_ = today; }

 private:
  CalendarDate today_;
};

// Every service in memory, for tests, benchmarks and the headless game: one call builds the set.
// A caller that needs its own version of a service replaces that pointer in services().
struct MemoryServiceSet {
  explicit MemoryServiceSet(uint64_t seed = 1) : random(seed) {}
  MemoryServiceSet(const MemoryServiceSet&) = delete;
  MemoryServiceSet& operator=(const MemoryServiceSet&) = delete;

  Services services() { return {&prefs, &log, &random, &resources, &audio, &urls, &screen, &transfer, &calendar}; }

  MemoryPrefs prefs;
  MemoryLog log;
  Pcg32 random;
  MemoryResources resources;
  RecordingAudio audio;
  RecordingUrlOpener urls;
  FixedScreen screen;
  RecordingTransfer transfer;
  FixedCalendar calendar;
};

}  // namespace engine
