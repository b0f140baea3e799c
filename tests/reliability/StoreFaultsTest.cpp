// The game on a store whose disk fails: nothing played is lost (the old file stays whole, the values
// stay in memory, the next save that can land writes them), and the player is told once for each
// spell of failures, in the message dialog, without losing the message it may be showing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "FixtureLevel.h"
#include "data/Common.h"
#include "apps/sim/SimSession.h"
#include "platform/FaultyFileOps.h"
#include "platform/FilePrefs.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
namespace Common = digitfit::Common;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The game on the fixture levels with a store file in a folder of its own, its calls through files.
class StoreFaultsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("digitfit-store-faults-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    store = dir / "prefs.txt";
  }
  void TearDown() override {
    sim.reset();
    fs::remove_all(dir);
  }
  void Open(const std::string& start) {
    digitfit::sim::Options o;
    o.assetsDir = std::string(DIGITFIT_TEST_FIXTURES) + "/levels";
    o.prefsPath = store.string();
    o.start = start;
    o.files = &files;
    sim = std::make_unique<digitfit::sim::SimSession>(o);
  }
  void Run(const std::string& script) {
    std::istringstream in(script);
    for (std::string line; std::getline(in, line);) {
      auto r = sim->Execute(line, 1);
      ASSERT_TRUE(r.understood) << line << " -> " << (r.output.empty() ? "" : r.output[0]);
    }
  }
  json Alert() { return sim->State()["dialogs"]["alert"]; }
  // Files in the folder other than the store and its lock: a temporary file left behind shows here.
  size_t Others() {
    size_t n = 0;
    for (const auto& entry : fs::directory_iterator(dir)) n += entry.path() != store && entry.path().extension() != ".lock";
    return n;
  }

  fs::path dir;
  fs::path store;
  platform::FaultyFileOps files;
  std::unique_ptr<digitfit::sim::SimSession> sim;
};

TEST_F(StoreFaultsTest, ACompletedLevelThatCannotBeSavedIsKeptAndSavedWhenTheDiskRecovers) {
  const std::string before = "# digitfit preferences\nTOTAL_COIN=40\n";
  std::ofstream(store, std::ios::binary) << before;
  Open("game");
  // The board is saved at every step; the disk fails from the completing placement on.
  const size_t last = kSolveFixture.rfind('\n');
  Run(kSolveFixture.substr(0, last));
  const std::string lastSaved = ReadFile(store);
  files.writeRoom = 12;  // every save stops half-way through its temporary file
  Run(kSolveFixture.substr(last + 1) + "\nwait 2.1");

  json s = sim->State();
  EXPECT_TRUE(s["dialogs"]["success"]["visible"].get<bool>());
  EXPECT_TRUE(s["dialogs"]["alert"]["visible"].get<bool>()) << "the notice stands over the completed level";
  EXPECT_EQ(s["dialogs"]["alert"]["text"], Common::SAVE_FAILED);
  EXPECT_EQ(s["prefs"][Common::KEY_CURR_LEVEL], 1);
  EXPECT_EQ(s["prefs"][Common::KEY_TOTAL_COIN], 45);
  EXPECT_EQ(ReadFile(store), lastSaved) << "the old file is whole";
  EXPECT_EQ(Others(), 0u) << "no half-written temporary file stays";
  EXPECT_GT(files.bytesWritten, 0u);

  Run("tap alert.close");
  EXPECT_FALSE(Alert()["visible"].get<bool>());
  EXPECT_TRUE(sim->State()["dialogs"]["success"]["visible"].get<bool>()) << "closing the notice leaves the dialog under it";
  Run("pref SUGGESTIONS 0");
  EXPECT_FALSE(Alert()["visible"].get<bool>()) << "a spell of failures is told once";

  files.Heal();
  Run("tap success.next\ntap hud.hint");
  for (const auto& [key, value] : std::map<std::string, int>{{Common::KEY_CURR_LEVEL, 1}, {Common::KEY_TOTAL_COIN, 45}})
    EXPECT_NE(ReadFile(store).find(key + "=" + std::to_string(value) + "\n"), std::string::npos) << key;
  EXPECT_EQ(sim->State()["level_title"], "LEVEL 2");

  // Saves landed again: the next failure is a new spell, told again.
  files.failTempWith = EROFS;
  Run("tap suggestion.close\npref SUGGESTIONS 1");
  EXPECT_TRUE(Alert()["visible"].get<bool>());
  EXPECT_EQ(Alert()["text"], Common::SAVE_FAILED);
}

// The failure comes with a message of the board (a save of its type): the message shows first and
// closes as it always does, then the notice, which leaves the board as it was.
TEST_F(StoreFaultsTest, TheNoticeWaitsForTheMessageThatCameWithIt) {
  Open("game");
  files.failRenameWith = EIO;
  Run("tap number 1456");
  EXPECT_EQ(Alert()["text"], Common::HL_FIRST);
  Run("tap alert.close");
  EXPECT_TRUE(Alert()["visible"].get<bool>());
  EXPECT_EQ(Alert()["text"], Common::SAVE_FAILED);
  EXPECT_TRUE(sim->State()["touch_allowed"].get<bool>()) << "the message closed as a plain one";
  Run("tap alert.close");
  EXPECT_FALSE(Alert()["visible"].get<bool>());
  Run("tap cell 0 0");
  EXPECT_NE(sim->State()["selected_idx"], -1) << "the board takes taps again";
}

// The title scene has no message dialog: what fails there is told when the game scene starts.
TEST_F(StoreFaultsTest, AFailureOnTheTitleIsToldWhenTheGameSceneStarts) {
  Open("title");
  files.failTempWith = EACCES;
  Run("pref TOTAL_COIN 7");
  Run("tap title.play");
  EXPECT_TRUE(Alert()["visible"].get<bool>());
  EXPECT_EQ(Alert()["text"], Common::SAVE_FAILED);
  EXPECT_EQ(sim->State()["prefs"][Common::KEY_TOTAL_COIN], 7);
  Run("tap alert.close");
  EXPECT_FALSE(Alert()["visible"].get<bool>());
}

// A store that will not save (something else at its path, or another copy of the game on it) says
// so once, when the game scene starts, and the game plays on in memory without a failure notice.
TEST_F(StoreFaultsTest, AStoreThatDoesNotSaveSaysSoOnceAndTheGamePlaysOn) {
  struct Case {
    const char* what;
    std::function<std::unique_ptr<platform::FilePrefs>(const fs::path&)> place;
    const char* notice;
  };
  const Case cases[] = {
      {"a folder at the store's path",
       [](const fs::path& p) {
         fs::create_directories(p);
         return nullptr;
       },
       Common::STORE_REFUSED},
      {"another copy of the game on the store",
       [](const fs::path& p) { return std::make_unique<platform::FilePrefs>(p.string(), nullptr); }, Common::STORE_IN_USE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    sim.reset();
    fs::remove_all(store);
    auto other = c.place(store);
    Open("title");
    Run("pref HOWTO_SEEN 1\ntap title.play");
    EXPECT_EQ(Alert()["text"], c.notice);
    Run("tap alert.close\ntap number 1456");
    EXPECT_EQ(Alert()["text"], Common::HL_FIRST) << "no failure notice follows";
    Run("tap alert.close");
    EXPECT_FALSE(Alert()["visible"].get<bool>());
    EXPECT_EQ(sim->State()["prefs"][Common::KEY_ALERT_TYPE], 0);
  }
}

}  // namespace
