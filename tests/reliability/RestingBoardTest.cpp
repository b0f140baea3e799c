// Once nothing is on screen and nothing waits, the board rests in its own colours: no flash
// colour and no red outlives the routine that painted it.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "frontend/sim/SimSession.h"

namespace {

using nlohmann::json;

// A three by three block under the given 123 (columns 145, 298, 367; rows 496, 587) and one more
// number, 701, that keeps the level open.
json RunOnBlockLevel(const std::string& script, uint64_t seed) {
  digitfit::sim::Options o;
  o.assetsDir = std::string(DIGITFIT_RELIABILITY_LEVELS);
  o.seed = seed;
  digitfit::sim::SimSession sim(o);
  std::istringstream lines(script);
  int n = 0;
  for (std::string line; std::getline(lines, line);) EXPECT_TRUE(sim.Execute(line, ++n).understood) << line;
  return sim.State();
}

// A hint flashes cell (1, 1) orange; a tap on 298 during the 2.5 s (number taps pass the touch gate)
// once completed row 496, whose flash kept the backgrounds it found, the hint's orange among them,
// and put it back for good after the hint's flash had ended. Number taps now wait for the flash.
TEST(RestingBoard, ANumberTappedDuringTheHintFlashLeavesNoCellOrange) {
  const std::string setup =
      "pref TOTAL_COIN 100\ntap title.play\n"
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

}  // namespace
