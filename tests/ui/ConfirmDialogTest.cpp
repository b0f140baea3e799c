// "Reset level" asks first: only OK starts the level again; closing the question goes back to Settings.
#include "GameHarness.h"

using nlohmann::json;

namespace {

TEST(Confirm, TheLevelStartsAgainOnlyAfterOk) {
  GameHarness g;
  // 1456 is placed first so that a reset has something to clear; its filledStr then shows whether
  // one took place.
  g.Run("tap cell 0 0\ntap number 1456\ntap hud.settings\ntap settings.reset");
  json s = g.State();
  EXPECT_TRUE(s["dialogs"]["confirm"]["visible"]);
  EXPECT_EQ(s["dialogs"]["confirm"]["text"], "START THIS LEVEL AGAIN?");
  EXPECT_FALSE(s["dialogs"]["settings"]["visible"]);
  EXPECT_EQ(g.Entry("1456").filledStr, "1456") << "nothing is reset yet";

  g.Run("tap confirm.close");
  s = g.State();
  EXPECT_FALSE(s["dialogs"]["confirm"]["visible"]);
  EXPECT_TRUE(s["dialogs"]["settings"]["visible"]) << "closing returns to Settings";
  EXPECT_FALSE(s["touch_allowed"]) << "with Settings on screen";
  EXPECT_EQ(g.Entry("1456").filledStr, "1456");
  // Selecting a slot works again only once Settings is closed too, and it leaves a selection for
  // the reset below to drop.
  g.Run("tap settings.close\ntap cell 0 2");
  EXPECT_EQ(g.State()["selected_idx"], g.Idx("3789")) << "the board plays on";

  g.Run("tap hud.settings\ntap settings.reset\ntap confirm.ok");
  s = g.State();
  EXPECT_EQ(g.Entry("1456").filledStr, "");
  EXPECT_EQ(s["selected_idx"], -1);
  // Touch is back and both dialogs are gone, so OK goes straight to the board, where closing the
  // question led back to Settings.
  EXPECT_TRUE(s["touch_allowed"]);
  EXPECT_FALSE(s["dialogs"]["confirm"]["visible"]);
  EXPECT_FALSE(s["dialogs"]["settings"]["visible"]);
}

}  // namespace
