// The coin counter of the heads-up display: the stored total at every moment, a short cue for each
// change, and the more-coins offer behind the same gate as the HUD's other buttons.
#include <algorithm>
#include <climits>

#include "GameHarness.h"
#include "ui/CoinCounter.h"
#include "ui/GameFace.h"

using nlohmann::json;

namespace {

using digitfit::CoinCounter;
using digitfit::GameFace;

CoinCounter& Counter() { return *GameFace::Inst.Get()->coinCounter; }
bool CueShown() { return Counter().cue->activeSelf(); }

TEST(CoinCounter, FollowsEveryChangeOfTheTotalWithAShortCue) {
  struct Case {
    const char* what;
    std::string steps;
    const char* total;
    const char* cue;
  } cases[] = {
      {"a hint", "tap hud.hint\ntap suggestion.ok", "150", "\u221250"},
      {"a scan", "tap hud.scan\ntap suggestion.ok", "100", "\u2212100"},
      // The networks load, then the offer of the counter itself: the video plays 5 s.
      {"a reward", "wait 0\nwait 0\nwait 1\ntap hud.coins\ntap suggestion.ok\nwait 5.1", "350", "+150"},
      {"a completion", kSolveFixture, "205", "+5"},
      {"a write to the store", "pref TOTAL_COIN 42", "42", "\u2212158"},
  };
  for (const auto& c : cases) {
    GameHarness g;
    EXPECT_EQ(g.State()["hud_coins"], "0") << "a fresh store";
    g.Run("pref TOTAL_COIN 200\nwait 2");
    ASSERT_EQ(g.State()["hud_coins"], "200");
    ASSERT_FALSE(CueShown());
    g.Run(c.steps);
    EXPECT_EQ(g.State()["hud_coins"], c.total) << c.what;
    EXPECT_EQ(std::to_string(g.State()["prefs"]["TOTAL_COIN"].get<int>()), c.total) << c.what;
    EXPECT_TRUE(CueShown()) << c.what;
    EXPECT_EQ(Counter().txtCue->text(), c.cue) << c.what;
    g.Run("wait 1.5");
    EXPECT_FALSE(CueShown()) << c.what << ": the cue is short";
    EXPECT_EQ(g.State()["hud_coins"], c.total) << c.what;
  }
  // A second change within the first one's cue shows for its own full time.
  GameHarness g;
  g.Run("pref TOTAL_COIN 10\nwait 1\npref TOTAL_COIN 20\nwait 1");
  EXPECT_TRUE(CueShown());
  EXPECT_EQ(Counter().txtCue->text(), "+10");
  g.Run("wait 0.5");
  EXPECT_FALSE(CueShown());
  // A new scene shows the stored total from its start.
  g.Run("load GameScene");
  EXPECT_EQ(g.State()["hud_coins"], "20");
  EXPECT_FALSE(CueShown());
}

// Whatever total the store holds, the counter and the Settings dialog show it within their boxes,
// and a total below 0 (an edited or damaged store) is none: no hint is offered for it.
TEST(CoinCounter, ATotalShowsWithinItsBoxAndNeverBelowZero) {
  struct Case {
    int stored;
    const char* shown;
  } cases[] = {{INT32_MIN, "0"},    {-1, "0"},       {0, "0"},         {99999, "99999"},
               {100000, "100K"},    {999999, "999K"}, {1234567, "1.2M"}, {12345678, "12M"},
               {999999999, "999M"}, {INT32_MAX, "2.1B"}};
  for (const auto& c : cases) {
    GameHarness g;
    g.Run("pref TOTAL_COIN " + std::to_string(c.stored) + "\nload GameScene\ntap hud.settings");
    json s = g.State();
    EXPECT_EQ(s["hud_coins"], c.shown) << c.stored;
    EXPECT_EQ(s["dialogs"]["settings"]["coins"], c.shown) << c.stored;
    EXPECT_EQ(s["prefs"]["TOTAL_COIN"], std::max(c.stored, 0)) << c.stored;
  }
  GameHarness g;
  g.Run("pref TOTAL_COIN -2147483648\ntap hud.hint");
  EXPECT_EQ(g.State()["dialogs"]["suggestion"]["title"], "NOT ENOUGH COIN!");
  EXPECT_EQ(g.State()["hud_coins"], "0");
}

TEST(CoinCounter, ATapOffersMoreCoinsBehindTheHudsGate) {
  GameHarness g;
  g.Run("wait 0\nwait 0\nwait 1\nwait 4");
  ASSERT_TRUE(g.State()["banner_visible"]);
  g.Run("tap hud.coins");
  json s = g.State();
  EXPECT_TRUE(s["dialogs"]["suggestion"]["visible"]);
  EXPECT_EQ(s["dialogs"]["suggestion"]["title"], "WANT MORE COIN ?");
  EXPECT_EQ(s["dialogs"]["suggestion"]["content"], "WATCH A QUICK VIDEO TO HAVE +150 COINS IN REWARD.");
  EXPECT_EQ(s["prefs"]["SUGGESTIONS"], 1);
  EXPECT_FALSE(s["touch_allowed"]);
  EXPECT_FALSE(s["banner_visible"]);
  EXPECT_EQ(s["clicks"], 1);
  g.Run("tap suggestion.close");
  EXPECT_TRUE(g.State()["touch_allowed"]);
  EXPECT_TRUE(g.State()["banner_visible"]);

  // While a hint's flash holds the gate closed, a tap does nothing and plays nothing.
  g.Run("pref TOTAL_COIN 100\ntap hud.hint\ntap suggestion.ok\nwait 1");
  const int clicks = g.Clicks();
  g.Run("tap hud.coins");
  EXPECT_FALSE(g.State()["dialogs"]["suggestion"]["visible"]);
  EXPECT_EQ(g.Clicks(), clicks);
}

}  // namespace
