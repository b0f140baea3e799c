// The daily puzzle: one level a calendar day, the same on every device, harder through the week,
// with its own saved board, the days finished marked and a streak of consecutive days.
#include <set>

#include "GameHarness.h"
#include "board/LevelMaker.h"
#include "engine/MemoryServices.h"
#include "levelgen/check.h"

using nlohmann::json;

namespace {

// A run of the game on a date, with a store file kept across runs.
struct Day {
  Day(const std::string& date, const std::string& store, uint64_t seed = 1)
      : g(seed, "title", store, DIGITFIT_TEST_FIXTURES "/levels", 750, 1334, date) {}
  GameHarness g;
};

// 2027-01-04 is a Monday.
const int kMonday = engine::DaysSinceEpoch({2027, 1, 4});

TEST(Daily, TheDaysPuzzleIsTheSameOnEveryDeviceAndAnotherDaysIsAnother) {
  StoreFile a, b, c;
  Day first("2027-01-04", a.path, 3), again("2027-01-04", b.path, 99), other("2027-01-05", c.path, 3);
  int32_t checks[3] = {0, 0, 0};
  Day* days[] = {&first, &again, &other};
  for (int i = 0; i < 3; ++i) {
    days[i]->g.Run("tap title.daily\nwait 0");
    const json s = days[i]->g.State();
    ASSERT_EQ(s["scene"], "GameScene");
    checks[i] = s["level_check"].get<int32_t>();
    EXPECT_TRUE(s["level"].is_null());
    EXPECT_EQ(s["touch_allowed"], true);
  }
  EXPECT_EQ(first.g.State()["daily"], "2027-01-04");
  EXPECT_EQ(first.g.State()["level_title"], "DAILY 2027-01-04");
  EXPECT_EQ(checks[0], checks[1]) << "the same date, another device";
  EXPECT_NE(checks[0], checks[2]) << "the next day";
}

// Easiest on Monday, hardest on Sunday, every week; each day's puzzle is a checked level, graded as
// the shipped level of its place on the curve.
TEST(Daily, ThePuzzleGetsHarderFromMondayToSunday) {
  EXPECT_EQ(digitfit::Weekday(kMonday), 0);
  EXPECT_EQ(digitfit::Weekday(kMonday - 1), 6);
  engine::MemoryResources none;
  for (int week = 0; week < 2; ++week) {
    int effort = 0;
    for (int d = 0; d < 7; ++d) {
      const int day = kMonday + 7 * week + d;
      const std::string text = digitfit::MakeLevelText(digitfit::LevelId::Daily(day), none);
      const levelgen::LevelCheck check = levelgen::CheckShippedLevel(text, digitfit::DailyCurveIndex(day));
      ASSERT_TRUE(check.ok) << engine::IsoDate(engine::DateOfDay(day)) << ": " << (check.faults.empty() ? "" : check.faults[0]);
      EXPECT_GT(check.grade.effort, effort) << engine::IsoDate(engine::DateOfDay(day));
      effort = check.grade.effort;
    }
  }
}

// Finished days in a row make the streak; a day missed ends the current one, the best stays.
TEST(Daily, TheStreakCountsConsecutiveDaysAndAMissedDayStartsItAgain) {
  StoreFile store;
  auto finish = [&](const std::string& date) {
    Day d(date, store.path);
    d.g.Run("tap title.daily\nwait 0");
    d.g.SolveByTaps();
    d.g.Run("wait 2");
    EXPECT_EQ(d.g.State()["dialogs"]["success"]["text"], "YOU'VE COMPLETED THE DAILY PUZZLE OF " + date + ".");
    return d.g.State();
  };
  json s = finish("2027-01-04");
  EXPECT_EQ(s["streak"], (json{{"current", 1}, {"best", 1}}));
  EXPECT_EQ(s["prefs"]["TOTAL_COIN"], 5) << "a day's puzzle pays the first time";
  EXPECT_EQ(s["prefs"]["CURRENT_LEVEL"], 0) << "the main levels stay where they are";
  s = finish("2027-01-05");
  EXPECT_EQ(s["streak"], (json{{"current", 2}, {"best", 2}}));
  {
    Day again("2027-01-05", store.path);
    again.g.Run("tap title.daily\nwait 0");
    again.g.SolveByTaps();
    again.g.Run("wait 2");
    EXPECT_EQ(again.g.State()["prefs"]["TOTAL_COIN"], 10) << "the same day again pays nothing";
    EXPECT_EQ(again.g.State()["streak"], (json{{"current", 2}, {"best", 2}}));
  }
  {
    Day missed("2027-01-07", store.path);
    EXPECT_EQ(missed.g.State()["streak"], (json{{"current", 0}, {"best", 2}})) << "the 6th was missed";
  }
  s = finish("2027-01-07");
  EXPECT_EQ(s["streak"], (json{{"current", 1}, {"best", 2}}));
  Day later("2027-01-08", store.path);
  EXPECT_EQ(later.g.State()["streak"], (json{{"current", 1}, {"best", 2}})) << "today's can still carry it on";
  later.g.Run("tap title.stats");
  EXPECT_EQ(later.g.State()["dialogs"]["stats"]["dailies"], "3");
  EXPECT_EQ(later.g.State()["dialogs"]["stats"]["best"], "2");
}

// The daily puzzle keeps its own board, as the main levels keep theirs, and neither touches the other.
TEST(Daily, TheDailyBoardIsSavedApartFromTheMainLevels) {
  // What a board holds, whatever the session's order of its numbers: each slot's cells and filling.
  auto placed = [](const json& s) {
    std::set<std::pair<std::string, std::string>> out;
    for (const json& n : s["numbers"]) out.insert({n["cells"].dump(), n["filled"]});
    return out;
  };
  StoreFile store;
  std::set<std::pair<std::string, std::string>> daily;
  {
    Day d("2027-01-04", store.path);
    d.g.Run("pref HOWTO_SEEN 1\ntap title.play\ntap cell 0 0\ntap number 1456\nback\ntap title.daily\nwait 0");
    const json s = d.g.State();
    // One number into its slot, as a player places it: the slot tapped, the number typed and placed.
    for (const json& e : s["numbers"]) {
      if (e["given"] == true || e["dir"] != "HOR") continue;
      d.g.Run("tap cell " + std::to_string(e["cells"][0][0].get<int>()) + " " + std::to_string(e["cells"][0][1].get<int>()));
      for (char digit : e["digits"].get<std::string>()) d.g.Run(std::string("key ") + digit);
      break;
    }
    d.g.Run("key enter\nwait 3.1");
    daily = placed(d.g.State());
    ASSERT_NE(daily, placed(s)) << "a number went into the daily board";
  }
  {
    Day d("2027-01-04", store.path);
    d.g.Run("tap title.daily\nwait 0");
    EXPECT_EQ(placed(d.g.State()), daily) << "the daily board as it was left";
    d.g.Run("back\ntap title.play");
    EXPECT_EQ(d.g.Entry("1456").filledStr, "1456") << "the main board as it was left";
  }
  Day next("2027-01-05", store.path);
  next.g.Run("tap title.daily\nwait 0");
  const json numbers = next.g.State()["numbers"];
  for (const json& n : numbers) EXPECT_EQ(n["filled"] != "", n["given"].get<bool>()) << "a new day, a new board";
}

}  // namespace
