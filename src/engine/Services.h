#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Geometry.h"

namespace engine {

// Whether a store's saves reach its storage. A store that found something other than its own file
// at its place, or found another copy of the game using it, keeps its values in memory only.
enum class PrefsAccess { Saving, Refused, InUse };

// Integers kept between runs.
class IPrefs {
 public:
  virtual ~IPrefs() = default;
  virtual bool HasKey(const std::string& key) const = 0;
  virtual int GetInt(const std::string& key, int fallback) const = 0;
  // Returns false when the key cannot be stored (empty, or holding white space or '=').
  virtual bool SetInt(const std::string& key, int value) = 0;
  // Forgets the key (nothing when it is not held); the next save writes the store without it.
  virtual void DeleteKey(const std::string& key) = 0;
  // Writes the values to storage. False when that failed: the values stay in memory and the next
  // save writes them all again. A store that does not save (see access) has nothing to do: true.
  virtual bool Save() = 0;
  virtual PrefsAccess access() const { return PrefsAccess::Saving; }
};

enum class LogLevel { Info, Warning, Error };

class ILog {
 public:
  virtual ~ILog() = default;
  virtual void Write(LogLevel level, const std::string& line) = 0;
};

// Uniform integers in [min, max), max excluded.
class IRandom {
 public:
  virtual ~IRandom() = default;
  virtual int Range(int min, int max) = 0;
};

// No text resource is longer. A longer one comes back cut one byte beyond this, so that its reader
// refuses it as too large without the whole of it in memory.
inline constexpr size_t kMaxResourceBytes = size_t{1} << 20;

// Text resources by path ("Data/lst_3"); nothing when the resource does not exist.
class IResources {
 public:
  virtual ~IResources() = default;
  virtual std::optional<std::string> LoadText(const std::string& path) = 0;
};

// A short mono sound, 16-bit samples.
struct AudioClip {
  std::string name;
  int sampleRate = 44100;
  std::vector<int16_t> samples;
};

class IAudio {
 public:
  virtual ~IAudio() = default;
  // Plays the clip once over whatever is playing.
  virtual void PlayOneShot(const AudioClip& clip, float volume) = 0;
};

class IUrlOpener {
 public:
  virtual ~IUrlOpener() = default;
  virtual void Open(const std::string& url) = 0;
};

class IScreen {
 public:
  virtual ~IScreen() = default;
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  virtual float Dpi() const = 0;
  // The screen's shape, width and height in any unit: its pixels, unless those are not quite in its
  // proportions (a page's box snapped to whole device pixels keeps the shape of its CSS size).
  virtual Vec2 Shape() const { return {static_cast<float>(Width()), static_cast<float>(Height())}; }
};

}  // namespace engine
