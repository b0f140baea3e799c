// The store can hand the game any integer as the coin total (a damaged or edited file, a very long
// player): what the game adds to it must never turn it into a smaller number, nor overflow an int.
#include <gtest/gtest.h>

#include <climits>
#include <sstream>
#include <string>

#include "FixtureLevel.h"
#include "data/Common.h"
#include "apps/sim/SimSession.h"

namespace {

namespace Common = digitfit::Common;

// The fixture level solved, from its first tap to the level-completed dialog.
const std::string kSolveFromTitle = "pref HOWTO_SEEN 1\ntap title.play\n" + kSolveFixture + "\nwait 5.1";

// A rewarded video asked for from the Settings dialog and watched to its end.
const char* kWatchVideo = R"(pref HOWTO_SEEN 1
tap title.play
wait 1.5
tap hud.settings
tap settings.morecoin
tap suggestion.ok
wait 6)";

int CoinsAfter(int start, const std::string& script, bool& success) {
  digitfit::sim::Options o;
  o.assetsDir = std::string(DIGITFIT_TEST_FIXTURES) + "/levels";
  digitfit::sim::SimSession sim(o);
  sim.Execute("pref TOTAL_COIN " + std::to_string(start), 0);
  std::istringstream lines(script);
  int n = 0;
  success = true;
  for (std::string line; std::getline(lines, line);) success = sim.Execute(line, ++n).understood && success;
  return sim.State()["prefs"][Common::KEY_TOTAL_COIN].get<int>();
}

// Level completion and a watched video add 5 and 150: a total within 150 of INT_MAX must not wrap
// round to about -2^31 (undefined behaviour for an int) and take the player's coins.
TEST(WalletLimits, AddingCoinsNeverLowersAHugeTotal) {
  struct Case {
    const char* what;
    std::string script;
    int gain;
  } cases[] = {{"a completed level", kSolveFromTitle, Common::COIN_PER_LEVEL_SUCCESS},
               {"a watched video", kWatchVideo, Common::COIN_PER_REWARD}};
  for (const auto& c : cases) {
    bool understood = false;
    // Far from the top the gain is added as it is, which shows that the script earns it.
    EXPECT_EQ(CoinsAfter(1000, c.script, understood), 1000 + c.gain) << c.what;
    EXPECT_TRUE(understood) << c.what;
    const int top = INT_MAX - c.gain + 1;
    EXPECT_GE(CoinsAfter(top, c.script, understood), top) << c.what << ": the total went down";
  }
}

}  // namespace
