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
#include "apps/shared/session/GameSession.h"
#include "apps/sim/SimSession.h"
#include "board/GameScene.h"
#include "engine/MemoryServices.h"
#include "scenes/Scenes.h"
#include "ui/Dialogs.h"
#include "ui/GameFace.h"
#include "FaultyFileOps.h"
#include "platform/DirResources.h"
#include "platform/FilePrefs.h"
#include "TestFiles.h"

namespace {

using support::ReadFile;

namespace fs = std::filesystem;
using nlohmann::json;
namespace Common = digitfit::Common;

// The game on the fixture levels, started on the board, on a store the test made; its engine's
// scope is entered for the game's life.
struct GameOnStore {
  explicit GameOnStore(engine::IPrefs& prefs) : session(With(prefs)), scope(session.engine()) {
    session.Start(digitfit::kGameScene);
  }
  // The message dialog's text, empty while it is hidden.
  std::string Notice() {
    engine::Object* alert = digitfit::GameFace::Inst.Get()->canvasAlert;
    return alert->activeSelf() ? alert->GetComponent<digitfit::Alert>()->txtAlert->text() : "";
  }
  engine::Services With(engine::IPrefs& prefs) {
    engine::Services with = services.services();
    with.prefs = &prefs;
    with.resources = &levels;
    return with;
  }
  engine::MemoryServiceSet services;
  platform::DirResources levels{std::string(DIGITFIT_TEST_FIXTURES) + "/levels"};
  digitfit::session::GameSession session;
  engine::Engine::Scope scope;
};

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
  // What the slot of the number holds.
  std::string Filled(const std::string& digits) {
    const json state = sim->State();
    for (const auto& entry : state["numbers"])
      if (entry["digits"] == digits) return entry["filled"];
    return "no such number";
  }
  // Files in the folder other than the store and its lock: a temporary file left behind shows here.
  size_t Others() {
    size_t n = 0;
    for (const auto& entry : fs::directory_iterator(dir)) n += entry.path() != store && entry.path().extension() != ".lock";
    return n;
  }

  fs::path dir;
  fs::path store;
  support::FaultyFileOps files;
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

// A failure while a message of the board is on screen waits behind it: the message closes as it
// always does (a rejected placement is taken back), and only then does the notice show.
TEST_F(StoreFaultsTest, ANoticePostedWhileAMessageIsShownWaitsBehindIt) {
  Open("game");
  // 558 in K makes G spell 205, which is no number of the level.
  Run("tap cell 1 0\ntap number 407\ntap cell 2 0\ntap number 558");
  ASSERT_EQ(Alert()["text"], Common::WRONG_COMBINATION);
  files.failRenameWith = EIO;
  Run("pref SOUND_OFF 0");
  EXPECT_EQ(Alert()["text"], Common::WRONG_COMBINATION) << "the notice does not cover the message";
  Run("tap alert.close");
  EXPECT_EQ(Alert()["text"], Common::SAVE_FAILED);
  Run("wait 3.1");
  EXPECT_EQ(Filled("538"), "") << "the rejected placement was taken back";
  EXPECT_EQ(Filled("407"), "407");
  EXPECT_TRUE(sim->State()["touch_allowed"].get<bool>());
  Run("tap alert.close");
  EXPECT_FALSE(Alert()["visible"].get<bool>());
  Run("tap cell 9 0");
  EXPECT_NE(sim->State()["selected_idx"], -1) << "the board takes taps again";
}

// A reset saves and loads the scene again in one event: the notice of its failed save is shown by
// the new scene, not lost with the old one.
TEST_F(StoreFaultsTest, TheNoticeOfAFailedResetIsShownByTheNewScene) {
  Open("game");
  Run("tap cell 0 0\ntap number 1456\ntap hud.settings\ntap settings.reset");
  files.failTempWith = EROFS;
  Run("tap confirm.ok");
  EXPECT_EQ(Filled("1456"), "") << "the level started again";
  EXPECT_TRUE(Alert()["visible"].get<bool>());
  EXPECT_EQ(Alert()["text"], Common::SAVE_FAILED);
  Run("tap alert.close");
  EXPECT_FALSE(Alert()["visible"].get<bool>());
  // A notice on screen when its scene goes is shown again by the next one.
  Run("pref SOUND_OFF 1\nload GameScene");
  EXPECT_FALSE(Alert()["visible"].get<bool>()) << "a spell of failures is told once";
  files.Heal();
  Run("pref SOUND_OFF 0");
  files.failTempWith = EROFS;
  Run("pref SOUND_OFF 1\nload GameScene");
  EXPECT_EQ(Alert()["text"], Common::SAVE_FAILED);
}

// The game's own store, damaged, is set aside whole or loses its bad lines, and the player, who sees
// a lower level than before, is told once what happened and where the old file is kept.
TEST_F(StoreFaultsTest, ADamagedStoreOfTheGamesOwnIsToldOnceWithWhereTheOldFileIsKept) {
  const std::string header = "# digitfit preferences\n";
  struct Case {
    const char* what;
    std::string text;
    std::string notice;  // without where the old file is kept
    int level;           // the level then played, 0-based
  } cases[] = {
      {"no header", "CURRENT_LEVEL=41\nTOTAL_COIN=900\n", Common::STORE_SET_ASIDE, 0},
      {"over 1 MiB", header + "CURRENT_LEVEL=41\n" + std::string(platform::FilePrefs::kMaxBytes, '#'),
       Common::STORE_SET_ASIDE, 0},
      {"a NUL in a line", header + "TOTAL_COIN=900\nCURRENT_LEVEL=7" + std::string(1, '\0') + "\n",
       Common::STORE_LINES_DROPPED, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(store, std::ios::binary) << c.text;
    auto noticeAtStart = [&] {
      platform::FilePrefs prefs(store.string(), nullptr);
      GameOnStore game(prefs);
      EXPECT_EQ(digitfit::GameScene::Inst.Get()->GetCurrentLevel(), c.level);
      return game.Notice();
    };
    const std::string kept = (dir / "prefs.txt.damaged").string();
    EXPECT_EQ(noticeAtStart(), c.notice + Common::STORE_KEPT_AS + kept);
    EXPECT_EQ(ReadFile(kept), c.text) << "the old file is kept as it was";
    EXPECT_EQ(noticeAtStart(), "") << "told once: the next start finds a sound store";
  }
}

// A desktop with no folder to keep the store in plays on in memory and says so once.
TEST(StoreFaults, WithNoFolderForTheStoreTheGameSaysSoAndPlaysOn) {
  engine::MemoryPrefs nowhere(engine::PrefsAccess::NoFolder);
  GameOnStore game(nowhere);
  EXPECT_EQ(game.Notice(), Common::STORE_NO_FOLDER);
  auto* alert = digitfit::GameFace::Inst.Get()->canvasAlert->GetComponent<digitfit::Alert>();
  game.session.engine().RunEvent([&] { alert->btnClose->Click(); });
  game.session.engine().RunEvent([&] { Common::SetInt(Common::KEY_TOTAL_COIN, 5); });
  EXPECT_EQ(game.Notice(), "") << "no failure notice follows";
  EXPECT_EQ(Common::GetInt(Common::KEY_TOTAL_COIN), 5);
}

// A lock file removed under the game lets another copy take the store: this copy finds out at its
// next save, saves nothing from then on, and tells the player which copy keeps the progress.
TEST_F(StoreFaultsTest, ALockLostToAnotherCopyIsToldAtTheNextSave) {
  Open("game");
  Run("tap number 1456\ntap alert.close");
  fs::remove(store.string() + ".lock");
  platform::FilePrefs other(store.string(), nullptr);
  ASSERT_EQ(other.access(), engine::PrefsAccess::Saving);
  const std::string stored = ReadFile(store);
  Run("tap cell 0 0");
  EXPECT_EQ(Alert()["text"], Common::STORE_IN_USE);
  Run("tap alert.close\ntap number 1456");
  EXPECT_EQ(Filled("1456"), "1456") << "the game plays on";
  EXPECT_FALSE(Alert()["visible"].get<bool>()) << "told once";
  EXPECT_EQ(ReadFile(store), stored) << "nothing written over the other copy's store";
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
