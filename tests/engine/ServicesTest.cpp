// The in-memory services keep bounded: the log gives each line once and keeps none it gave, and the
// clock stops at its end rather than wrap.
#include <gtest/gtest.h>

#include <string>

#include "TestEnv.h"
#include "engine/MemoryServices.h"

namespace {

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
