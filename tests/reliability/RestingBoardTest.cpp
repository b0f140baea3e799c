// Once nothing is on screen and nothing waits, the board rests in its own colours: no flash
// colour and no red outlives the routine that painted it.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "apps/sim/SimSession.h"

namespace {

using nlohmann::json;

// Level 0: a three by three block under the given 123 (columns 145, 298, 367; rows 496, 587) and
// one more number, 701, that keeps the level open. Level 1: the same with 291 besides, a wrong
// number for the middle column that completes row 496 and breaks row 587.
json RunOnBlockLevel(const std::string& script, uint64_t seed = 1) {
  digitfit::sim::Options o;
  o.assetsDir = std::string(DIGITFIT_RELIABILITY_LEVELS);
  o.seed = seed;
  digitfit::sim::SimSession sim(o);
  std::istringstream lines(script);
  int n = 0;
  for (std::string line; std::getline(lines, line);) EXPECT_TRUE(sim.Execute(line, ++n).understood) << line;
  return sim.State();
}

// A hint flashes cell (1, 1) orange for 2.5 s, and number taps pass the touch gate: a tap on 298
// meanwhile completes row 496, and no flash may keep the hint's orange as a background to put back.
// Once both are over, the cell rests in its own colour.
TEST(RestingBoard, ANumberTappedDuringTheHintFlashLeavesNoCellOrange) {
  const std::string setup =
      "pref TOTAL_COIN 100\npref HOWTO_SEEN 1\ntap title.play\n"
      "tap cell 0 0\ntap number 145\ntap cell 0 2\ntap number 367\ntap cell 2 1\ntap number 587\n"
      "tap cell 0 1\ntap hud.hint\ntap suggestion.ok";
  // With this seed the hint picks (1, 1), the first of its four candidates.
  json hinted = RunOnBlockLevel(setup, 1);
  ASSERT_EQ(hinted["board"]["cells"][1][1]["label"], "9");
  ASSERT_EQ(hinted["board"]["cells"][1][1]["bg"], json::array({255, 157, 0, 255}));

  json rested = RunOnBlockLevel(setup + "\ntap number 298\nwait 3.1", 1);
  ASSERT_TRUE(rested["touch_allowed"]);
  EXPECT_EQ(rested["board"]["cells"][1][1]["bg"], json::array({0, 255, 0, 255}))
      << "the cell lies in the selected slot 298, so it rests green";
}

// 291 in the middle column fills row 496 (a flash) and breaks row 587 (red, with the message). The
// flash's end reopens the touch gate while the undo still waits, so a tap can select row 587
// meanwhile: the undo paints the row by the selection of its own time, not by the backgrounds the
// row had at the rejection, so the selected row rests green.
TEST(RestingBoard, TheSlotSelectedWhileAnUndoWaitsShowsGreenAfterIt) {
  json rested = RunOnBlockLevel(
      "pref CURRENT_LEVEL 1\ntap title.play\n"
      "tap cell 0 0\ntap number 145\ntap cell 0 2\ntap number 367\ntap cell 0 1\ntap number 291\n"
      "wait 3.1\ntap alert.close\ntap cell 2 0\nwait 3.1");
  ASSERT_TRUE(rested["touch_allowed"]);
  ASSERT_EQ(rested["numbers"][rested["selected_idx"].get<int>()]["digits"], "587");
  for (int col = 0; col < 3; ++col)
    EXPECT_EQ(rested["board"]["cells"][2][col]["bg"], json::array({0, 255, 0, 255})) << "cell 2 " << col;
  EXPECT_EQ(rested["board"]["cells"][1][1]["bg"], json::array({255, 255, 255, 255}))
      << "the column that lost the selection rests white";
}

}  // namespace
