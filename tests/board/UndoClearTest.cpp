/*
 * Plays short scripted rounds and checks how a wrong number leaves the board, either by the
 * delayed undo after a rejection or by the clearing after a scan. Each test makes its own harness,
 * sends taps and waits as text to Run, then reads State, Cell, Entry or the scene. Entry finds a
 * slot by the number that belongs there, while filledStr is what the slot holds now, so the two
 * can differ. Waits add up across Run calls, so a changed wait moves the later checks relative to
 * the undo or the clearing.
 */
#include "GameHarness.h"

using nlohmann::json;

namespace {

const json kGreen = Rgba(0, 255, 0);
const json kWhite = Rgba(255, 255, 255);
// Fills columns 0 and 2 downwards, which leaves 5 at (2, 0) and 8 at (2, 2). K then reads 5?8, so
// its candidates are numbers such as 538, 558 and 518.
const char* kColumns = "tap cell 0 0\ntap number 1456\ntap cell 0 2\ntap number 3789";

// K receives 558, which makes G spell 205: no number of the level.
void RejectIntoK(GameHarness& g) {
  g.Run(kColumns);
  g.Run("tap cell 1 1\ntap number 407\ntap cell 2 1\ntap number 558");
}

// The two waits add up to 2.9 + 0.1 = 3 seconds after the close, so the checks stand just before
// and right at the undo.
TEST(Undo, ClosingTheRejectionTakesThePlacementBackAfterThreeSeconds) {
  GameHarness g;
  RejectIntoK(g);
  g.Run("tap alert.close\nwait 2.9");
  json s = g.State();
  EXPECT_FALSE(s["touch_allowed"]) << "taps wait for the undo, not for the close";
  EXPECT_EQ(g.Cell(2, 1)["label"], "5");
  g.Run("wait 0.1");
  s = g.State();
  EXPECT_TRUE(s["touch_allowed"]);
  EXPECT_EQ(s["last_filled_idx"], -1);
  EXPECT_EQ(g.Entry("538").filledStr, "");
  // Cells that a placed crossing holds keep their digit; the player's own is cleared.
  EXPECT_EQ(g.Cell(2, 0)["label"], "5");
  EXPECT_EQ(g.Cell(2, 2)["label"], "8");
  EXPECT_EQ(g.Cell(2, 1)["label"], "");
  EXPECT_EQ(g.Cell(2, 1)["state"], digitfit::HIDDEN);
  // The red slot gets back exactly what it had: green where it crosses the selection.
  EXPECT_EQ(g.Cell(0, 1)["bg"], kWhite);
  EXPECT_EQ(g.Cell(1, 1)["bg"], kWhite);
  EXPECT_EQ(g.Cell(2, 1)["bg"], kGreen);
  EXPECT_EQ(g.Cell(2, 0)["bg"], kGreen) << "the selected slot keeps its highlight";
  // The rejected number can be placed again and shows the highlighted colours.
  for (auto& row : s["panel"])
    for (auto& w : row)
      if (w["text"] == "558") {
        EXPECT_FALSE(w["chosen"]);
        EXPECT_EQ(w["bg"], kWhite);
      }
  // K is still selected, so this needs no cell tap. Its 3 lands at (2, 1), and G then reads 2, 0,
  // 3, which fills 203 by crossing.
  g.Run("tap number 538");
  EXPECT_EQ(g.Entry("203").filledStr, "203");
}

TEST(Undo, NumberTapsWaitingForTheUndoAreRefused) {
  GameHarness g;
  RejectIntoK(g);
  // The taps fall one second into the wait and the undo comes at 1 + 2 = 3 seconds. Had 538 been
  // accepted, K would hold it or the undo would have taken back the wrong placement.
  g.Run("tap alert.close\nwait 1\ntap number 538\ntap number 812\nwait 2");
  EXPECT_EQ(g.Entry("538").filledStr, "") << "the undo took back exactly the rejected placement";
  EXPECT_FALSE(g.State()["dialogs"]["alert"]["visible"]);
  for (const auto& e : g.Scene().numberLst) {
    // These four were placed before the rejection and keep their numbers, so the loop leaves them
    // out and wants the other slots empty.
    if (e.digits != "1234" && e.digits != "1456" && e.digits != "3789" && e.digits != "407") {
      EXPECT_EQ(e.filledStr, "") << e.digits;
    }
  }
}

TEST(Undo, TakesBackTheRejectedSlotEvenWhenTheSelectionMovedMeanwhile) {
  GameHarness g;
  // G completes M (flashes, then reopens the gate) and K (518 already placed: rejected).
  g.Run("tap cell 9 1\ntap number 518");
  g.Run(kColumns);
  // 201 puts 0 at (1, 1) and 1 at (2, 1). M becomes 4, 0, 7 and is completed, while K becomes 518,
  // which already stands in row 9.
  g.Run("tap cell 0 1\ntap number 201");
  g.Run("wait 1\ntap alert.close\nwait 2.5");
  EXPECT_TRUE(g.State()["touch_allowed"]) << "the flash has ended";
  // The undo is still pending, 2.5 of its 3 seconds having passed. Selecting another slot now
  // shows that the undo remembers its own slot and doesn't empty the selected one.
  g.Run("tap cell 9 1");
  EXPECT_EQ(g.State()["selected_idx"], g.Idx("518"));
  g.Run("wait 1");
  EXPECT_EQ(g.Entry("203").filledStr, "") << "the slot that received the rejected number is emptied";
  EXPECT_EQ(g.Entry("518").filledStr, "518") << "the newly selected slot keeps its number";
  EXPECT_EQ(g.Entry("407").filledStr, "407") << "the crossing placed by the same placement stays";
  EXPECT_EQ(g.Cell(9, 1)["label"], "1");
  EXPECT_EQ(g.Cell(1, 1)["label"], "0") << "held by the placed 407";
  EXPECT_TRUE(g.State()["touch_allowed"]);
}

TEST(Undo, WithNothingToTakeBackTheRoutineOnlyReopensTheGate) {
  GameHarness g;
  g.Run("tap cell 0 0\ntap number 1456");
  // Closes the gate by hand and starts the undo routine directly, since 1456 was accepted and no
  // rejection would do it.
  g.Scene().touchAllowed = false;
  g.Scene().StopLastFill();
  g.Run("wait 3");
  EXPECT_TRUE(g.State()["touch_allowed"]);
  EXPECT_EQ(g.Entry("1456").filledStr, "1456");
}

// N holds 558 and S holds 518: both wrong, neither crosses anything.
TEST(Clear, ScanThenCloseClearsEveryWrongSlot) {
  GameHarness g;
  g.Run("tap cell 9 1\ntap number 558\ntap cell 11 10\ntap number 518\npref TOTAL_COIN 100\ntap hud.scan\ntap suggestion.ok");
  json s = g.State();
  std::vector<int> expected{g.Idx("518"), g.Idx("558")};
  // The vectors are compared element by element, so the expected indexes must be in ascending
  // order.
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(s["wrong_idx"], expected);
  EXPECT_EQ(s["dialogs"]["alert"]["text"], "CLEAR THEM ALL !");
  EXPECT_EQ(s["prefs"]["ALERT_TYPE"], 2);
  EXPECT_EQ(g.Cell(9, 0)["bg"], Rgba(255, 0, 0));
  g.Run("tap alert.close\nwait 0.9");
  // The slot that belongs to 518 still holds 558 at 0.9 seconds, so the clearing waits the full
  // second after the close.
  EXPECT_EQ(g.Entry("518").filledStr, "558");
  g.Run("wait 0.1");
  s = g.State();
  EXPECT_EQ(g.Entry("518").filledStr, "");
  EXPECT_EQ(g.Entry("558").filledStr, "");
  EXPECT_EQ(g.Cell(9, 0)["label"], "");
  EXPECT_EQ(g.Cell(9, 0)["bg"], kWhite);
  EXPECT_EQ(g.Cell(11, 10)["bg"], kGreen) << "cells of the selected slot stay green";
  EXPECT_TRUE(s["touch_allowed"]);
  EXPECT_EQ(s["wrong_idx"], expected) << "kept until the next scan";
  for (auto& row : s["panel"])
    for (auto& w : row)
      if (w["text"] == "518" || w["text"] == "558") {
        EXPECT_FALSE(w["chosen"]);
      }
}

TEST(Clear, TwoCrossingWrongSlotsLoseTheirSharedCellButHeldCellsStay) {
  GameHarness g;
  // K holds 518 (its own is 538), which put 201 into G (its own is 203).
  g.Run(kColumns);
  // 518 puts 1 at (2, 1), so G reads 2, 0, 1. As 201 is a number of the level, nothing is rejected
  // and both wrong slots stay filled for the scan.
  g.Run("tap cell 1 1\ntap number 407\ntap cell 2 1\ntap number 518\nwait 3");
  g.Run("pref TOTAL_COIN 100\ntap hud.scan\ntap suggestion.ok\ntap alert.close\nwait 1");
  EXPECT_EQ(g.Entry("538").filledStr, "");
  EXPECT_EQ(g.Entry("203").filledStr, "");
  EXPECT_EQ(g.Cell(2, 1)["label"], "") << "the shared cell goes with the second slot";
  EXPECT_EQ(g.Cell(2, 0)["label"], "5") << "held by the placed column";
  EXPECT_EQ(g.Cell(1, 1)["label"], "0") << "held by the placed 407";
  EXPECT_EQ(g.Cell(0, 1)["label"], "2") << "the given digit stays";
  EXPECT_EQ(g.Cell(2, 1)["bg"], kGreen) << "shared with the selected slot";
  EXPECT_EQ(g.Cell(1, 1)["bg"], kWhite);
}

}  // namespace
