// The in-memory services keep bounded: the log gives each line once and keeps none it gave, and the
// clock stops at its end rather than wrap.
#include <gtest/gtest.h>

#include <string>

#include "TestEnv.h"
#include "engine/MemoryServices.h"

namespace {

// Days since 1970-01-01 and back, over leap years and centuries and before the epoch.
TEST(Calendar, DatesAndDaysGoBothWays) {
  const struct {
    engine::CalendarDate date;
    int days;
  } known[] = {{{1970, 1, 1}, 0}, {{1969, 12, 31}, -1}, {{2000, 2, 29}, 11016}, {{2000, 3, 1}, 11017},
               {{2027, 1, 4}, 20822}, {{2100, 3, 1}, 47541}};
  for (const auto& k : known) {
    EXPECT_EQ(engine::DaysSinceEpoch(k.date), k.days) << engine::IsoDate(k.date);
    EXPECT_EQ(engine::DateOfDay(k.days), k.date) << k.days;
  }
  for (int day = -800; day < 80000; day += 37) EXPECT_EQ(engine::DaysSinceEpoch(engine::DateOfDay(day)), day);
  EXPECT_EQ(engine::IsoDate({2027, 1, 4}), "2027-01-04");
  EXPECT_EQ(engine::ParseIsoDate("2027-01-04"), (engine::CalendarDate{2027, 1, 4}));
  EXPECT_FALSE(engine::ParseIsoDate("2100-02-29")) << "no leap day in a century not divisible by 400";
}

TEST(MemoryLog, GivesEachLineOnceAndKeepsNoneItGave) {
  engine::MemoryLog log;
  log.Write(engine::LogLevel::Info, "one");
  log.Write(engine::LogLevel::Error, "two");
  EXPECT_EQ(log.TakeNew(), (std::vector<std::string>{"one", "two"}));
  EXPECT_TRUE(log.lines().empty());
  log.Write(engine::LogLevel::Info, "three");
  EXPECT_EQ(log.TakeNew(), std::vector<std::string>{"three"});
  EXPECT_TRUE(log.TakeNew().empty());
}

TEST(Clock, StopsAtItsEndInsteadOfWrapping) {
  TestEnv env;
  engine::Engine& e = env.engine;
  EXPECT_TRUE(e.CanAdvance(1e6));
  e.AdvanceMicros(engine::Engine::kClockEndMicros - 1'000'000);
  EXPECT_TRUE(e.CanAdvance(1.0));
  EXPECT_FALSE(e.CanAdvance(1.5));
  e.Advance(1e300);
  EXPECT_EQ(e.nowMicros(), engine::Engine::kClockEndMicros);
  e.AdvanceThrough(5.0);
  e.AdvanceMicros(std::numeric_limits<int64_t>::max());
  EXPECT_EQ(e.nowMicros(), engine::Engine::kClockEndMicros);
  EXPECT_FALSE(e.CanAdvance(1e-6));
  EXPECT_TRUE(e.CanAdvance(0.0));
}

}  // namespace
