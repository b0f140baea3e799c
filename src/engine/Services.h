#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Geometry.h"

namespace engine {

// Whether a store's saves reach its storage. A store that found something other than its own file
// at its place, found another copy of the game using it, or has no folder to be kept in, keeps its
// values in memory only.
enum class PrefsAccess { Saving, Refused, InUse, NoFolder };

// What a store found wrong with what it read at its start, which the player is told once: a store
// that did not read at all and was set aside whole, or one whose bad lines were dropped; and where
// the text as it was is kept (in the player's words: a file's path), empty when it could not be.
struct PrefsDamage {
  enum class Kind { None, SetAside, LinesDropped };
  Kind kind = Kind::None;
  std::string keptAs;
};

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
  // Every key held, with its value.
  virtual std::map<std::string, int> Values() const = 0;
  // Writes the values to storage. False when that failed: the values stay in memory and the next
  // save writes them all again. A store that does not save (see access) has nothing to do: true.
  virtual bool Save() = 0;
  virtual PrefsAccess access() const { return PrefsAccess::Saving; }
  virtual PrefsDamage damage() const { return {}; }
  // A text kept apart from the values, under a plain word, for what the game could make again but
  // had better not (the levels it made ahead): what is kept, as written, or nothing. Never part of
  // the progress, and the game trusts none of it unchecked. A store that cannot keep one says so with
  // false: the game then makes the work anew.
  virtual std::optional<std::string> SideText(const std::string& name) const {
    (void)name;
    return std::nullopt;
  }
  virtual bool SetSideText(const std::string& name, const std::string& text) {
    (void)name;
    (void)text;
    return false;
  }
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

// A day of the calendar, as the device's local clock names it.
struct CalendarDate {
  int year = 1970;
  int month = 1;  // 1 to 12
  int day = 1;    // 1 to the month's last day
  friend bool operator==(const CalendarDate&, const CalendarDate&) = default;
};

// Days since 1970-01-01 (negative before it), for any date of the proleptic Gregorian calendar.
int DaysSinceEpoch(const CalendarDate& date);
CalendarDate DateOfDay(int days);
// "2027-01-04"; and back, nothing for anything that is not a real date written so.
std::string IsoDate(const CalendarDate& date);
std::optional<CalendarDate> ParseIsoDate(const std::string& text);

// The device's calendar: today's date where the player is.
class ICalendar {
 public:
  virtual ~ICalendar() = default;
  virtual CalendarDate Today() const = 0;
};

// Text handed to the player to keep, and taken back from them, where the platform has a way: the
// clipboard, a file the player keeps, a field to paste into or a file to choose.
class ITransfer {
 public:
  virtual ~ITransfer() = default;
  // False when the platform has no clipboard, or it refused the text.
  virtual bool CopyText(const std::string& text) = 0;
  // Keeps the text as a file of that name for the player; where it went in the player's words
  // (a path, "YOUR DOWNLOADS"), or nothing when it could not be kept.
  virtual std::optional<std::string> SaveText(const std::string& name, const std::string& text) = 0;
  // Asks the player for a text: the text at once where the platform has it at hand (its clipboard),
  // else nothing, and the front end hands the game what the player pastes or chooses later.
  virtual std::optional<std::string> AskForText() = 0;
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
