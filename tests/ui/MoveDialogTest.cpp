// Settings' "move progress": the store leaves as a short code or as the store file's own text and
// comes back whole in another copy of the game, once the player has seen what it replaces and said
// yes; whatever cannot be imported is refused with a notice and changes nothing.
#include <map>

#include "GameHarness.h"
#include "TestFiles.h"
#include "data/StoreText.h"
#include "platform/FilePrefs.h"
#include "ui/MoveDialog.h"

using nlohmann::json;

namespace {

using support::ReadFile;

using digitfit::MoveProgress;
namespace StoreText = digitfit::StoreText;

// A line of the protocol that pastes a text: its line ends as \n.
std::string PasteLine(const std::string& text) {
  std::string line = "paste ";
  for (char c : text) line += c == '\n' ? std::string("\\n") : std::string(1, c);
  return line;
}

// Each number with what its slot holds.
std::map<std::string, std::string> Placed(const json& state) {
  std::map<std::string, std::string> placed;
  for (const auto& entry : state["numbers"]) placed[entry["digits"]] = entry["filled"];
  return placed;
}

// Progress made on the fixture level: two numbers placed, a hint bought, the sound off.
const char* kPlayed = "pref TOTAL_COIN 175\ntap cell 0 0\ntap number 1456\ntap cell 0 2\ntap number 3789\n"
                      "tap hud.hint\ntap suggestion.ok\nwait 2.6\ntap hud.settings\ntap settings.sound";

TEST(MoveProgress, TheStoreLeavesAsACodeOrItsFileAndComesBackWhole) {
  StoreFile from;
  std::string code;
  std::string file;
  json before;
  {
    GameHarness g(1, "game", from.path);
    g.Run(kPlayed);
    g.Run("tap settings.move");
    json s = g.State();
    EXPECT_TRUE(s["dialogs"]["move"]["visible"].get<bool>());
    EXPECT_FALSE(s["dialogs"]["settings"]["visible"].get<bool>());
    code = s["dialogs"]["move"]["text"];
    g.Run("tap move.copy");
    EXPECT_EQ(g.State()["dialogs"]["alert"]["text"], MoveProgress::kCopied);
    ASSERT_EQ(g.session->transfer().copied(), std::vector<std::string>{code});
    g.Run("tap alert.close\ntap move.export");
    EXPECT_EQ(g.State()["dialogs"]["alert"]["text"], std::string(MoveProgress::kSavedTo) + MoveProgress::kFileName);
    file = g.session->transfer().saved().at(MoveProgress::kFileName);
    EXPECT_EQ(file, ReadFile(from.path)) << "the file saved is the store file's own text";
    before = g.State();
  }
  EXPECT_LE(code.size(), 96u) << "a short code, even with a board in play: " << code;
  for (const std::string& moved : {code, file}) {
    SCOPED_TRACE(moved);
    StoreFile to;
    GameHarness g(1, "game", to.path);
    g.Run("tap hud.settings\ntap settings.move\n" + PasteLine(moved));
    EXPECT_EQ(g.State()["dialogs"]["move"]["field"], MoveProgress::FieldText(moved));
    g.Run("tap move.import");
    json s = g.State();
    EXPECT_FALSE(s["dialogs"]["move"]["visible"].get<bool>());
    EXPECT_EQ(s["dialogs"]["confirm"]["text"], "REPLACE LEVEL 1 AND 0 COINS WITH LEVEL 1 AND 125 COINS?");
    EXPECT_EQ(s["prefs"]["TOTAL_COIN"], 0) << "nothing changes before the player says yes";
    g.Run("tap confirm.ok");
    s = g.State();
    EXPECT_EQ(s["dialogs"]["alert"]["text"], MoveProgress::kImported);
    EXPECT_EQ(ReadFile(to.path), file) << "the store is the one that left";
    EXPECT_EQ(s["prefs"], before["prefs"]);
    EXPECT_EQ(s["sound"], false);
    EXPECT_EQ(s["board"], before["board"]);
    EXPECT_EQ(Placed(s), Placed(before)) << "the numbers in their slots, whatever the panel's shuffle";
  }
}

TEST(MoveProgress, WhatCannotBeImportedIsRefusedAndNothingChanges) {
  const std::string good = StoreText::MoveCode({{"CURRENT_LEVEL", 2}, {"TOTAL_COIN", 900}});
  std::string damaged = good;
  damaged[damaged.size() - 2] = damaged[damaged.size() - 2] == '0' ? '1' : '0';
  struct Case {
    const char* what;
    std::string pasted;  // empty: nothing pasted
    const char* notice;
  } cases[] = {
      {"nothing pasted", "", MoveProgress::kNothingPasted},
      {"a damaged code", damaged, MoveProgress::kDamaged},
      {"a code cut short", good.substr(0, good.size() - 4), MoveProgress::kDamaged},
      {"a store with a bad line", "# digitfit preferences\nTOTAL_COIN=lots\n", MoveProgress::kDamaged},
      {"a letter", "see you on level 3", MoveProgress::kNotAStore},
      {"a code of a newer version", "DF2-" + good.substr(4), MoveProgress::kNewer},
      {"a store of a newer version", "# digitfit preferences version 2\nTOTAL_COIN=900\n", MoveProgress::kNewer},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    StoreFile store;
    GameHarness g(1, "game", store.path);
    g.Run("tap cell 0 0\ntap number 1456\ntap hud.settings\ntap settings.move");
    if (!c.pasted.empty()) g.Run(PasteLine(c.pasted));
    const std::string stored = ReadFile(store.path);
    const json before = g.State();
    g.Run("tap move.import");
    json s = g.State();
    EXPECT_EQ(s["dialogs"]["alert"]["text"], c.notice);
    EXPECT_FALSE(s["dialogs"]["confirm"]["visible"].get<bool>());
    g.Run("tap alert.close");
    s = g.State();
    EXPECT_TRUE(s["dialogs"]["move"]["visible"].get<bool>()) << "the player can try again";
    EXPECT_EQ(ReadFile(store.path), stored);
    for (const char* field : {"prefs", "board", "numbers"}) EXPECT_EQ(s[field], before[field]) << field;
  }
}

// Saying no, or closing, goes back the way the player came; the back key too.
TEST(MoveProgress, NoAndCloseGoBackTheWayThePlayerCame) {
  GameHarness g;
  g.Run("tap hud.settings\ntap settings.move\n" + PasteLine(StoreText::MoveCode({{"TOTAL_COIN", 900}})) +
        "\ntap move.import\ntap confirm.close");
  json s = g.State();
  EXPECT_TRUE(s["dialogs"]["move"]["visible"].get<bool>());
  EXPECT_EQ(s["prefs"]["TOTAL_COIN"], 0);
  g.Run("back");
  s = g.State();
  EXPECT_FALSE(s["dialogs"]["move"]["visible"].get<bool>());
  EXPECT_TRUE(s["dialogs"]["settings"]["visible"].get<bool>());
  EXPECT_FALSE(s["touch_allowed"].get<bool>()) << "the Settings dialog still holds the board";
  g.Run("tap settings.move\ntap move.close\ntap settings.close");
  EXPECT_TRUE(g.State()["touch_allowed"].get<bool>());
  EXPECT_NE(g.Refused("paste DF1-0000"), "") << "a paste needs the move dialog on screen";
}

// A copy of the game that saves nothing (another copy holds the store) takes nothing in.
TEST(MoveProgress, ACopyThatDoesNotSaveImportsNothing) {
  StoreFile store;
  platform::FilePrefs holder(store.path, nullptr);
  GameHarness g(1, "game", store.path);
  g.Run("tap alert.close\ntap hud.settings\ntap settings.move\n" + PasteLine(StoreText::MoveCode({{"TOTAL_COIN", 900}})) +
        "\ntap move.import");
  EXPECT_EQ(g.State()["dialogs"]["alert"]["text"], MoveProgress::kNotSaving);
  EXPECT_EQ(g.State()["prefs"]["TOTAL_COIN"], 0);
}

}  // namespace
