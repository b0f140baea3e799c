// The pointer's gestures, the same for every front end: a tap is a tap, a drag scrolls and never taps.
#include <algorithm>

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
  const json r = g.Where(widget);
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

// The last level (16 x 15) on a 390 x 844 phone: its cells are 23 px, half a finger.
struct PhoneBoard {
  PhoneBoard() : g(1, "game", "", DIGITFIT_TEST_ASSETS, 390, 844) { g.Run("pref CURRENT_LEVEL 299\nload GameScene"); }
  float Pixels(const json& rect) { return rect[2].get<float>() * g.session->engine().CanvasScale(); }
  static std::string CellName(const json& coord) {
    return "cell " + std::to_string(int(coord[0])) + " " + std::to_string(int(coord[1]));
  }
  // "X Y" of a rectangle's centre, as press takes it.
  static std::string Centre(const json& r) {
    return std::to_string(r[0].get<float>() + r[2].get<float>() / 2) + " " +
           std::to_string(r[1].get<float>() + r[3].get<float>() / 2);
  }
  bool Shown(const json& coord) {
    return g.session->engine().IsShown(g.Scene().mapInfo(int(coord[0]), int(coord[1])).cellBtn);
  }
  GameHarness g;
};

// Two taps 0.15 s apart on a crossing cell: the second switches to the crossing slot, as any tap does.
TEST(Pointer, TwoQuickTapsOnACrossingCellSelectTheCrossingSlot) {
  PhoneBoard b;
  const json numbers = b.g.State()["numbers"];
  std::string crossing;
  for (const auto& across : numbers)
    for (const auto& down : numbers)
      if (across["dir"] == "HOR" && down["dir"] == "VER" && !across["given"] && !down["given"])
        for (const auto& c : across["cells"])
          if (crossing.empty() && std::find(down["cells"].begin(), down["cells"].end(), c) != down["cells"].end())
            crossing = PhoneBoard::CellName(c);
  ASSERT_FALSE(crossing.empty());
  const std::string at = PhoneBoard::Centre(b.g.Where(crossing));
  b.g.Run("press " + at);
  const json first = b.g.State()["selected_idx"];
  b.g.Run("wait 0.15\npress " + at);
  const json s = b.g.State();
  EXPECT_EQ(numbers[first.get<size_t>()]["dir"], "HOR");
  EXPECT_EQ(numbers[s["selected_idx"].get<size_t>()]["dir"], "VER") << "the second tap selects the crossing slot";
  EXPECT_EQ(s["zoom"], 1.0);
}

TEST(Zoom, TheZoomControlAndAPinchBringTheCellsToAFingersSizeAndATapStillSelects) {
  PhoneBoard b;
  const json numbers = b.g.State()["numbers"];
  const json cell = numbers[3]["cells"][1];
  const std::string name = PhoneBoard::CellName(cell);
  ASSERT_LT(b.Pixels(b.g.Where(name)), 30.0f);
  b.g.Run("tap " + name);
  const json selected = b.g.State()["selected_idx"];
  ASSERT_NE(selected, -1);

  b.g.Run("tap board.zoom");
  json s = b.g.State();
  EXPECT_GT(s["zoom"].get<double>(), 1.0);
  EXPECT_GE(b.Pixels(b.g.Where(name)), 44.0f) << "the zoom control zooms a cell to 44 px";
  EXPECT_EQ(s["selected_idx"], selected) << "and selects nothing";
  for (const auto& c : numbers[selected.get<size_t>()]["cells"]) EXPECT_TRUE(b.Shown(c)) << "about the selected slot";

  // A tap on a cell of the zoomed board still selects (here: switches to the crossing slot).
  b.g.Run("press " + PhoneBoard::Centre(b.g.Where(name)));
  EXPECT_NE(b.g.State()["selected_idx"], selected);

  // Dragging pans the board by as much, and places nothing.
  const json before = b.g.Where(name);
  b.g.Run("drag 375 500 335 470");
  const json after = b.g.Where(name);
  EXPECT_FLOAT_EQ(after[0].get<float>() - before[0].get<float>(), -40.0f);
  EXPECT_FLOAT_EQ(after[1].get<float>() - before[1].get<float>(), -30.0f);
  EXPECT_EQ(b.g.State()["numbers"], numbers);

  b.g.Run("tap board.zoom");
  EXPECT_EQ(b.g.State()["zoom"], 1.0) << "the zoom control again zooms out";
  const json resting = b.g.Where(name);
  b.g.Run("pinch 375 600 3");
  EXPECT_GE(b.Pixels(b.g.Where(name)), 44.0f) << "so does a pinch";
  b.g.Run("pinch 375 600 0.2");
  EXPECT_EQ(b.g.State()["zoom"], 1.0);
  EXPECT_EQ(b.g.Where(name), resting) << "zoomed out, the board is as it was laid out";
}

TEST(Zoom, WhileZoomedTheSelectedSlotIsKeptInView) {
  PhoneBoard b;
  b.g.Run("pinch 100 400 4");
  ASSERT_GT(b.g.State()["zoom"].get<double>(), 2.0);
  // A slot of which the view shows a part, selected by a tap on a cell it shows.
  const json numbers = b.g.State()["numbers"];
  bool tried = false;
  for (size_t i = 0; i < numbers.size() && !tried; ++i) {
    const json& cells = numbers[i]["cells"];
    if (numbers[i]["given"] == true) continue;
    int shown = 0;
    for (const auto& c : cells) shown += b.Shown(c);
    if (shown == 0 || shown == static_cast<int>(cells.size())) continue;
    for (const auto& c : cells) {
      if (!b.Shown(c)) continue;
      b.g.Run("tap " + PhoneBoard::CellName(c));
      if (b.g.State()["selected_idx"] != static_cast<int>(i) && b.Shown(c)) b.g.Run("tap " + PhoneBoard::CellName(c));
      break;
    }
    if (b.g.State()["selected_idx"] != static_cast<int>(i)) continue;
    tried = true;
    for (const auto& c : cells) EXPECT_TRUE(b.Shown(c)) << "cell " << c << " of " << numbers[i]["digits"];
  }
  EXPECT_TRUE(tried) << "no slot lay partly out of view";
}

// The room for the banner is measured on the board as laid out: a board zoomed in meanwhile, which
// moves its last cell about, changes nothing.
TEST(Zoom, TheBannersRoomIsMeasuredOnTheBoardAsLaidOut) {
  for (const char* zoom : {"", "pinch 375 200 3", "pinch 375 900 3"}) {
    GameHarness g;
    g.Run(std::string(zoom) + "\nwait 4.1");
    EXPECT_TRUE(g.State()["banner_ready"]) << zoom;
  }
}

// The title's PLAY tapped twice: the second tap was aimed at the title, not at the panel that the
// game scene puts under the same point.
TEST(Pointer, TheSecondTapOfADoubleTapOnPlayIsDropped) {
  for (const char* between : {"", "wait 0.2"}) {
    GameHarness g(1, "title");
    g.Run("pref CURRENT_LEVEL 1");
    const json r = g.Where("title.play");
    // Left of the middle: on the game's panel, a number (its middle falls between two rows).
    const std::string at = std::to_string(r[0].get<float>() + r[2].get<float>() * 0.44f) + " " +
                           std::to_string(r[1].get<float>() + r[3].get<float>() / 2);
    g.Run("press " + at + "\n" + between + "\npress " + at);
    json s = g.State();
    EXPECT_EQ(s["scene"], "GameScene");
    EXPECT_FALSE(s["dialogs"]["alert"]["visible"]) << s["dialogs"]["alert"]["text"];
    // Later on, the same point is a tap on the game's panel.
    g.Run("wait 0.5\npress " + at);
    EXPECT_EQ(g.State()["dialogs"]["alert"]["text"], "PLEASE HIGHLIGHT A SEQUENCE OF CELLS FIRST!");
  }
}

}  // namespace
