// The board kept in the store: a game closed mid-level comes back as it was, a finished or reset
// level is dropped, and a saved board that does not fit the level is set aside for a fresh start.
#include <set>

#include "GameHarness.h"

using nlohmann::json;

namespace {

bool HasSavedBoard(GameHarness& g) { return g.session->engine().prefs().HasKey("BOARD_LEVEL"); }

// What a restart must bring back: the board cell by cell, the panel widget by widget, the slots'
// numbers and the selection.
json Kept(GameHarness& g) {
  json s = g.State();
  json filled = json::array();
  for (const auto& n : s["numbers"]) filled.push_back(n["filled"]);
  return {{"board", s["board"]}, {"panel", s["panel"]}, {"filled", filled}, {"selected", s["selected_idx"]},
          {"scroll", s["scroll"]}, {"coins", s["hud_coins"]}};
}

std::multiset<std::string> PanelWidgets(const json& panel) {
  std::multiset<std::string> out;
  for (const auto& row : panel)
    for (const auto& w : row) out.insert(w.dump());
  return out;
}

const char* kColumns = "tap cell 0 0\ntap number 1456\ntap cell 0 2\ntap number 3789";

// Columns, G with the crossings it completes, 558 in N's slot (wrong, but it fits), a hint, and
// D selected: every kind of digit and colour the board can show at rest.
const std::string kMidLevel = std::string(kColumns) +
                              "\ntap cell 0 1\ntap number 203\nwait 3.1"
                              "\ntap cell 9 0\ntap number 558"
                              "\npref TOTAL_COIN 100\ntap hud.hint\ntap suggestion.ok\nwait 2.6"
                              "\ntap cell 3 3\nwait 2";

TEST(SavedBoard, AQuitAndRestartMidLevelBringBackTheBoardPanelAndColours) {
  StoreFile store;
  json before;
  {
    GameHarness g(1, "game", store.path);
    g.Run(kMidLevel);
    before = Kept(g);
    ASSERT_EQ(g.Cell(3, 3)["bg"], Rgba(0, 255, 0)) << "D is selected";
  }
  {
    GameHarness g(1, "game", store.path);
    EXPECT_EQ(Kept(g), before);
    int hinted = 0;
    const json s = g.State();
    for (const auto& row : s["board"]["cells"])
      for (const auto& c : row) hinted += c["state"] == digitfit::EXPOSED_BY_HINT;
    EXPECT_EQ(hinted, 1);
  }
  // Another session shuffles the panel otherwise: the same widgets, struck and lit, elsewhere.
  GameHarness other(7, "title", store.path);
  other.Run("tap title.play");
  json s = other.State();
  EXPECT_EQ(s["board"], before["board"]);
  EXPECT_EQ(PanelWidgets(s["panel"]), PanelWidgets(before["panel"]));
}

// A game closed while a rejected number waits for its undo, or while a scan's wrong slots wait for
// their clearing, comes back as the undo or the clearing leaves the board, paid once.
TEST(SavedBoard, AQuitBeforeAnUndoOrAClearingKeepsTheBoardAsTheyLeaveIt) {
  struct Case {
    const char* what;
    std::string play;
    const char* settle;
  } cases[] = {
      {"a rejected number", std::string(kColumns) + "\ntap cell 1 1\ntap number 407\ntap cell 2 1\ntap number 558",
       "tap alert.close\nwait 3.1"},
      {"a scan's wrong slot", std::string(kColumns) + "\ntap cell 9 0\ntap number 558\npref TOTAL_COIN 100\ntap hud.scan\ntap suggestion.ok",
       "tap alert.close\nwait 1.1"},
  };
  for (const auto& c : cases) {
    StoreFile store;
    json settled;
    {
      GameHarness reference;
      reference.Run(c.play + "\n" + c.settle + "\nwait 2");
      settled = Kept(reference);
    }
    {
      GameHarness g(1, "game", store.path);
      g.Run(c.play);
      ASSERT_TRUE(g.State()["dialogs"]["alert"]["visible"]) << c.what;
    }
    GameHarness g(1, "game", store.path);
    EXPECT_EQ(Kept(g), settled) << c.what;
    EXPECT_FALSE(g.State()["dialogs"]["alert"]["visible"]) << c.what;
  }
}

// What one step changes reaches the store in one save: the board with the coins, the message's type,
// the next level.
TEST(SavedBoard, EachStepIsStoredInOneSave) {
  const size_t last = kSolveFixture.rfind('\n');
  const std::string rejectedSetup = std::string(kColumns) + "\ntap cell 1 1\ntap number 407\ntap cell 2 1";
  const std::string scanSetup = std::string(kColumns) + "\ntap cell 9 0\ntap number 558\npref TOTAL_COIN 100\ntap hud.scan";
  struct Case {
    const char* what;
    std::string setup;
    std::string step;
  } cases[] = {
      {"a selection", "", "tap cell 0 0"},
      {"a placement", "tap cell 0 0", "tap number 1456"},
      {"a rejected placement", rejectedSetup, "tap number 558"},
      {"a hint", "pref TOTAL_COIN 100\ntap hud.hint", "tap suggestion.ok"},
      {"a scan", scanSetup, "tap suggestion.ok"},
      {"a completion", kSolveFixture.substr(0, last), kSolveFixture.substr(last + 1)},
  };
  for (const auto& c : cases) {
    GameHarness g;
    g.Run(c.setup);
    auto* prefs = dynamic_cast<engine::MemoryPrefs*>(&g.session->engine().prefs());
    ASSERT_NE(prefs, nullptr);
    const int saves = prefs->saves();
    const auto values = prefs->values();
    g.Run(c.step);
    EXPECT_EQ(prefs->saves(), saves + 1) << c.what;
    EXPECT_NE(prefs->values(), values) << c.what;
  }
}

TEST(SavedBoard, ACompletionOrAResetDropsIt) {
  GameHarness g;
  const size_t last = kSolveFixture.rfind('\n');
  g.Run(kSolveFixture.substr(0, last));
  EXPECT_TRUE(HasSavedBoard(g));
  g.Run(kSolveFixture.substr(last + 1));
  EXPECT_FALSE(HasSavedBoard(g)) << "dropped with the completion, before its dialog";
  g.Run("wait 2\ntap success.next");
  EXPECT_EQ(g.State()["level_title"], "LEVEL 2");

  GameHarness r;
  r.Run(std::string(kColumns) + "\ntap hud.settings\ntap settings.reset\ntap confirm.close");
  EXPECT_TRUE(HasSavedBoard(r)) << "closing the question keeps the board";
  r.Run("tap settings.reset\ntap confirm.ok");
  EXPECT_FALSE(HasSavedBoard(r));
  EXPECT_EQ(r.Entry("1456").filledStr, "");
  r.Run("load GameScene");
  EXPECT_EQ(r.Entry("1456").filledStr, "") << "the reset level stays fresh";
}

// Mangled values, another level or a changed level text: the board is ignored with a log line,
// dropped from the store, and the level starts afresh. The fixture's lines, from 0: 1234 (given),
// 1456, 3789, 203, 407, 538, 6092, 2468, 812, 518, 201, 558.
TEST(SavedBoard, ASavedBoardThatDoesNotFitStartsTheLevelAfresh) {
  struct Case {
    const char* pref;
    const char* why;
  } cases[] = {
      {"BOARD_CHECK 12345", "the level's text has changed since it was saved"},
      {"BOARD_LEVEL 1", "it belongs to level 2"},
      {"BOARD_SLOTS 11", "it counts 11 numbers, the level 12"},
      {"BOARD_SLOT_1 99", "the slot of line 1 holds 99, no number that can be placed"},
      {"BOARD_SLOT_1 -1", "the slot of line 1 holds -1, no number that can be placed"},
      {"BOARD_SLOT_1 0", "the slot of line 1 holds 0, no number that can be placed"},
      {"BOARD_SLOT_0 1", "the slot of line 0 cannot take a number"},
      {"BOARD_SLOT_1 3", "the slot of line 1 holds a number of another length"},
      {"BOARD_SLOT_2 1", "the number of line 1 is placed twice"},
      {"BOARD_SLOT_6 7", "the slot of line 6 disagrees with a crossing"},
      {"BOARD_HINTS 3", "hint 1 names no cell that a hint can reveal"},
      {"BOARD_HINTS -1", "its count of hints is -1"},
      {"BOARD_HINT_0 1", "hint 0 names no cell that a hint can reveal"},       // (0, 0): shown from the start
      {"BOARD_HINT_0 5051", "hint 0 names no cell that a hint can reveal"},    // (5, 5): blank
      {"BOARD_HINT_0 99999999", "hint 0 names no cell that a hint can reveal"},
      {"BOARD_HINT_0 1009", "hint 0 disagrees with its slot"},                 // (1, 0) holds B's 4
      {"BOARD_SELECTED 0", "its selected slot is 0"},
      {"BOARD_SELECTED 12", "its selected slot is 12"},
  };
  for (const auto& c : cases) {
    GameHarness g;
    g.Run(std::string(kColumns) + "\npref TOTAL_COIN 50\ntap hud.hint\ntap suggestion.ok\nwait 2.6");
    ASSERT_TRUE(HasSavedBoard(g));
    g.Run(std::string("pref ") + c.pref + "\nlog\nload GameScene");
    EXPECT_EQ(g.TakeLog(), std::vector<std::string>{std::string("The saved board of level 1 is not used: ") + c.why +
                                                    ". The level starts afresh."})
        << c.pref;
    EXPECT_FALSE(HasSavedBoard(g)) << c.pref;
    const json s = g.State();
    for (const auto& n : s["numbers"]) EXPECT_EQ(n["filled"] != "", n["given"].get<bool>()) << c.pref;
    EXPECT_EQ(s["selected_idx"], -1) << c.pref;
  }

  // Moving to another level drops the board of the one left.
  GameHarness moved;
  moved.Run(std::string(kColumns) + "\npref CURRENT_LEVEL 1\nlog\nload GameScene");
  EXPECT_EQ(moved.TakeLog(), std::vector<std::string>{"The saved board of level 2 is not used: it belongs to level 1. "
                                                      "The level starts afresh."});
  EXPECT_FALSE(HasSavedBoard(moved));

  // A store saved on one level text, read with another one in its place.
  StoreFile store;
  {
    GameHarness g(1, "game", store.path);
    g.Run(kColumns);
  }
  GameHarness changed(1, "title", store.path, DIGITFIT_TEST_FIXTURES "/two_numbers");
  changed.Run("tap title.play");
  EXPECT_EQ(changed.TakeLog(), std::vector<std::string>{"The saved board of level 1 is not used: the level's text has "
                                                        "changed since it was saved. The level starts afresh."});
  EXPECT_FALSE(HasSavedBoard(changed));
}

}  // namespace

namespace {

using digitfit::DecodedBoard;
using digitfit::LevelLine;
using digitfit::SavedProgress;

// A 3 x 3 level with a blank centre: 123 across the top (given), 147 and 369 down its sides, 789
// across the bottom, a line the game does not play and a one-digit one.
struct LittleLevel {
  digitfit::Grid grid{3, 3};
  std::vector<LevelLine> lines = {
      {{{0, 0}, {0, 1}, {0, 2}}, "123", 0, true},
      {{{0, 0}, {1, 0}, {2, 0}}, "147", 1, false},
      {{{0, 2}, {1, 2}, {2, 2}}, "369", 2, false},
      {{{2, 0}, {2, 1}, {2, 2}}, "789", 3, false},
      {{{1, 0}}, "4", -1, false},
      {{{2, 1}}, "8", 4, false},
  };
  LittleLevel() {
    const char* digits = "123" "4#6" "789";
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c) {
        const char d = digits[r * 3 + c];
        grid(r, c).digit = d == '#' ? -1 : d - '0';
        grid(r, c).state = r == 0 ? digitfit::EXPOSED_INITIALLY : digitfit::HIDDEN;
      }
  }
  DecodedBoard Decode(const std::map<std::string, int>& store) const {
    return digitfit::DecodeSavedBoard(
        [&store](const std::string& key) {
          auto at = store.find(key);
          return at == store.end() ? std::nullopt : std::optional<int>(at->second);
        },
        0, 77, grid, lines);
  }
};

// 147 in its slot, the 8 of the bottom row revealed by a hint, 369's slot selected.
const std::map<std::string, int> kFits = {{"BOARD_LEVEL", 0}, {"BOARD_CHECK", 77},  {"BOARD_SLOTS", 6},
                                          {"BOARD_SLOT_1", 1}, {"BOARD_HINTS", 1},   {"BOARD_HINT_0", 2018},
                                          {"BOARD_SELECTED", 2}};

TEST(SavedBoardDecode, ReadsWhatFitsAndSaysWhyTheRestDoesNot) {
  const LittleLevel level;
  struct Case {
    const char* what;
    std::map<std::string, int> changes;  // over kFits; -9999 removes the key
    const char* unfit;                   // "" when it fits
  } cases[] = {
      {"the board as saved", {}, ""},
      {"nothing selected", {{"BOARD_SELECTED", -1}}, ""},
      {"a crossing that agrees", {{"BOARD_SLOT_3", 3}}, ""},
      {"a hint under a slot that shows its digit", {{"BOARD_HINT_0", 2007}}, ""},
      {"no level named", {{"BOARD_LEVEL", -9999}}, "it names no level"},
      {"another level", {{"BOARD_LEVEL", 4}}, "it belongs to level 5"},
      {"another level text", {{"BOARD_CHECK", 78}}, "the level's text has changed since it was saved"},
      {"another count of numbers", {{"BOARD_SLOTS", 5}}, "it counts 5 numbers, the level 6"},
      {"the given number's slot", {{"BOARD_SLOT_0", 1}}, "the slot of line 0 cannot take a number"},
      {"a slot the game does not play", {{"BOARD_SLOT_4", 1}}, "the slot of line 4 cannot take a number"},
      {"the given number", {{"BOARD_SLOT_2", 0}}, "the slot of line 2 holds 0, no number that can be placed"},
      {"a number the game does not play", {{"BOARD_SLOT_2", 4}}, "the slot of line 2 holds 4, no number that can be placed"},
      {"no such number", {{"BOARD_SLOT_2", 6}}, "the slot of line 2 holds 6, no number that can be placed"},
      {"another length", {{"BOARD_SLOT_2", 5}}, "the slot of line 2 holds a number of another length"},
      {"a number twice", {{"BOARD_SLOT_2", 1}}, "the number of line 1 is placed twice"},
      {"a crossing that disagrees", {{"BOARD_SLOT_1", 2}}, "the slot of line 1 disagrees with a crossing"},
      {"a negative count of hints", {{"BOARD_HINTS", -1}}, "its count of hints is -1"},
      {"more hints than cells", {{"BOARD_HINTS", 10}}, "its count of hints is 10"},
      {"a missing hint", {{"BOARD_HINTS", 2}}, "hint 1 names no cell that a hint can reveal"},
      {"a hint on the blank cell", {{"BOARD_HINT_0", 1010}}, "hint 0 names no cell that a hint can reveal"},
      {"a hint on a given cell", {{"BOARD_HINT_0", 12}}, "hint 0 names no cell that a hint can reveal"},
      {"a hint outside", {{"BOARD_HINT_0", 3008}}, "hint 0 names no cell that a hint can reveal"},
      {"a hint that disagrees with its slot", {{"BOARD_HINT_0", 2005}}, "hint 0 disagrees with its slot"},
      {"no selection stored", {{"BOARD_SELECTED", -9999}}, "its selected slot is -2"},
      {"the given slot selected", {{"BOARD_SELECTED", 0}}, "its selected slot is 0"},
  };
  for (const Case& c : cases) {
    std::map<std::string, int> store = kFits;
    for (const auto& [key, value] : c.changes) {
      if (value == -9999)
        store.erase(key);
      else
        store[key] = value;
    }
    const DecodedBoard decoded = level.Decode(store);
    EXPECT_TRUE(decoded.saved) << c.what;
    EXPECT_EQ(decoded.unfit, c.unfit) << c.what;
  }

  const DecodedBoard board = level.Decode(kFits);
  ASSERT_TRUE(board.Fits());
  EXPECT_EQ(board.progress, (SavedProgress{{{1, 1}}, {{2, 1, 8}}, 2}));
  EXPECT_FALSE(level.Decode({}).saved) << "an empty store holds no board";
  EXPECT_FALSE(level.Decode({{"TOTAL_COIN", 5}, {"BOARD_HINTS", 1}}).saved) << "a board is named by its level, check or count";
}

}  // namespace
