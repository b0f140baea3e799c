// A long digitfit-sim session stays within bounds: its log keeps only what `log` has not returned
// yet, and its clock refuses a `wait` that would run it past its end, with the protocol's error.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "GameHarness.h"

namespace {

using nlohmann::json;

TEST(SessionLimits, TheLogReturnsEachLineOnceAndKeepsNoneItReturned) {
  // A level that cannot be loaded writes a line at every load.
  GameHarness g(1, "game", "", "/nonexistent");
  g.Run("load GameScene\nload GameScene");
  EXPECT_EQ(json::parse(g.Run("log").at(0))["log"].size(), 2u);
  EXPECT_TRUE(g.session->log().lines().empty()) << "the log keeps nothing it returned";
  EXPECT_TRUE(json::parse(g.Run("log").at(0))["log"].empty());
}

TEST(SessionLimits, AWaitPastTheClocksEndIsRefusedAndTheClockStaysPut) {
  GameHarness g;
  g.session->engine().AdvanceMicros(engine::Engine::kClockEndMicros - 2'000'000);
  const double before = g.State()["time"].get<double>();
  g.Run("wait 1");
  const json error = json::parse(g.Refused("wait 5"));
  EXPECT_EQ(error["error"], "wait would run the clock past its end");
  EXPECT_EQ(g.State()["time"].get<double>(), before + 1.0);
  g.Run("tap cell 0 0\nwait 0.5");
  EXPECT_EQ(g.State()["time"].get<double>(), before + 1.5) << "the game still runs up to the end";
}

}  // namespace
