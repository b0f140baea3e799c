// Every screen of the game on every shape, through the headless driver at that size (a pixel of its
// screen is a CSS pixel): what a finger presses is at least 44 x 44 and reached by a tap at its middle,
// nothing a finger presses overlaps anything else, no label overlaps another, every widget stays on
// the canvas and inside the box it sits on, the canvas covers the screen, a 12 x 12 board's side is
// at least 60% of the screen's shorter side, and the zoom control shows exactly where the board's
// cells are under a finger's size. A new screen or dialog is one row of kScreens.
#include <algorithm>
#include <functional>
#include <iomanip>
#include <iostream>
#include <sstream>

#include "GameHarness.h"
#include "ui/GameFace.h"

using nlohmann::json;

namespace {

struct Shape {
  int w, h;
};
const Shape kShapes[] = {{750, 1334}, {320, 568}, {360, 640}, {390, 844},  {412, 915}, {768, 1024},
                         {844, 390},  {1024, 768}, {568, 320}, {640, 360}, {915, 412}};

// A screen: where the game starts (on the fixture level) and the lines that bring the screen up; then
// the zoom control tapped, where the board shows it.
struct Screen {
  const char* name;
  const char* start;
  std::string lines;
  bool zoomed = false;
};
// The fixture solved as a player on a narrow panel would: a number by its digits on the keyboard,
// which bring it into view, then Enter.
std::string SolvedByKeys() {
  std::istringstream in(kSolveFixture);
  std::string out;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("tap number ", 0) == 0) {
      for (char d : line.substr(11)) out += std::string("key ") + d + "\n";
      out += "key enter\n";
    } else {
      out += line + "\n";
    }
  }
  return out;
}

const Screen kScreens[] = {
    {"title", "title", ""},
    {"guide", "title", "tap title.play"},
    {"board", "game", ""},
    {"board zoomed", "game", "tap cell 1 0", true},
    {"help", "game", "tap hud.hint"},
    {"settings", "game", "tap hud.settings"},
    {"confirm", "game", "tap hud.settings\ntap settings.reset"},
    {"move progress", "game", "tap hud.settings\ntap settings.move"},
    {"message", "game", "tap number 203"},
    {"completed", "game", SolvedByKeys() + "wait 2.1"},
    {"video", "game", "wait 2\ntap hud.coins\ntap suggestion.ok"},
    {"title with a streak", "game", "pref DAILY_LAST 99999\npref DAILY_STREAK 4\nback"},
    {"finished levels", "title", "pref CURRENT_LEVEL 40\npref LEVEL_TIME_2 83000\ntap title.levels"},
    {"record", "title", "tap title.stats"},
    {"record from settings", "game", "tap hud.settings\ntap settings.stats"},
    {"daily", "title", "tap title.daily\nwait 1"},
};

struct Check {
  GameHarness& g;
  std::string where;
  engine::Engine& e() { return g.session->engine(); }
  float Px(float units) { return units * e().CanvasScale(); }

  // Every object on screen, depth first.
  std::vector<engine::Object*> Shown() {
    std::vector<engine::Object*> out;
    std::function<void(engine::Object*)> walk = [&](engine::Object* o) {
      if (!e().IsShown(o)) return;
      out.push_back(o);
      for (const auto& c : o->children()) walk(c.get());
    };
    for (const auto& root : e().roots()) walk(root.get());
    return out;
  }
  static bool Within(const engine::Object* o, const engine::Object* ancestor) {
    for (; o; o = o->parent())
      if (o == ancestor) return true;
    return false;
  }
  static const engine::Object* Root(const engine::Object* o) {
    while (o->parent()) o = o->parent();
    return o;
  }
  // What could cover a widget: its own root's objects and the roots drawn over it (the banner). What
  // lies under a dialog is covered by its backdrop.
  static bool CouldCover(const engine::Object* o, const engine::Object* a) {
    return Root(o) == Root(a) || Root(o)->sortOrder > Root(a)->sortOrder;
  }
  // What shows of the object: its rectangle inside the clip that applies to it.
  engine::Rect Seen(const engine::Object* o) { return engine::Intersect(e().WorldRect(o), e().ClipRect(o)); }
  // A mark that takes no taps and says nothing (a zoomed board's bars, a line mark) may lie over anything.
  static bool Layout(const engine::Object* o) {
    const auto* image = o->GetComponent<engine::Image>();
    const auto* text = o->GetComponent<engine::Text>();
    return (image && image->raycastTarget) || (text && !text->text().empty());
  }
  static bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    const engine::Rect i = engine::Intersect(a, b);
    return i.w > 0.5f && i.h > 0.5f;
  }
  static bool Inside(const engine::Rect& r, const engine::Rect& box) {
    constexpr float e = 0.5f;
    return r.x >= box.x - e && r.y >= box.y - e && r.x + r.w <= box.x + box.w + e && r.y + r.h <= box.y + box.h + e;
  }

  void Run(const engine::Object* board) {
    const json canvas = g.State()["canvas"];
    const float cw = canvas["width"], ch = canvas["height"];
    EXPECT_LT(std::abs(Px(cw) - static_cast<float>(canvas["screen"][0].get<int>())), 1.0f) << where << ": a band at the sides";
    EXPECT_LT(std::abs(Px(ch) - static_cast<float>(canvas["screen"][1].get<int>())), 1.0f) << where << ": a band above or below";
    const engine::Rect all = e().Canvas();
    std::vector<engine::Object*> pressed, labels;
    for (engine::Object* o : Shown()) {
      const engine::Rect r = e().WorldRect(o);
      if (o->GetComponent<engine::Image>() || o->GetComponent<engine::Text>()) {
        EXPECT_TRUE(Inside(Seen(o), all)) << where << ": " << o->name() << " leaves the canvas";
      }
      // Each widget within the box it sits on, but for the board's cells, which its view clips.
      const engine::Object* p = o->parent();
      if (p && p != board && p->GetComponent<engine::Image>() && !Within(p, board) && !o->GetComponent<engine::Clip>()) {
        EXPECT_TRUE(Inside(r, e().WorldRect(p))) << where << ": " << o->name() << " sticks out of " << p->name();
      }
      if (auto* t = o->GetComponent<engine::Text>(); t && !t->text().empty()) labels.push_back(o);
      auto* b = o->GetComponent<engine::Button>();
      if (!b || e().HitTest({r.x + r.w / 2, r.y + r.h / 2}) != b) continue;
      pressed.push_back(o);
      if (o->parent() == board) continue;  // a cell: the zoom makes it a finger's size
      EXPECT_GE(Px(r.w), 44.0f - 0.01f) << where << ": " << o->name() << " is narrow";
      EXPECT_GE(Px(r.h), 44.0f - 0.01f) << where << ": " << o->name() << " is low";
    }
    for (engine::Object* a : pressed)
      for (engine::Object* o : Shown()) {
        if (o == a || Within(o, a) || Within(a, o) || !CouldCover(o, a) || !Layout(o)) continue;
        // What a pressed widget lies on (a dialog's window, the panel) is no overlap.
        if (Inside(Seen(a), e().WorldRect(o))) continue;
        EXPECT_FALSE(Overlap(Seen(a), Seen(o))) << where << ": " << a->name() << " overlaps " << o->name();
      }
    for (size_t i = 0; i < labels.size(); ++i)
      for (size_t j = i + 1; j < labels.size(); ++j)
        if (Root(labels[i]) == Root(labels[j]) && !Within(labels[i], labels[j]) && !Within(labels[j], labels[i])) {
          EXPECT_FALSE(Overlap(Seen(labels[i]), Seen(labels[j])))
              << where << ": " << labels[i]->name() << " overlaps " << labels[j]->name();
        }
  }
};

// The rectangle's side on the screen in CSS pixels, as "w x h".
std::string Size(GameHarness& g, const std::string& widget) {
  const json r = g.Where(widget);
  const float s = g.session->engine().CanvasScale();
  std::ostringstream out;
  out << std::fixed << std::setprecision(0) << r[2].get<float>() * s << "x" << r[3].get<float>() * s;
  return out.str();
}

TEST(Shapes, EveryScreenFitsEveryShape) {
  for (const Shape& shape : kShapes)
    for (const Screen& screen : kScreens) {
      GameHarness g(1, screen.start, "", DIGITFIT_TEST_FIXTURES "/levels", shape.w, shape.h);
      g.Run(screen.lines);
      if (screen.zoomed && g.session->engine().IsShown(digitfit::GameFace::Inst.Get()->btnZoom->object()))
        g.Run("tap board.zoom");
      digitfit::GameScene* scene = digitfit::GameScene::Inst.Get();
      const engine::Object* board = scene && g.session->engine().sceneName() == "GameScene" ? scene->frameOfCellBtns : nullptr;
      Check{g, std::to_string(shape.w) + "x" + std::to_string(shape.h) + " " + screen.name}.Run(board);
    }
}

TEST(Shapes, ATwelveByTwelveBoardTakesMostOfTheShorterSideAndShowsTheZoomWhereItsCellsAreFine) {
  std::cout << "shape       cell   number   bar      OK/CLOSE  RATE US (completed)\n";
  for (const Shape& shape : kShapes) {
    GameHarness g(1, "game", "", DIGITFIT_TEST_FIXTURES "/levels", shape.w, shape.h);
    engine::Engine& e = g.session->engine();
    const engine::GridLayout* grid = g.Scene().frameOfCellBtns->GetComponent<engine::GridLayout>();
    const engine::Rect extent = e.WorldRect(grid->backing);
    const float side = (std::min(extent.w, extent.h) - 2 * grid->backingPadding) * e.CanvasScale();
    const std::string where = std::to_string(shape.w) + "x" + std::to_string(shape.h);
    EXPECT_GE(side, 0.6f * static_cast<float>(std::min(shape.w, shape.h))) << where;
    const float cell = g.Where("cell 0 0")[2].get<float>() * e.CanvasScale();
    EXPECT_EQ(e.IsShown(digitfit::GameFace::Inst.Get()->btnZoom->object()), cell < 44.0f) << where << ": cell " << cell;
    const std::string number = Size(g, "numberat 0 0"), bar = Size(g, "hud.hint");
    g.Run("tap hud.hint");
    const std::string ok = Size(g, "suggestion.ok");
    g.Run("tap suggestion.close\n" + SolvedByKeys() + "wait 2.1");
    std::cout << std::left << std::setw(12) << where << std::setw(7) << std::fixed << std::setprecision(1) << cell
              << std::setw(9) << number << std::setw(9) << bar << std::setw(10) << ok << Size(g, "success.rate") << '\n';
  }
}

}  // namespace

namespace {

// A phone turned on its side and back: the same game, laid out for each shape.
TEST(Shapes, TurningKeepsTheBoardTheSelectionAndTheOpenDialog) {
  GameHarness g(1, "game", "", DIGITFIT_TEST_FIXTURES "/levels", 390, 844);
  g.Run("tap cell 0 0\ntap number 1456\ntap cell 3 3\ntap board.zoom\ntap hud.settings");
  auto game = [&] {
    json s = g.State();
    s.erase("canvas");
    return s;
  };
  const json before = game();
  const json upright = g.Where("settings.close");
  ASSERT_TRUE(before["dialogs"]["settings"]["visible"]);
  g.Run("screen 844x390");
  EXPECT_EQ(g.State()["canvas"]["width"], 1623);
  EXPECT_EQ(game(), before) << "the board, the selection, the zoom and the dialog stay";
  Check{g, "turned"}.Run(g.Scene().frameOfCellBtns);
  g.Run("tap settings.close\ntap cell 4 3");
  EXPECT_EQ(g.State()["selected_idx"], g.Idx("2468")) << "the turned board takes taps";
  g.Run("tap hud.settings\nscreen 390x844");
  EXPECT_EQ(g.Where("settings.close"), upright) << "turned back, laid out as before";
  for (const char* wrong : {"screen 10x10", "screen 390", "screen 390x844x2"})
    EXPECT_NE(g.Refused(wrong).find("screen needs WIDTHxHEIGHT, each from 64 to 16384"), std::string::npos) << wrong;
}

}  // namespace
