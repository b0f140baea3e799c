// The board's animations run on the engine's clock and move only what they show: a placed number's
// digits drop into their cells and rest there within half a second; a finished level's wave and
// confetti are over before its dialog, which still comes 2 s after the last number; then nothing more
// is due, so nothing more is drawn.
#include "GameHarness.h"
#include "ui/BoardMotion.h"

using nlohmann::json;

namespace {

// How far a cell's digit is drawn above its place.
float Lift(GameHarness& g, int r, int c) {
  engine::Object* cell = g.Scene().mapInfo(r, c).cellBtn;
  engine::Engine& e = g.session->engine();
  const engine::Rect label = e.WorldRect(cell->GetComponentInChildren<engine::Text>()->object());
  return label.y - e.WorldRect(cell).y;
}

TEST(Motion, APlacedNumberSettlesIntoItsSlotAndRests) {
  GameHarness g;
  g.Run("wait 5\ntap cell 0 0");  // past the ads' and the banner's start-up
  const json cell = g.Where("cell 1 0");
  g.Run("tap number 1456");
  const json placed = g.State();
  EXPECT_GT(Lift(g, 1, 0), 1.0f) << "its digits start above their cells";
  g.Run("wait 0.05");
  EXPECT_GT(Lift(g, 3, 0), Lift(g, 1, 0)) << "one after the other";
  EXPECT_EQ(g.Where("cell 1 0"), cell) << "the cells stay where a tap finds them";
  g.Run("wait 0.4");
  for (int r = 0; r < 4; ++r) EXPECT_FLOAT_EQ(Lift(g, r, 0), 0.0f) << "row " << r;
  json rested = g.State();
  rested["time"] = placed["time"];
  rested["record"]["seconds"] = placed["record"]["seconds"];  // the level's clock runs on
  EXPECT_EQ(rested, placed) << "nothing the game reads moved";
  const auto next = g.session->engine().SecondsToNextRoutine();
  EXPECT_TRUE(!next || *next > 1.0) << "nothing due soon: nothing to draw";
}

TEST(Motion, AFinishedLevelIsCelebratedBeforeItsDialog) {
  GameHarness g;
  g.Run(kSolveFixture);
  engine::Engine& e = g.session->engine();
  g.Run("wait 0.3");
  EXPECT_NE(e.FindRoot("Canvas")->Find("Confetti"), nullptr) << "confetti falls";
  g.Run("wait 1.65");
  EXPECT_EQ(e.FindRoot("Canvas")->Find("Confetti"), nullptr) << "and is gone";
  for (int c = 0; c < 4; ++c) EXPECT_FLOAT_EQ(Lift(g, 0, c), 0.0f);
  EXPECT_FALSE(g.State()["dialogs"]["success"]["visible"]) << "the dialog waits its 2 s";
  g.Run("wait 0.05");
  EXPECT_TRUE(g.State()["dialogs"]["success"]["visible"]);
  static_assert(digitfit::BoardMotion::kConfettiSeconds < 2.0);
}

}  // namespace
