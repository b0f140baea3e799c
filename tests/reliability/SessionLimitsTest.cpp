// A long digitfit-sim session stays within bounds: its log keeps only what `log` has not returned
// yet, and its clock refuses a `wait` that would run it past its end, with the protocol's error.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <sstream>
#include <string>
#include <vector>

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

TEST(SessionLimits, ALineLongerThanTheCapIsRefusedShortlyAndTheRunGoesOn) {
  GameHarness g;
  const size_t cap = digitfit::sim::SimSession::kMaxLineBytes;
  std::stringstream in;
  in << "tap cell 0 0\n"
     << "tap number " << std::string(8 * cap, '1') << "\n"
     << "# " << std::string(cap - 2, 'x') << "\n"  // exactly the cap: read whole
     << "state\n"
     << std::string(cap + 1, 'y');  // the last line, without its end
  std::stringstream out;
  EXPECT_EQ(g.session->Run(in, out), 2);
  std::vector<std::string> lines;
  for (std::string line; std::getline(out, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(json::parse(lines[0]), (json{{"error", "the line is longer than 65536 bytes"}, {"line", 2}}));
  EXPECT_EQ(json::parse(lines[1])["selected_idx"], json::parse(g.Run("state").at(0))["selected_idx"]);
  EXPECT_NE(json::parse(lines[1])["selected_idx"], -1) << "the lines around it ran";
  EXPECT_EQ(json::parse(lines[2])["line"], 5);
  EXPECT_LT(lines[0].size() + lines[2].size(), 200u) << "nothing of the long lines is echoed";
}

}  // namespace
