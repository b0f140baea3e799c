// The record of play: the time a level takes, counted only while its board is in front of the
// player, the hints and scans it used, kept with its board across a restart; the completed dialog's
// time, a replayed level's best; the totals of the stats screen.
#include <fstream>
#include <iterator>

#include "GameHarness.h"
#include "TestFiles.h"

using nlohmann::json;

namespace {

const std::string& kSolve = kSolveFixture;

double Seconds(GameHarness& g) { return g.State()["record"]["seconds"].get<double>(); }

TEST(Record, TimeCountsOnlyWhileTheBoardIsShownAndTheGameInFront) {
  GameHarness g;
  const struct {
    const char* step;
    double seconds;  // the record after it
  } steps[] = {
      {"wait 10", 10},
      {"tap hud.settings\nwait 5", 10},  // a dialog over the board
      {"tap settings.close\nwait 2", 12},
      {"background\nwait 20", 12},  // another app in front
      {"wait 1\nforeground\nwait 3", 15},
      {"tap number 558\nwait 4", 19},  // the message dialog leaves the board in view
      {"tap alert.close\nwait 1", 20},
      {"tap hud.settings\ntap settings.stats\nwait 9", 20},
      {"tap stats.close", 20},
  };
  for (const auto& s : steps) {
    g.Run(s.step);
    EXPECT_DOUBLE_EQ(Seconds(g), s.seconds) << s.step;
  }
  EXPECT_TRUE(g.State()["dialogs"]["settings"]["visible"]) << "the record closes back to Settings";
}

// The time, the hints and the scans of the play so far come back with its board after a restart, and
// the time played over all counts them once.
TEST(Record, ThePlaySoFarSurvivesARestart) {
  StoreFile store;
  {
    GameHarness g(1, "game", store.path);
    g.Run("pref TOTAL_COIN 150\nwait 7\ntap cell 0 0\ntap number 1456\ntap hud.hint\ntap suggestion.ok\nwait 3");
    g.Run("tap hud.scan\ntap suggestion.ok\ntap alert.close\nwait 2.5\nbackground");
  }
  GameHarness g(2, "game", store.path);
  json record = g.State()["record"];
  EXPECT_DOUBLE_EQ(record["seconds"].get<double>(), 12.5);
  EXPECT_EQ(record["hints"], 1);
  EXPECT_EQ(record["scans"], 1);
  EXPECT_TRUE(record["best_seconds"].is_null());
  g.Run("wait 10\nback\ntap title.stats");
  EXPECT_EQ(g.State()["dialogs"]["stats"]["time"], "0:22");
}

// The completed dialog's coins line as shown, empty when it is not.
std::string CoinsLine(GameHarness& g) {
  engine::Engine& e = g.session->engine();
  engine::Object* root = e.FindRoot("SuccessDialog");
  engine::Object* line = root ? root->Find("Coins") : nullptr;
  return line && e.IsShown(line) ? line->GetComponent<engine::Text>()->text() : "";
}

TEST(Record, TheCompletedDialogShowsTheTimeAndAReplayedLevelItsBest) {
  StoreFile store;
  {
    GameHarness g(1, "game", store.path);
    g.Run("wait 61\n" + kSolve + "\nwait 2");
    const json s = g.State();
    EXPECT_EQ(s["dialogs"]["success"]["time"], "TIME 1:04");
    EXPECT_EQ(s["prefs"]["CURRENT_LEVEL"], 1);
    EXPECT_EQ(CoinsLine(g), "+5 COINS");
  }
  // Played again from the list: no coins, the stored level stays, the best is kept.
  for (const auto& [wait, time] : {std::pair{"wait 1", "TIME 0:04   BEST 0:04"}, {"wait 30", "TIME 0:33   BEST 0:04"}}) {
    GameHarness g(3, "title", store.path);
    g.Run("tap title.levels\ntap levels.item 1");
    EXPECT_EQ(g.State()["level_title"], "LEVEL 1");
    EXPECT_DOUBLE_EQ(g.State()["record"]["best_seconds"].get<double>(), wait == std::string("wait 1") ? 64.1 : 4.1);
    g.Run(std::string(wait) + "\n" + kSolve + "\nwait 2");
    const json s = g.State();
    EXPECT_EQ(s["dialogs"]["success"]["time"], time);
    EXPECT_EQ(s["prefs"]["TOTAL_COIN"], 5) << "a replay pays nothing";
    EXPECT_EQ(CoinsLine(g), "") << "and says no coins";
    EXPECT_EQ(s["prefs"]["CURRENT_LEVEL"], 1) << "a replay never moves the stored level";
    g.Run("tap success.next");
    EXPECT_EQ(g.State()["scene"], "Title") << "after a replay, done goes back to the title";
  }
  GameHarness g(4, "title", store.path);
  g.Run("tap title.stats");
  const json stats = g.State()["dialogs"]["stats"];
  EXPECT_EQ(stats["levels"], "1");
  EXPECT_EQ(stats["time"], "1:41");  // 64.1 + 4.1 + 33.1 seconds of play, each counted in whole seconds
  EXPECT_EQ(stats["streak"], "0");
}

}  // namespace

namespace {

// A store written before there were records, daily puzzles or levels past 300 holds the four
// described integers alone: it reads as before, and nothing in it changes until play changes it.
TEST(Record, AnOldStoreOfFourKeysReadsAsBefore) {
  StoreFile store;
  const std::string old = "# digitfit preferences\nALERT_TYPE=0\nCURRENT_LEVEL=1\nSUGGESTIONS=0\nTOTAL_COIN=120\n";
  std::ofstream(store.path, std::ios::binary) << old;
  {
    GameHarness g(1, "title", store.path);
    json s = g.State();
    EXPECT_EQ(s["prefs"], (json{{"ALERT_TYPE", 0}, {"CURRENT_LEVEL", 1}, {"SUGGESTIONS", 0}, {"TOTAL_COIN", 120}}));
    EXPECT_EQ(s["streak"], (json{{"current", 0}, {"best", 0}}));
    g.Run("tap title.stats");
    s = g.State();
    EXPECT_EQ(s["dialogs"]["stats"]["levels"], "1");
    EXPECT_EQ(s["dialogs"]["stats"]["time"], "0:00");
    g.Run("tap stats.close\ntap title.levels");
    EXPECT_EQ(g.Where("levels.item 1").size(), 4u) << "the level finished before is listed";
    g.Run("tap levels.close\ntap title.play");
    s = g.State();
    EXPECT_EQ(s["level_title"], "LEVEL 2");
    EXPECT_TRUE(s["record"]["best_seconds"].is_null());
  }
  std::ifstream in(store.path, std::ios::binary);
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()), old)
      << "looking is not playing: the store is as it was";
}

}  // namespace

namespace {

// Progress brought in from elsewhere replaces the store whole: the board it replaces, left for the
// imported one, writes nothing of its own record into it.
TEST(Record, AnImportTakesTheStoreWholeWithoutTheRecordOfTheBoardItReplaces) {
  StoreFile from, to;
  std::string code;
  {
    GameHarness g(1, "game", from.path);
    g.Run("wait 3\ntap cell 0 0\ntap number 1456\ntap hud.settings\ntap settings.move");
    code = g.State()["dialogs"]["move"]["text"];
  }
  GameHarness g(2, "game", to.path);
  g.Run("wait 7\ntap cell 0 2\ntap number 3789\nwait 5\ntap hud.settings\ntap settings.move\npaste " + code +
        "\ntap move.import\ntap confirm.ok\nwait 1");
  EXPECT_EQ(support::ReadFile(to.path), support::ReadFile(from.path));
  EXPECT_DOUBLE_EQ(Seconds(g), 4.0) << "the imported play's 3 s, and the second since";
}

}  // namespace
