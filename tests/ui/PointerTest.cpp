// The pointer's gestures, the same for every front end: a tap is a tap, a drag scrolls and never taps.
#include "GameHarness.h"
#include "engine/Pointer.h"

using engine::Gesture;
using nlohmann::json;

namespace {

TEST(Gesture, PressAndReleaseNearbyIsATapAndAStrayIsADragForGood) {
  Gesture g(10.0f);
  g.Press({100, 100});
  EXPECT_FALSE(g.Move({106, 104}));
  EXPECT_TRUE(g.Release({107, 100}));
  EXPECT_FALSE(g.down());

  g.Press({100, 100});
  EXPECT_TRUE(g.Move({80, 100}));
  EXPECT_TRUE(g.Move({100, 100}));  // back where it started: still a drag
  EXPECT_FALSE(g.Release({100, 100}));

  // A release far away with no motion in between (a fast flick) is no tap either.
  g.Press({0, 0});
  EXPECT_FALSE(g.Release({0, 30}));
  // Nothing pressed: nothing happens.
  EXPECT_FALSE(g.Release({0, 0}));
  EXPECT_FALSE(g.Move({50, 50}));
}

// The centre of a widget on the canvas, origin bottom left, as a front end hands points to the engine.
engine::Vec2 Centre(GameHarness& g, const std::string& widget) {
  const json r = json::parse(g.Run("where " + widget).at(0))["rect"];
  const float h = g.session->engine().CanvasHeight();
  return {r[0].get<float>() + r[2].get<float>() / 2, h - (r[1].get<float>() + r[3].get<float>() / 2)};
}

TEST(PointerInput, ATapSelectsADragOnThePanelScrollsItWithoutPlacingAndTheWheelScrollsBack) {
  GameHarness g(1, "game", "", DIGITFIT_TEST_ASSETS);
  g.Run("pref CURRENT_LEVEL 299\nload GameScene");
  engine::PointerInput pointer(g.session->engine());
  const json numbers = g.State()["numbers"];
  const std::string cell = "cell " + std::to_string(int(numbers[0]["cells"][0][0])) + " " +
                           std::to_string(int(numbers[0]["cells"][0][1]));
  const engine::Vec2 c = Centre(g, cell);
  pointer.Press(c);
  pointer.Move({c.x + 5, c.y});  // within the slop
  pointer.Release({c.x + 5, c.y});
  EXPECT_NE(g.State()["selected_idx"], -1) << "a press that stays put is a tap";

  const json before = g.State();
  const engine::Vec2 from = Centre(g, "panel");
  pointer.Press(from);
  pointer.Move({from.x - 200, from.y});
  pointer.Release({from.x - 300, from.y});
  const json after = g.State();
  EXPECT_GT(after["scroll"].get<double>(), before["scroll"].get<double>()) << "dragging left shows what lies right";
  EXPECT_EQ(after["numbers"], before["numbers"]) << "a drag places nothing";

  pointer.Wheel(from, 0, 40);  // turned up: back to the start
  EXPECT_EQ(g.State()["scroll"].get<double>(), 0.0);
}

}  // namespace
