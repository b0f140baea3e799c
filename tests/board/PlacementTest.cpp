/*
 * Follows a tapped number through the game: it is refused, or written into the selected slot,
 * after which the crossings it completes are judged. A completed crossing that spells an unplaced
 * number is placed and flashes, while one that spells a placed number or none is rejected in red.
 * Most tests script taps on a fresh GameHarness and read both the JSON state and the scene's
 * entries. Entry looks a slot up by its own number, and filledStr is the number that sits in it,
 * which may be another.
 */
#include "GameHarness.h"

namespace Common = digitfit::Common;
using digitfit::Existence;
using nlohmann::json;

namespace {

const json kOrange = Rgba(255, 157, 0);
const json kRed = Rgba(255, 0, 0);

// B and C placed: rows 1 and 2 then miss only their middle cell.
const char* kColumns = "tap cell 0 0\ntap number 1456\ntap cell 0 2\ntap number 3789";

TEST(Placement, RefusalsRaiseTheirMessageAndChangeNothingElse) {
  // The leading figures of the names follow the order of the checks: a used number is reported
  // even when no slot is selected. In case 4 the given 1234 holds a 3 at (0, 2), so 2468 cannot
  // start there.
  struct Case {
    const char* name;
    const char* script;
    const char* message;  // nullptr: nothing at all
  } cases[] = {
      {"1: a used number, even with no selection", "tap number 1234", Common::FILLED_ALREADY},
      {"2: no slot selected", "tap number 407", Common::HL_FIRST},
      {"3: another length", "tap cell 1 1\ntap number 1456", nullptr},
      {"4: against a held digit", "tap cell 0 2\ntap number 2468", Common::NOT_FIT},
      {"1: the given number with a slot selected", "tap cell 0 0\ntap number 1234", Common::FILLED_ALREADY},
  };
  for (const auto& c : cases) {
    GameHarness g;
    g.Run(c.script);
    json s = g.State();
    EXPECT_EQ(s["dialogs"]["alert"]["visible"], c.message != nullptr) << c.name;
    EXPECT_EQ(s["touch_allowed"], c.message == nullptr) << c.name;
    if (c.message) {
      EXPECT_EQ(s["dialogs"]["alert"]["text"], c.message) << c.name;
      EXPECT_EQ(s["prefs"]["ALERT_TYPE"], 0) << c.name;
    }
    // Entries with isFilled set hold their number from the start, as the given 1234 does; the
    // others must still be empty after a refusal.
    for (const auto& e : g.Scene().numberLst)
      if (!e.isFilled) {
        EXPECT_EQ(e.filledStr, "") << c.name;
      }
    if (c.message) {
      g.Run("tap alert.close");
      EXPECT_TRUE(g.State()["touch_allowed"]) << c.name << ": closing a plain message opens the gate";
    }
  }
}

TEST(Placement, AFittingNumberIsWrittenAndItsWidgetStruck) {
  GameHarness g;
  g.Run("tap cell 0 0\ntap number 1456");
  EXPECT_EQ(g.Entry("1456").filledStr, "1456");
  EXPECT_EQ(g.Cell(3, 0)["label"], "6");
  EXPECT_EQ(g.Cell(3, 0)["state"], digitfit::EXPOSED_BY_PLAYER);
  EXPECT_EQ(g.Cell(0, 0)["state"], digitfit::EXPOSED_INITIALLY) << "a shown cell keeps its state";
  EXPECT_EQ(g.Cell(3, 0)["bg"], Rgba(0, 255, 0)) << "placing leaves the highlight";
  EXPECT_TRUE(g.State()["touch_allowed"]);
  bool struck = false;
  for (auto& row : g.Panel())
    for (auto& w : row)
      if (w["text"] == "1456") struck = w["mark"].get<bool>() && w["chosen"].get<bool>();
  // The flag stays false when the panel has no widget for 1456, so a missing widget fails the test
  // too.
  EXPECT_TRUE(struck);
}

TEST(Placement, ANewNumberReplacesTheOldOneWhoseWidgetReturnsHighlighted) {
  GameHarness g;
  // The slot stays selected after the first placement, so the second number goes to the same
  // cells. No crossing holds the 1 of 518, which leaves it free to become the 5 of 558.
  g.Run("tap cell 9 1\ntap number 518\ntap number 558");
  EXPECT_EQ(g.Entry("518").filledStr, "558");
  EXPECT_EQ(g.Cell(9, 1)["label"], "5");
  for (auto& row : g.Panel())
    for (auto& w : row)
      if (w["text"] == "518") {
        EXPECT_FALSE(w["chosen"]);
        EXPECT_FALSE(w["mark"]);
        EXPECT_EQ(w["bg"], Rgba(255, 255, 255)) << "the highlighted slot has its length";
        EXPECT_EQ(w["fg"], Rgba(0, 0, 0));
      }
}

TEST(Placement, ACompletedCrossingThatSpellsAnUnplacedNumberIsPlacedAndFlashes) {
  GameHarness g;
  // The two columns leave row 1 as 4-7 and row 2 as 5-8, so 407 fits the first, and 518, 538 and
  // 558 all fit the second. The middle column starts with the 2 of 1234, and the choice for row 2
  // decides what it spells.
  g.Run(kColumns);
  g.Run("tap cell 1 1\ntap number 407");
  EXPECT_EQ(g.Entry("203").filledStr, "") << "a crossing with an empty cell is not judged";
  // The 3 of 538 completes the middle column as 2, 0, 3, which is the unplaced 203.
  g.Run("tap cell 2 1\ntap number 538");
  json s = g.State();
  EXPECT_EQ(g.Entry("203").filledStr, "203");
  EXPECT_FALSE(s["touch_allowed"]);
  EXPECT_EQ(g.Cell(0, 1)["bg"], kOrange);
  EXPECT_EQ(g.Cell(1, 1)["bg"], kOrange);
  // Nothing was rejected, so no crossing is recorded here, unlike after a rejection.
  EXPECT_EQ(s["last_filled_idx"], -1);
  EXPECT_FALSE(s["dialogs"]["alert"]["visible"]);
  g.Run("tap number 518");
  EXPECT_EQ(g.Entry("538").filledStr, "538") << "number taps wait for the flash";
  // The flash lasts 3 s, and the gate is checked on both sides of its end.
  g.Run("wait 2.9");
  EXPECT_FALSE(g.State()["touch_allowed"]);
  g.Run("wait 0.1");
  EXPECT_TRUE(g.State()["touch_allowed"]);
  EXPECT_EQ(g.Cell(0, 1)["bg"], Rgba(255, 255, 255));
  EXPECT_EQ(g.Cell(2, 1)["bg"], Rgba(0, 255, 0)) << "the flash gives back the colours it found";
}

TEST(Placement, ACrossingSpellingAnotherUnplacedNumberTakesThatNumber) {
  GameHarness g;
  g.Run(kColumns);
  // With 518 in row 2 the column reads 2, 0, 1. That is the number of another slot, still
  // unplaced, so it is accepted here.
  g.Run("tap cell 1 1\ntap number 407\ntap cell 2 1\ntap number 518");
  EXPECT_EQ(g.Entry("203").filledStr, "201") << "a slot can hold a number other than its own";
  for (auto& row : g.Panel())
    for (auto& w : row)
      if (w["text"] == "201") {
        EXPECT_TRUE(w["mark"]);
      }
}

TEST(Placement, ACrossingSpellingNoNumberIsRejectedInRed) {
  GameHarness g;
  g.Run(kColumns);
  // 558 makes the column read 2, 0, 5, and no slot of the level has the number 205.
  g.Run("tap cell 1 1\ntap number 407\ntap cell 2 1\ntap number 558");
  json s = g.State();
  EXPECT_EQ(s["dialogs"]["alert"]["text"], Common::WRONG_COMBINATION);
  EXPECT_EQ(s["prefs"]["ALERT_TYPE"], 1);
  // The index names the rejected crossing, not the slot the player has just filled.
  EXPECT_EQ(s["last_filled_idx"], g.Idx("203"));
  EXPECT_EQ(g.Cell(0, 1)["bg"], kRed);
  EXPECT_EQ(g.Entry("538").filledStr, "558") << "the placement stays until the undo";
  EXPECT_EQ(g.Entry("203").filledStr, "");
  EXPECT_FALSE(s["touch_allowed"]);
}

TEST(Placement, ACrossingSpellingAPlacedNumberIsRejected) {
  GameHarness g;
  g.Run(kColumns);
  // 201 is placed in its own slot first, so when the column comes to read 201 the number exists
  // but is already used.
  g.Run("tap cell 9 6\ntap number 201\ntap cell 1 1\ntap number 407\ntap cell 2 1\ntap number 518");
  EXPECT_EQ(g.State()["dialogs"]["alert"]["text"], Common::WRONG_COMBINATION_STR_FILLED);
}

TEST(Placement, AFlashedCrossingStaysWhenALaterCrossingIsRejected) {
  GameHarness g;
  // 518 is placed; G then completes M (an unplaced 407) and K (518 again).
  g.Run("tap cell 9 1\ntap number 518");
  g.Run(kColumns);
  // Writing 201 down the column turns row 1 into 407 and row 2 into 518. The first is unplaced and
  // is kept; the second already sits in row 9, so only row 2 turns red.
  g.Run("tap cell 0 1\ntap number 201");
  json s = g.State();
  EXPECT_EQ(g.Entry("407").filledStr, "407");
  EXPECT_EQ(g.Cell(1, 0)["bg"], Rgba(255, 157, 0));
  EXPECT_EQ(g.Cell(2, 0)["bg"], kRed);
  EXPECT_EQ(s["last_filled_idx"], g.Idx("538"));
  EXPECT_EQ(s["dialogs"]["alert"]["text"], Common::WRONG_COMBINATION_STR_FILLED);
}

TEST(Placement, FindExistenceCountsANumberPlacedInAnotherNumbersSlot) {
  // The rule is called on a bare list because its three answers decide the fate of a completed
  // crossing: unfilled is placed, filled is rejected as used, and no existence is rejected as a
  // wrong combination.
  std::vector<digitfit::NumberEntry> list{{{{9, 5}, {9, 6}, {9, 7}}, digitfit::HOR, "201"},
                                          {{{0, 1}, {1, 1}, {2, 1}}, digitfit::VER, "203"}};
  EXPECT_EQ(digitfit::BoardRules::FindExistence(list, "201"), Existence::ExistentAndUnFilled);
  list[1].filledStr = "201";  // 201 sits in the slot of 203
  EXPECT_EQ(digitfit::BoardRules::FindExistence(list, "201"), Existence::ExistentButFilled);
  EXPECT_EQ(digitfit::BoardRules::FindExistence(list, "203"), Existence::ExistentButFilled)
      << "the first entry of 203 is placed";
  EXPECT_EQ(digitfit::BoardRules::FindExistence(list, "999"), Existence::NoExistence);
}

TEST(Placement, ABlankCellInASlotDoesNotBindAndIsNotReadPast) {
  GameHarness g;
  // Make the first cell of K blank, as a broken level could: the fit pattern is one short.
  g.Scene().mapInfo(2, 0).digit = -1;
  // The pattern has two characters for a number of three digits, so the comparison must stop at
  // the end of the pattern.
  g.Run("tap cell 2 1\ntap number 518");
  EXPECT_EQ(g.Entry("538").filledStr, "518");
  auto log = g.TakeLog();
  EXPECT_NE(std::find(log.begin(), log.end(), "Abnormal in setting!"), log.end());
}

}  // namespace
