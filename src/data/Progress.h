#pragma once

#include <optional>
#include <string>

// The player's progress beyond the described integers: the level reached past the shipped ones, a
// record of play for each finished level, the days whose daily puzzle was finished and the streak
// of consecutive ones, and the time played over all. Integers in the store, as everything else:
//   LEVEL_TIME_<n>      the best time of level n (1-based), in milliseconds: set once n was finished
//   LEVEL_HINTS_<n>     the hints and scans used in that best play
//   LEVEL_SCANS_<n>
//   DAILY_DONE_<date>   the best time of the daily puzzle of that date (YYYYMMDD), in milliseconds
//   DAILY_STREAK        the daily puzzles finished on consecutive days, up to DAILY_LAST
//   DAILY_BEST_STREAK   the longest such run
//   DAILY_LAST          the day (days since 1970-01-01) of the last daily puzzle finished
//   DAILY_COUNT         how many days' puzzles were finished
//   TIME_PLAYED         seconds of play over all levels, counted while a board is in front
// A store that holds none of them (one of the first four keys only) reads as no record at all.
namespace digitfit::Progress {

inline constexpr const char* KEY_DAILY_STREAK = "DAILY_STREAK";
inline constexpr const char* KEY_DAILY_BEST_STREAK = "DAILY_BEST_STREAK";
inline constexpr const char* KEY_DAILY_LAST = "DAILY_LAST";
inline constexpr const char* KEY_DAILY_COUNT = "DAILY_COUNT";
inline constexpr const char* KEY_TIME_PLAYED = "TIME_PLAYED";
std::string LevelTimeKey(int level);
std::string LevelHintsKey(int level);
std::string LevelScansKey(int level);
std::string DailyDoneKey(int day);

// No level past this is ever played: its number and the one after it stay far inside an int.
inline constexpr int kLastLevelIndex = 999'999;

// The stored level (CURRENT_LEVEL, 0-based) as the game plays it. Below 0 it is the first level.
// Within the shipped levels it stands as stored. Past them it stands only when the store also
// holds the record of the level before it, which the completion that moved it there wrote in the
// same save; a value past the shipped levels without that record (a damaged store) is the last
// shipped level, as any value out of range was before there were levels past it.
int PlayableLevel();

// What the store keeps of a level's plays (1-based level number).
struct LevelRecord {
  std::optional<int> bestMs;  // nothing until it was finished with a record kept
  int hints = 0;              // used in that best play
  int scans = 0;
};
LevelRecord RecordOf(int level);
// A finished play of a level: kept when it is the first or the fastest. Returns the best time.
int RecordFinish(int level, int ms, int hints, int scans);

// The daily puzzles: the best time of a day's puzzle, once finished.
std::optional<int> DailyBest(int day);
// A finished daily puzzle: marks the day, keeps its best time, and counts the streak: a day right
// after the last one finished lengthens it, a later one starts it again, an earlier or the same
// day changes nothing. Returns whether the day was finished for the first time.
bool FinishDaily(int day, int ms);
struct Streak {
  int current = 0;  // the run that the player can still lengthen: 0 once a day was missed
  int best = 0;
};
Streak StreakOn(int today);
int DailiesFinished();

// Time played over all levels, in whole seconds; each play adds its own whole seconds as they pass.
int TimePlayedSeconds();
void AddTimePlayed(int seconds);

// "1:05" (minutes and seconds), "1:02:03" past an hour.
std::string ClockText(int seconds);

}  // namespace digitfit::Progress
