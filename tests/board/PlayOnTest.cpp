// Play goes on after the last shipped level: the levels past it are made on the device from their
// number alone, held to the shipped levels' checks, and pay as any level does.
#include <fstream>
#include <iterator>
#include <set>

#include "GameHarness.h"
#include "board/LevelMaker.h"
#include "engine/MemoryServices.h"
#include "levelgen/check.h"
#include "levelgen/level.h"
#include "platform/DirResources.h"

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

// Level 303's first try fails the shipped levels' checks: the generator tries again with the next
// seed of the level's own sequence, and that level, not the stand-in, is played; made a slice at a
// time in the game, it is the same level as made at once.
TEST(PlayOn, ALevelWhoseFirstTryFailsACheckIsTriedAgainBeforeTheStandIn) {
  engine::MemoryResources none;
  const digitfit::MadeLevel made = digitfit::MakeLevel(digitfit::LevelId::Numbered(302), none);
  EXPECT_GT(made.tries, 1);
  ASSERT_FALSE(made.standIn);
  const levelgen::LevelCheck check = levelgen::CheckShippedLevel(made.text, 302);
  ASSERT_TRUE(check.ok) << (check.faults.empty() ? "" : check.faults[0]);
  EXPECT_EQ(digitfit::MakeLevelText(digitfit::LevelId::Numbered(302), none), made.text) << "the same on every try";

  GameHarness g(3, "title");
  g.Run(PastTheShipped(302) + "tap title.play\nwait 0");
  const json s = g.State();
  ASSERT_EQ(s["level_title"], "LEVEL 303");
  EXPECT_EQ(s["board"]["rows"], check.level.rows);
  std::multiset<std::string> shown, madeDigits(check.level.digits.begin(), check.level.digits.end());
  for (const auto& n : s["numbers"]) shown.insert(n["digits"].get<std::string>());
  EXPECT_EQ(shown, madeDigits) << "the panel holds the numbers of the level made at once";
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

// The levels made ahead are kept beside the store: after a restart on a level past the shipped ones,
// the next one is ready at once and is the level made before; a kept text that is damaged, or is
// another level's, is never taken, and that level is made again, the same as from nothing.
TEST(PlayOn, TheLevelsMadeAheadAreReadyAtOnceAfterARestart) {
  const digitfit::LevelId next = digitfit::LevelId::Numbered(301);
  auto maker = [](GameHarness& g) { return digitfit::LevelMaker::Inst.In(g.session->engine()); };
  StoreFile store;
  std::string made;
  {
    GameHarness g(1, "title", store.path);
    g.Run(PastTheShipped(300) + "tap title.play");
    for (int i = 0; i < 2000 && !maker(g)->Ready(next); ++i) g.Run("wait 0.05");
    ASSERT_TRUE(maker(g)->Ready(next));
    ASSERT_EQ(g.State()["level"], 301);
    made = maker(g)->Text(next);
  }
  std::string kept;
  {
    std::ifstream in(store.path + ".made", std::ios::binary);
    kept.assign(std::istreambuf_iterator<char>(in), {});
  }
  ASSERT_NE(kept.find("\nL 301 "), std::string::npos) << kept.substr(0, 200);
  {
    GameHarness g(2, "title", store.path);
    EXPECT_TRUE(maker(g)->Ready(next)) << "no slice has run yet";
    EXPECT_EQ(maker(g)->Text(next), made);
    g.Run("tap title.play\nwait 0");
    EXPECT_EQ(g.State()["scene"], "GameScene") << "the level in play was kept too";
    EXPECT_EQ(g.State()["level"], 301);
  }

  auto replaced = [&kept](const std::string& from, const std::string& to) {
    std::string text = kept;
    const size_t at = text.find(from);
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
  };
  const size_t line = kept.find("\nL 301 ");
  const size_t cell = kept.find('|', line) - 3;  // the digit of the first cell: "x,y,DIGIT,given|"
  std::string digitChanged = kept;
  digitChanged[cell] = digitChanged[cell] == '9' ? '8' : static_cast<char>(digitChanged[cell] + 1);
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"cut short", kept.substr(0, line + (kept.find('\n', line + 1) - line) / 2)},
      {"a digit changed", digitChanged},
      {"another level's entry", replaced("\nL 301 ", "\nL 306 ")},
      {"a fingerprint changed", replaced("\nL 301 ", "\nL 301 1")},
      {"not the kept levels at all", "LEVEL_TIME_1=3\n"},
  };
  for (const auto& c : cases) {
    {
      std::ofstream out(store.path + ".made", std::ios::binary | std::ios::trunc);
      out << c.text;
    }
    GameHarness g(3, "title", store.path);
    EXPECT_FALSE(maker(g)->Ready(next)) << c.what;
    EXPECT_EQ(maker(g)->Text(next), made) << c.what << ": made again, the same level";
  }
}

// A kept entry is taken only when its text passes a made level's checks (or is the level's stand-in
// exactly), even with every mark of its own right.
TEST(PlayOn, AKeptLevelIsTakenOnlyWhenItPassesAMadeLevelsChecks) {
  platform::DirResources shipped(DIGITFIT_TEST_ASSETS);
  const digitfit::LevelId id = digitfit::LevelId::Numbered(305);
  const std::string made = digitfit::MakeLevelText(id, shipped);
  const std::string standIn = digitfit::StandInLevelText(id, shipped);
  std::string broken = made;
  broken.resize(made.size() / 2);
  const std::string kept = digitfit::KeptLevelsText(
      {{id, made}, {digitfit::LevelId::Numbered(306), standIn}, {digitfit::LevelId::Numbered(307), broken},
       {digitfit::LevelId::Numbered(308), digitfit::StandInLevelText(digitfit::LevelId::Numbered(308), shipped)}});
  const auto read = digitfit::ReadKeptLevels(kept, shipped);
  ASSERT_EQ(read.size(), 2u) << kept;
  EXPECT_EQ(read[0].first, id);
  EXPECT_EQ(read[0].second, made);
  EXPECT_EQ(read[1].first, digitfit::LevelId::Numbered(308)) << "its own stand-in, not another level's";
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
