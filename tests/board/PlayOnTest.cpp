// Play goes on after the last shipped level: the levels past it are made on the device from their
// number alone, held to the shipped levels' checks, and pay as any level does.
#include <fstream>
#include <iterator>

#include "GameHarness.h"
#include "board/LevelMaker.h"
#include "engine/MemoryServices.h"
#include "levelgen/check.h"
#include "levelgen/level.h"

using nlohmann::json;

namespace {

const std::string& kSolve = kSolveFixture;

// What a player past the shipped levels has in the store: the level to play and the record of the
// level finished before it, which the completion wrote in the same save.
std::string PastTheShipped(int index) {
  return "pref LEVEL_TIME_" + std::to_string(index) + " 60000\npref CURRENT_LEVEL " + std::to_string(index) + "\n";
}

TEST(PlayOn, AfterTheLastShippedLevelPlayGoesOnWithLevelsMadeOnTheDevice) {
  GameHarness g(1, "title");
  g.Run("pref CURRENT_LEVEL 299\ntap title.play");
  EXPECT_EQ(g.State()["level"], 300);
  g.Run(kSolve + "\nwait 2");
  json s = g.State();
  EXPECT_EQ(s["dialogs"]["success"]["text"], "YOU'VE COMPLETED THE LEVEL 300/300.");
  EXPECT_EQ(s["prefs"]["CURRENT_LEVEL"], 300);
  EXPECT_EQ(s["prefs"]["TOTAL_COIN"], 5);

  g.Run("tap success.next");
  s = g.State();
  ASSERT_EQ(s["scene"], "GameScene") << "made while level 300 was played: next does not wait";
  EXPECT_EQ(s["level_title"], "LEVEL 301");
  EXPECT_EQ(s["level"], 301);
  EXPECT_TRUE(s["daily"].is_null());
  EXPECT_GE(s["numbers"].size(), 20u) << "a level at the top of the curve";
  g.SolveByTaps();
  g.Run("wait 2");
  s = g.State();
  EXPECT_EQ(s["dialogs"]["success"]["text"], "YOU'VE COMPLETED THE LEVEL 301.") << "no last level to count to";
  EXPECT_EQ(s["prefs"]["TOTAL_COIN"], 10) << "coins as for any level";
  EXPECT_EQ(s["prefs"]["CURRENT_LEVEL"], 301);
  g.Run("tap success.next");
  EXPECT_EQ(g.State()["level_title"], "LEVEL 302");
}

// Level 301 is the same level on every device: two runs with other seeds (so other shuffles of the
// panel) build the same grid, and the game's text of it is what the generator makes for it.
TEST(PlayOn, ALevelPastTheShippedOnesIsTheSameForTheSameNumber) {
  json boards[2];
  int32_t checks[2] = {0, 0};
  for (int run = 0; run < 2; ++run) {
    GameHarness g(static_cast<uint64_t>(7 + run * 100), "title");
    g.Run(PastTheShipped(300) + "tap title.play\nwait 0");
    const json s = g.State();
    ASSERT_EQ(s["level_title"], "LEVEL 301");
    checks[run] = s["level_check"].get<int32_t>();
    boards[run] = s["board"];
    for (auto& row : boards[run]["cells"])
      for (auto& cell : row) cell = cell["digit"];
  }
  EXPECT_EQ(checks[0], checks[1]);
  EXPECT_EQ(boards[0], boards[1]);

  engine::MemoryResources none;
  const std::string text = digitfit::MakeLevelText(digitfit::LevelId::Numbered(300), none);
  const levelgen::LevelCheck check = levelgen::CheckShippedLevel(text, 300);
  EXPECT_TRUE(check.ok) << (check.faults.empty() ? "" : check.faults[0]);
  EXPECT_EQ(check.level.rows, boards[0]["rows"]);
}

// Past the shipped levels the stored level stands when the store also holds the record of the level
// before it; a value there without it is a damaged store, read as the last shipped level, as before.
TEST(PlayOn, AStoredLevelPastTheShippedOnesStandsOnlyWithTheRecordOfTheLevelBefore) {
  const struct {
    std::string store;
    const char* title;
  } cases[] = {
      {PastTheShipped(300), "LEVEL 301"},
      {"pref CURRENT_LEVEL 300\n", "LEVEL 300"},
      {"pref LEVEL_TIME_299 5\npref CURRENT_LEVEL 300\n", "LEVEL 300"},
      {PastTheShipped(4999), "LEVEL 5000"},
      {PastTheShipped(1000000), "LEVEL 300"},
      {PastTheShipped(2147483647), "LEVEL 300"},
      {"pref CURRENT_LEVEL -3\n", "LEVEL 1"},
  };
  for (const auto& c : cases) {
    GameHarness g(1, "title");
    g.Run(c.store + "load Title");
    EXPECT_EQ(g.State()["prefs"]["CURRENT_LEVEL"], std::stoi(c.store.substr(c.store.rfind(' ') + 1))) << "nothing is written";
    const std::string label = g.session->engine().FindRoot("Canvas")->Find("Level")->GetComponent<engine::Text>()->text();
    EXPECT_EQ(label, c.title) << c.store;
  }
}

// The level past the shipped ones is kept across a restart: the store says where play goes on.
TEST(PlayOn, ARestartGoesOnPastTheShippedLevels) {
  StoreFile store;
  {
    GameHarness g(1, "title", store.path);
    g.Run("pref CURRENT_LEVEL 299\ntap title.play\n" + kSolve);
  }
  GameHarness g(2, "title", store.path);
  g.Run("tap title.play\nwait 0");
  EXPECT_EQ(g.State()["level_title"], "LEVEL 301");
  EXPECT_EQ(g.State()["prefs"]["CURRENT_LEVEL"], 300);
}

// What stands in for a made level that fails a check: the shipped level of that place on the curve,
// its digits 1 to 9 renamed by the level's number, which keeps every rule and the reasoning it takes.
TEST(PlayOn, AStandInKeepsTheShippedLevelsRulesUnderOtherDigits) {
  engine::MemoryResources shipped;
  std::ifstream in(std::string(DIGITFIT_TEST_ASSETS) + "/Data/lst_285.txt", std::ios::binary);
  const std::string original((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_FALSE(original.empty());
  for (int k = 270; k < 300; ++k) shipped.Put("Data/lst_" + std::to_string(k), original);
  const std::string a = digitfit::StandInLevelText(digitfit::LevelId::Numbered(305), shipped);
  const std::string b = digitfit::StandInLevelText(digitfit::LevelId::Numbered(312), shipped);
  EXPECT_EQ(a, digitfit::StandInLevelText(digitfit::LevelId::Numbered(305), shipped)) << "the same for the same number";
  for (const std::string* text : {&a, &b}) {
    EXPECT_NE(*text, original);
    const levelgen::LevelCheck check = levelgen::CheckLevelText(*text);
    ASSERT_TRUE(check.ok) << (check.faults.empty() ? "" : check.faults[0]);
    const levelgen::LevelCheck before = levelgen::CheckLevelText(original);
    EXPECT_EQ(check.level.slots, before.level.slots);
    EXPECT_EQ(check.grade.effort, before.grade.effort);
  }
  EXPECT_NE(a, b);
  engine::MemoryResources none;
  EXPECT_EQ(digitfit::StandInLevelText(digitfit::LevelId::Numbered(305), none), "") << "no shipped level, no stand-in";
}

}  // namespace
