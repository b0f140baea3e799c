/*
 * Plays the paid hint, the paid scan and the closing of the message dialog through scripts of taps
 * and stored values, then reads the outcome from the harness's JSON state. Coins are put in the
 * store before the purchase, since each purchase runs from a dialog that charges on its OK. Where
 * a script cannot reach a board, the test writes the cell labels through the scene instead. Every
 * case builds its own GameHarness, so no coins, placements or dialogs carry over.
 */
#include "GameHarness.h"

using nlohmann::json;

namespace {

TEST(Hint, RevealsOneHiddenDigitInBlueForFiftyCoins) {
  GameHarness g;
  g.Run("tap cell 1 1\npref TOTAL_COIN 50\ntap hud.hint");
  json s = g.State();
  EXPECT_EQ(s["dialogs"]["suggestion"]["title"], "NEED HELP ?");
  EXPECT_EQ(s["dialogs"]["suggestion"]["content"], "COST 50 COINS TO MAKE A NUMBER EXPOSED (IN BLUE).");
  g.Run("tap suggestion.ok");
  s = g.State();
  EXPECT_EQ(s["prefs"]["TOTAL_COIN"], 0);
  EXPECT_FALSE(s["dialogs"]["suggestion"]["visible"]);
  EXPECT_FALSE(s["touch_allowed"]);
  // The test does not assume which cell the hint picks, so it searches the whole 12 x 12 board.
  // The count also proves that one purchase reveals one digit and no more.
  int revealed = 0;
  int r0 = -1, c0 = -1;
  for (int r = 0; r < 12; ++r)
    for (int c = 0; c < 12; ++c) {
      json cell = s["board"]["cells"][r][c];
      if (cell["state"] == digitfit::EXPOSED_BY_HINT) {
        ++revealed;
        r0 = r;
        c0 = c;
        EXPECT_EQ(cell["label"], std::to_string(cell["digit"].get<int>()));
        EXPECT_EQ(cell["fg"], Rgba(0, 0, 255));
        EXPECT_EQ(cell["bg"], Rgba(255, 157, 0));
      }
    }
  ASSERT_EQ(revealed, 1);
  // The tap on cell 1 1 highlighted row 1, columns 0 to 2. A digit revealed at (1, 2) must
  // therefore return to green, one at (9, 1) to white.
  const json before = (r0 == 1 && c0 <= 2) ? Rgba(0, 255, 0) : Rgba(255, 255, 255);
  g.Run("wait 2.5");
  s = g.State();
  EXPECT_TRUE(s["touch_allowed"]);
  EXPECT_EQ(g.Cell(r0, c0)["bg"], before) << "the background it had just before";
  EXPECT_EQ(g.Cell(r0, c0)["fg"], Rgba(0, 0, 255)) << "the digit stays blue";
}

TEST(Hint, WithNoHiddenCellNothingIsChargedAndTapsReturn) {
  GameHarness g;
  auto& scene = g.Scene();
  // Only the labels are filled, while digit and state stay as they were. A cell that already shows
  // text is no candidate for a hint, even if its state is still hidden.
  for (int r = 0; r < 12; ++r)
    for (int c = 0; c < 12; ++c)
      if (scene.mapInfo(r, c).digit >= 0) digitfit::GameScene::CellLabel(scene.mapInfo(r, c))->SetText("7");
  // 60 coins would pay for a hint, so the unchanged balance comes from the lack of a candidate and
  // not from a lack of money.
  g.Run("pref TOTAL_COIN 60\ntap hud.hint\ntap suggestion.ok");
  json s = g.State();
  EXPECT_EQ(s["prefs"]["TOTAL_COIN"], 60);
  EXPECT_TRUE(s["touch_allowed"]);
  EXPECT_FALSE(s["dialogs"]["suggestion"]["visible"]);
}

// A digit a paid hint revealed is known right: a number that disagrees with it does not fit, so the
// blue digit is never overwritten, and a scan has nothing of it to leave behind.
TEST(Hint, ADigitRevealedByAHintBinds) {
  GameHarness g;
  // With one candidate left only that cell can be revealed: (9, 1) of N.
  auto& scene = g.Scene();
  // The first pass gives shown cells their own digit and empties the rest, leaving (9, 1) alone.
  // The second puts an "x" in the cells of state 0, which takes them out of the hint's choice.
  for (int r = 0; r < 12; ++r)
    for (int c = 0; c < 12; ++c)
      if (scene.mapInfo(r, c).digit >= 0 && !(r == 9 && c == 1))
        digitfit::GameScene::CellLabel(scene.mapInfo(r, c))->SetText(scene.mapInfo(r, c).state ? std::to_string(scene.mapInfo(r, c).digit) : "");
  for (int r = 0; r < 12; ++r)
    for (int c = 0; c < 12; ++c)
      if (scene.mapInfo(r, c).digit >= 0 && scene.mapInfo(r, c).state == 0 && !(r == 9 && c == 1))
        digitfit::GameScene::CellLabel(scene.mapInfo(r, c))->SetText("x");
  g.Run("pref TOTAL_COIN 50\ntap hud.hint\ntap suggestion.ok\nwait 2.5");
  EXPECT_EQ(g.Cell(9, 1)["label"], "1");
  EXPECT_EQ(g.Cell(9, 1)["state"], digitfit::EXPOSED_BY_HINT);
  // 558 has a 5 where the hint shows the 1 of 518, so that single digit is enough to refuse it.
  g.Run("tap cell 9 1\ntap number 558");
  json s = g.State();
  EXPECT_EQ(s["dialogs"]["alert"]["text"], "SORRY! THIS NUMBER IS NOT FIT HERE.");
  EXPECT_EQ(g.Entry("518").filledStr, "");
  EXPECT_EQ(g.Cell(9, 1)["label"], "1");
  EXPECT_EQ(g.Cell(9, 1)["fg"], Rgba(0, 0, 255));
  g.Run("tap alert.close\ntap number 518");
  EXPECT_EQ(g.Entry("518").filledStr, "518") << "the number that agrees with the hint fits";
  EXPECT_EQ(g.Cell(9, 1)["state"], digitfit::EXPOSED_BY_HINT);
}

TEST(Scan, OnACleanBoardCongratulatesAndStillCharges) {
  GameHarness g;
  // 1456 goes into its own slot, so the scan has a placed number to judge and finds it right.
  g.Run("tap cell 0 0\ntap number 1456\npref TOTAL_COIN 100\ntap hud.scan");
  EXPECT_EQ(g.State()["dialogs"]["suggestion"]["title"], "SCAN FOR WRONG ?!");
  g.Run("tap suggestion.ok");
  json s = g.State();
  EXPECT_EQ(s["prefs"]["TOTAL_COIN"], 0);
  EXPECT_EQ(s["dialogs"]["alert"]["text"], "CONGRATULATION! NO WRONG FILL-INS SPOTTED.");
  EXPECT_EQ(s["prefs"]["ALERT_TYPE"], 0);
  EXPECT_TRUE(s["wrong_idx"].empty());
  g.Run("tap alert.close");
  EXPECT_TRUE(g.State()["touch_allowed"]);
}

// A stored type the game does not know closes as a plain message: the board must not refuse taps for good.
TEST(Alert, AnUnknownStoredTypeClosesAsAPlainMessage) {
  for (const char* stored : {"7", "-1"}) {
    GameHarness g;
    // The unknown type is stored after the message opens and before it closes, so that the close
    // is what meets it.
    g.Run(std::string("tap number 407\npref ALERT_TYPE ") + stored + "\ntap alert.close");
    json s = g.State();
    EXPECT_FALSE(s["dialogs"]["alert"]["visible"]) << stored;
    EXPECT_TRUE(s["touch_allowed"]) << stored;
    EXPECT_EQ(s["clicks"], 1) << stored;
  }
}

// The message dialog talks about the red cells: it must leave them in sight, after a scan and after a
// rejected crossing alike.
TEST(Alert, StandsClearOfTheRedCellsItTalksAbout) {
  // The scan case swaps 518 and 558 between two isolated slots, where no crossing can reject them
  // earlier. In the rejection case the middle column reads 2, 0, 5, and 205 is no number of the
  // level.
  const std::pair<const char*, const char*> cases[] = {
      {"scan", "tap cell 9 0\ntap number 558\ntap cell 11 9\ntap number 518\npref TOTAL_COIN 100\n"
               "tap hud.scan\ntap suggestion.ok"},
      {"rejection", "tap cell 0 0\ntap number 1456\ntap cell 0 2\ntap number 3789\n"
                    "tap cell 1 1\ntap number 407\ntap cell 2 1\ntap number 558"}};
  for (const auto& [name, steps] : cases) {
    GameHarness g;
    g.Run(steps);
    json s = g.State();
    ASSERT_TRUE(s["dialogs"]["alert"]["visible"]) << name;
    const json box = g.Where("alert");
    int red = 0;
    for (int r = 0; r < 12; ++r)
      for (int c = 0; c < 12; ++c) {
        if (s["board"]["cells"][r][c]["bg"] != Rgba(255, 0, 0)) continue;
        ++red;
        const json cell = g.Where("cell " + std::to_string(r) + " " + std::to_string(c));
        // Two boxes are apart when one ends before the other starts on either axis; touching edges
        // count as apart. A cell at 80 with size 20 ends at 100 and so clears a dialog that starts
        // at 100.
        const bool apart = cell[1].get<double>() + cell[3].get<double>() <= box[1].get<double>() ||
                           cell[1].get<double>() >= box[1].get<double>() + box[3].get<double>() ||
                           cell[0].get<double>() + cell[2].get<double>() <= box[0].get<double>() ||
                           cell[0].get<double>() >= box[0].get<double>() + box[2].get<double>();
        EXPECT_TRUE(apart) << name << ": cell " << r << " " << c << " " << cell << " under the dialog " << box;
      }
    // Without a red cell the loop would compare nothing and pass, so at least one must have been
    // seen.
    EXPECT_GT(red, 0) << name;
  }
}

}  // namespace
