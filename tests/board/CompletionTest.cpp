#include "GameHarness.h"

using nlohmann::json;

namespace {

const std::string& kSolve = kSolveFixture;

// The coins and the next level are stored the moment the board is full, so that a game closed while
// the finished board is still in view keeps them; the dialog follows 2 s later.
TEST(Completion, AFullBoardAddsCoinsAdvancesAndShowsTheDialog) {
  GameHarness g;
  g.Run("pref TOTAL_COIN 40");
  g.Run(kSolve);
  auto log = g.TakeLog();
  EXPECT_EQ(log.back(), "finished level.");
  EXPECT_EQ(std::count(log.begin(), log.end(), "Wrong at matching !!"), 0);
  json s = g.State();
  EXPECT_FALSE(s["touch_allowed"]);
  EXPECT_FALSE(s["dialogs"]["success"]["visible"]);
  EXPECT_EQ(s["prefs"]["TOTAL_COIN"], 45);
  EXPECT_EQ(s["prefs"]["CURRENT_LEVEL"], 1);
  g.Run("wait 1.9");
  EXPECT_FALSE(g.State()["dialogs"]["success"]["visible"]);
  g.Run("wait 0.1");
  s = g.State();
  EXPECT_EQ(s["prefs"]["TOTAL_COIN"], 45);
  EXPECT_EQ(s["prefs"]["CURRENT_LEVEL"], 1);
  EXPECT_TRUE(s["dialogs"]["success"]["visible"]);
  EXPECT_EQ(s["dialogs"]["success"]["text"], "YOU'VE COMPLETED THE LEVEL 1/300.");
  EXPECT_FALSE(s["touch_allowed"]);

  g.Run("tap success.rate");
  EXPECT_EQ(g.State()["opened_urls"].size(), 1u);
  EXPECT_TRUE(g.State()["dialogs"]["success"]["visible"]) << "rate leaves the dialog open";
  g.Run("tap success.next");
  s = g.State();
  EXPECT_EQ(s["level_title"], "LEVEL 2");
  EXPECT_TRUE(s["touch_allowed"]);
  EXPECT_EQ(s["selected_idx"], -1);
  EXPECT_EQ(s["prefs"]["TOTAL_COIN"], 45);
}

TEST(Completion, SlotsHoldingOtherNumbersStillComplete) {
  GameHarness g;
  std::string solve = kSolve;
  // 518 and 558 swapped between their isolated slots.
  solve.replace(solve.find("tap number 518"), 14, "tap number 5X8");
  solve.replace(solve.find("tap number 558"), 14, "tap number 518");
  solve.replace(solve.find("tap number 5X8"), 14, "tap number 558");
  g.Run(solve);
  auto log = g.TakeLog();
  EXPECT_EQ(std::count(log.begin(), log.end(), "Wrong at matching !!"), 2);
  EXPECT_EQ(log.back(), "finished level.");
}

TEST(Completion, AStoredLevelOutOfRangeStartsTheNearestLevel) {
  for (auto [stored, title] : {std::pair{5000, "LEVEL 300"}, {-3, "LEVEL 1"}}) {
    GameHarness g(1, "title");
    g.Run("pref CURRENT_LEVEL " + std::to_string(stored) + "\ntap title.play");
    EXPECT_EQ(g.State()["level_title"], title);
    EXPECT_EQ(g.State()["prefs"]["CURRENT_LEVEL"], stored) << "nothing is written at start";
  }
}

TEST(Completion, ALevelThatCannotBeLoadedSaysSoAndWritesNothing) {
  GameHarness g(1, "title");
  g.Run("pref CURRENT_LEVEL 2\nlog\ntap title.play");
  json s = g.State();
  EXPECT_TRUE(s["dialogs"]["alert"]["visible"]);
  EXPECT_EQ(s["dialogs"]["alert"]["text"], "SORRY! LEVEL 3 COULD NOT BE LOADED.");
  EXPECT_EQ(s["board"]["rows"], 0);
  EXPECT_TRUE(s["panel"].empty());
  auto log = g.TakeLog();
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.back().rfind("Data/lst_2, line 3:", 0), 0u) << log.back();
  EXPECT_EQ(s["prefs"], (json{{"ALERT_TYPE", 0}, {"CURRENT_LEVEL", 2}, {"SUGGESTIONS", 0}, {"TOTAL_COIN", 0}}));
  g.Run("pref TOTAL_COIN 100\ntap alert.close\ntap hud.scan\ntap hud.hint");
  EXPECT_FALSE(g.State()["dialogs"]["suggestion"]["visible"]) << "no help is sold without a board";
  EXPECT_EQ(g.State()["prefs"]["TOTAL_COIN"], 100);
  g.Run("wait 5\ntap hud.settings\ntap settings.reset\ntap confirm.ok");
  EXPECT_EQ(g.State()["dialogs"]["alert"]["text"], "SORRY! LEVEL 3 COULD NOT BE LOADED.");
}

// The notice that a level could not be loaded has no type of its own: closing it opens the heads-up
// display again, whatever the store holds from before (a rejection, a scan, a value the game does not know).
TEST(Completion, TheCouldNotBeLoadedNoticeClosesAsAPlainMessage) {
  for (const std::string stored : {"", "0", "1", "2", "5", "-1"}) {
    GameHarness g(1, "title");
    g.Run("pref CURRENT_LEVEL 2" + (stored.empty() ? "" : "\npref ALERT_TYPE " + stored) + "\ntap title.play");
    ASSERT_EQ(g.State()["dialogs"]["alert"]["text"], "SORRY! LEVEL 3 COULD NOT BE LOADED.");
    g.Run("tap alert.close");
    EXPECT_TRUE(g.State()["touch_allowed"]) << "ALERT_TYPE " << stored;
    g.Run("tap hud.settings");
    EXPECT_TRUE(g.State()["dialogs"]["settings"]["visible"]) << "ALERT_TYPE " << stored;
  }
}

}  // namespace
