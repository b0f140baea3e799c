// Game state belongs to its engine: two sessions in one process, played in turns, each keep their own
// scene, store and random numbers, and either may go first.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "apps/sim/SimSession.h"
#include "TestFiles.h"

namespace {

using support::ReadFile;

using digitfit::sim::SimSession;
using nlohmann::json;

json Send(SimSession& sim, const std::string& line) {
  auto result = sim.Execute(line, 1);
  EXPECT_TRUE(result.understood) << line << (result.output.empty() ? "" : " -> " + result.output[0]);
  return result.output.empty() ? json() : json::parse(result.output.back());
}

// Places the first number still missing by tapping a cell of its slot (twice when the crossing slot
// comes first) and then the number; waits out a crossing's flash. False once every slot holds one.
bool PlaceNext(SimSession& sim) {
  json s = sim.State();
  for (size_t i = 0; i < s["numbers"].size(); ++i) {
    const json& n = s["numbers"][i];
    if (!n["filled"].get<std::string>().empty()) continue;
    const std::string cell = "tap cell " + std::to_string(int(n["cells"][0][0])) + " " + std::to_string(int(n["cells"][0][1]));
    Send(sim, cell);
    if (sim.State()["selected_idx"] != static_cast<int>(i)) Send(sim, cell);
    EXPECT_EQ(sim.State()["selected_idx"], static_cast<int>(i));
    Send(sim, "tap number " + n["digits"].get<std::string>());
    if (!sim.State()["touch_allowed"].get<bool>()) Send(sim, "wait 3.1");
    return true;
  }
  return false;
}

TEST(TwoEngines, SessionsInOneProcessPlayTheirOwnLevelsWithTheirOwnStores) {
  const auto dir = std::filesystem::temp_directory_path() /
                   ("digitfit-two-engines-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
  for (bool firstGoesFirst : {true, false}) {
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "b.txt") << "# digitfit preferences\nCURRENT_LEVEL=1\nTOTAL_COIN=40\n";
    auto open = [&](const char* store, uint64_t seed) {
      digitfit::sim::Options o;
      o.assetsDir = std::string(DIGITFIT_TEST_FIXTURES) + "/levels";
      o.prefsPath = (dir / store).string();
      o.seed = seed;
      o.start = "game";
      return std::make_unique<SimSession>(o);
    };
    auto a = open("a.txt", 1);
    auto b = open("b.txt", 2);
    EXPECT_EQ(a->State()["level_title"], "LEVEL 1");
    EXPECT_EQ(b->State()["level_title"], "LEVEL 2");
    // Both deal their panels from their own seeds.
    EXPECT_NE(a->State()["numbers"], b->State()["numbers"]);

    bool aPlaying = true;
    bool bPlaying = true;
    for (int turn = 0; turn < 100 && (aPlaying || bPlaying); ++turn) {
      if (aPlaying) aPlaying = PlaceNext(*a);
      if (bPlaying) bPlaying = PlaceNext(*b);
    }
    Send(*a, "wait 2");
    Send(*b, "wait 2");
    json sa = a->State();
    json sb = b->State();
    EXPECT_TRUE(sa["dialogs"]["success"]["visible"]);
    EXPECT_TRUE(sb["dialogs"]["success"]["visible"]);
    EXPECT_EQ(sa["dialogs"]["success"]["text"], "YOU'VE COMPLETED THE LEVEL 1/300.");
    EXPECT_EQ(sb["dialogs"]["success"]["text"], "YOU'VE COMPLETED THE LEVEL 2/300.");
    EXPECT_EQ(sa["prefs"]["CURRENT_LEVEL"], 1);
    EXPECT_EQ(sa["prefs"]["TOTAL_COIN"], 5);
    EXPECT_EQ(sb["prefs"]["CURRENT_LEVEL"], 2);
    EXPECT_EQ(sb["prefs"]["TOTAL_COIN"], 45);
    EXPECT_NE(ReadFile(dir / "a.txt").find("CURRENT_LEVEL=1\n"), std::string::npos);
    EXPECT_NE(ReadFile(dir / "b.txt").find("CURRENT_LEVEL=2\n"), std::string::npos);

    // Either may go first; the other plays on afterwards.
    if (firstGoesFirst) a.reset(); else b.reset();
    SimSession& left = a ? *a : *b;
    Send(left, "tap success.next");
    EXPECT_EQ(left.State()["level_title"], a ? "LEVEL 2" : "LEVEL 3");
    a.reset();
    b.reset();
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
