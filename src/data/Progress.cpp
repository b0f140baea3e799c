/*
 * Reads and updates the player's records, daily streak and play time, all kept as integers in the
 * preference store, with no state of its own here. Whether a level or a day was finished is told
 * by its key being present, not by its value. Counts read back below 0 become 0, and growing
 * totals stop at the int maximum. RecordFinish and FinishDaily read the old record before they
 * write, since the comparison needs it.
 */
#include "data/Progress.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "data/Common.h"
#include "engine/Engine.h"

namespace digitfit::Progress {

namespace {

bool Has(const std::string& key) { return engine::Engine::Get().prefs().HasKey(key); }

// A sum kept inside the int range.
int Saturated(int64_t v) {
  return static_cast<int>(std::clamp<int64_t>(v, 0, std::numeric_limits<int32_t>::max()));
}

}  // namespace

std::string LevelTimeKey(int level) { return "LEVEL_TIME_" + std::to_string(level); }
std::string LevelHintsKey(int level) { return "LEVEL_HINTS_" + std::to_string(level); }
std::string LevelScansKey(int level) { return "LEVEL_SCANS_" + std::to_string(level); }

std::string DailyDoneKey(int day) {
  const engine::CalendarDate d = engine::DateOfDay(day);
  // The date as one decimal number: 7 March 2024 gives 20240307.
  return "DAILY_DONE_" + std::to_string(d.year * 10000 + d.month * 100 + d.day);
}

int PlayableLevel() {
  const int stored = Common::GetInt(Common::KEY_CURR_LEVEL);
  if (stored < 0) return 0;
  if (stored < Common::MAX_LEVEL) return stored;
  // The stored index counts from 0 and the key from 1, so the same number names the level before:
  // index 500 asks for LEVEL_TIME_500, the record of index 499.
  if (stored <= kLastLevelIndex && Has(LevelTimeKey(stored))) return stored;
  return Common::MAX_LEVEL - 1;
}

LevelRecord RecordOf(int level) {
  LevelRecord r;
  if (Has(LevelTimeKey(level))) r.bestMs = std::max(0, Common::GetInt(LevelTimeKey(level)));
  r.hints = std::max(0, Common::GetInt(LevelHintsKey(level)));
  r.scans = std::max(0, Common::GetInt(LevelScansKey(level)));
  return r;
}

int RecordFinish(int level, int ms, int hints, int scans) {
  const LevelRecord before = RecordOf(level);
  // An equal time keeps the earlier record.
  if (before.bestMs && *before.bestMs <= ms) return *before.bestMs;
  StoreBatch batch;
  // The three are replaced together, so the hints and scans belong to the play with this time,
  // even if the older play used fewer.
  Common::SetInt(LevelTimeKey(level), ms);
  Common::SetInt(LevelHintsKey(level), hints);
  Common::SetInt(LevelScansKey(level), scans);
  return ms;
}

std::optional<int> DailyBest(int day) {
  if (!Has(DailyDoneKey(day))) return std::nullopt;
  return std::max(0, Common::GetInt(DailyDoneKey(day)));
}

bool FinishDaily(int day, int ms) {
  StoreBatch batch;
  const std::optional<int> best = DailyBest(day);
  // Comes before the return for a repeated day, so a faster replay still improves the time while
  // the count and streak stay.
  if (!best || ms < *best) Common::SetInt(DailyDoneKey(day), ms);
  if (best) return false;
  // Counted ahead of the streak test: an earlier day finished late adds to the total but leaves
  // the streak alone.
  Common::SetInt(KEY_DAILY_COUNT, Saturated(int64_t{DailiesFinished()} + 1));
  const bool before = Has(KEY_DAILY_LAST);
  const int last = Common::GetInt(KEY_DAILY_LAST);
  if (before && day <= last) return true;
  // With last 100 and a streak of 4, day 101 gives 5 and day 103 gives 1.
  const int streak = before && day == last + 1 ? Saturated(int64_t{std::max(0, Common::GetInt(KEY_DAILY_STREAK))} + 1) : 1;
  Common::SetInt(KEY_DAILY_LAST, day);
  Common::SetInt(KEY_DAILY_STREAK, streak);
  if (streak > Common::GetInt(KEY_DAILY_BEST_STREAK)) Common::SetInt(KEY_DAILY_BEST_STREAK, streak);
  return true;
}

Streak StreakOn(int today) {
  Streak s;
  s.best = std::max(0, Common::GetInt(KEY_DAILY_BEST_STREAK));
  if (Has(KEY_DAILY_LAST)) {
    // A missed day is seen only in this reading; the stored streak stays until the next
    // FinishDaily.
    const int last = Common::GetInt(KEY_DAILY_LAST);
    // Finished today or yesterday: today's puzzle can still carry it on.
    if (last >= today - 1) s.current = std::max(0, Common::GetInt(KEY_DAILY_STREAK));
  }
  s.best = std::max(s.best, s.current);
  return s;
}

int DailiesFinished() { return std::max(0, Common::GetInt(KEY_DAILY_COUNT)); }

int TimePlayedSeconds() { return std::max(0, Common::GetInt(KEY_TIME_PLAYED)); }

void AddTimePlayed(int seconds) {
  if (seconds <= 0) return;
  Common::SetInt(KEY_TIME_PLAYED, Saturated(int64_t{TimePlayedSeconds()} + seconds));
}

std::string ClockText(int seconds) {
  seconds = std::max(0, seconds);
  const int h = seconds / 3600, m = seconds / 60 % 60, s = seconds % 60;
  auto two = [](int v) { return (v < 10 ? "0" : "") + std::to_string(v); };
  return h > 0 ? std::to_string(h) + ":" + two(m) + ":" + two(s) : std::to_string(m) + ":" + two(s);
}

}  // namespace digitfit::Progress
