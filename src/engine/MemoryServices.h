#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Services.h"

// In-memory versions of the services, for tests and the headless game.
namespace engine {

// Keys are plain words so that every store can write them as they stand.
bool IsValidPrefKey(const std::string& key);

// The values of a preference store, held in memory; a store adds what saving means to it.
class MapPrefs : public IPrefs {
 public:
  bool HasKey(const std::string& key) const override;
  int GetInt(const std::string& key, int fallback) const override;
  bool SetInt(const std::string& key, int value) override;
  void DeleteKey(const std::string& key) override { values_.erase(key); }

 protected:
  std::map<std::string, int> values_;
};

class MemoryPrefs : public MapPrefs {
 public:
  bool Save() override {
    ++saves_;
    return true;
  }
  int saves() const { return saves_; }
  const std::map<std::string, int>& values() const { return values_; }

 private:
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

// Resources as files under a folder: "Data/lst_3" is DIR/Data/lst_3.txt. Only a regular file is
// read, and no more of it than kMaxResourceBytes and one byte.
class DirResources : public IResources {
 public:
  explicit DirResources(std::string dir) : dir_(std::move(dir)) {}
  std::optional<std::string> LoadText(const std::string& path) override;
  const std::string& dir() const { return dir_; }

 private:
  std::string dir_;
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

// Every service in memory, for tests, benchmarks and the headless game: one call builds the set.
// A caller that needs its own version of a service replaces that pointer in services().
struct MemoryServiceSet {
  explicit MemoryServiceSet(uint64_t seed = 1) : random(seed) {}
  MemoryServiceSet(const MemoryServiceSet&) = delete;
  MemoryServiceSet& operator=(const MemoryServiceSet&) = delete;

  Services services() { return {&prefs, &log, &random, &resources, &audio, &urls, &screen}; }

  MemoryPrefs prefs;
  MemoryLog log;
  Pcg32 random;
  MemoryResources resources;
  RecordingAudio audio;
  RecordingUrlOpener urls;
  FixedScreen screen;
};

}  // namespace engine
