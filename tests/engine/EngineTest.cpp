#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestEnv.h"
#include "engine/Pointer.h"

using engine::Button;
using engine::Component;
using engine::Image;
using engine::Object;
using engine::RectTransform;
using engine::Vec2;

namespace {

std::vector<std::string> g_calls;

struct Probe : Component {
  explicit Probe(std::string n) : name(std::move(n)) {}
  void Awake() override { g_calls.push_back(name + ".Awake"); }
  void Start() override { g_calls.push_back(name + ".Start"); }
  void OnDestroy() override { g_calls.push_back(name + ".OnDestroy"); }
  std::string name;
};

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override { g_calls.clear(); }
  TestEnv env;
  engine::Engine& eng = env.engine;
};

RectTransform At(float x, float y, float w, float h) {
  RectTransform rt;
  rt.anchorMin = rt.anchorMax = {0.0f, 0.0f};
  rt.pivot = {0.0f, 0.0f};
  rt.anchoredPosition = {x, y};
  rt.sizeDelta = {w, h};
  return rt;
}

Object* MakeButton(engine::Engine& e, const std::string& name, RectTransform rt, int* clicks, Object* parent = nullptr) {
  Object* o = e.CreateObject(name, parent);
  o->SetRect(rt);
  o->AddComponent<Image>();
  o->AddComponent<Button>()->AddListener([clicks] { ++*clicks; });
  return o;
}

TEST_F(EngineTest, LifecycleRunsAwakeThenStartOnceActiveThenOnDestroy) {
  eng.RunEvent([&] {
    Object* a = eng.CreateObject("a");
    a->AddComponent<Probe>("a");
    Object* b = eng.CreateObject("b");
    b->SetActive(false);
    b->AddComponent<Probe>("b");
  });
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Awake", "a.Start"}));

  Object* b = eng.FindRoot("b");
  eng.RunEvent([&] { b->SetActive(true); });
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Awake", "a.Start", "b.Awake", "b.Start"}));

  eng.RunEvent([&] { b->SetActive(false); });
  eng.RunEvent([&] { b->SetActive(true); });
  EXPECT_EQ(g_calls.size(), 4u) << "Start runs only the first time";

  eng.Destroy(eng.FindRoot("a"));
  EXPECT_EQ(g_calls.back(), "a.OnDestroy");
}

TEST_F(EngineTest, DestroyIsDeferredToTheEndOfTheEventAndTheHandleTellsIt) {
  engine::Ref<Object> handle;
  eng.RunEvent([&] {
    Object* o = eng.CreateObject("o");
    Object* child = eng.CreateObject("child", o);
    child->AddComponent<Probe>("child");
    handle = o;
  });
  eng.RunEvent([&] {
    eng.Destroy(handle.Get());
    ASSERT_TRUE(handle) << "the object stays until the event ends";
    EXPECT_TRUE(handle->destroyed());
  });
  EXPECT_FALSE(handle);
  EXPECT_EQ(eng.FindRoot("o"), nullptr);
  EXPECT_EQ(g_calls.back(), "child.OnDestroy");
}

TEST_F(EngineTest, ComponentDestroyedInAwakeNeverStarts) {
  struct SelfRemoving : Component {
    void Awake() override { engine().Destroy(object()); }
    void Start() override { g_calls.push_back("started"); }
  };
  eng.RunEvent([&] { eng.CreateObject("x")->AddComponent<SelfRemoving>(); });
  EXPECT_TRUE(g_calls.empty());
  EXPECT_EQ(eng.FindRoot("x"), nullptr);
}

TEST_F(EngineTest, RoutinesRunByDeadlineThenStartOrderAndNeverForADestroyedOwner) {
  Object* keep = nullptr;
  Object* gone = nullptr;
  Probe* k = nullptr;
  Probe* g = nullptr;
  eng.RunEvent([&] {
    keep = eng.CreateObject("keep");
    k = keep->AddComponent<Probe>("k");
    gone = eng.CreateObject("gone");
    g = gone->AddComponent<Probe>("g");
  });
  g_calls.clear();
  std::vector<std::string> order;
  k->StartRoutine(2.0, [&] { order.push_back("k2"); });
  k->StartRoutine(1.0, [&] { order.push_back("k1"); });
  k->StartRoutine(1.0, [&] { order.push_back("k1b"); });
  g->StartRoutine(0.5, [&] { order.push_back("g"); });
  eng.Destroy(gone);
  eng.Advance(0.99);
  EXPECT_TRUE(order.empty());
  eng.Advance(1.01);
  EXPECT_EQ(order, (std::vector<std::string>{"k1", "k1b", "k2"}));
  EXPECT_DOUBLE_EQ(eng.now(), 2.0);
}

TEST_F(EngineTest, RoutineStartedWhileRoutinesRunWaitsForALaterAdvance) {
  Probe* p = nullptr;
  eng.RunEvent([&] { p = eng.CreateObject("p")->AddComponent<Probe>("p"); });
  std::vector<double> ran;
  p->StartRoutine(1.0, [&] {
    ran.push_back(eng.now());
    p->StartRoutine(0.0, [&] { ran.push_back(eng.now()); });
  });
  eng.Advance(5.0);
  ASSERT_EQ(ran.size(), 1u);
  EXPECT_DOUBLE_EQ(ran[0], 1.0);
  ASSERT_TRUE(eng.SecondsToNextRoutine().has_value());
  EXPECT_DOUBLE_EQ(*eng.SecondsToNextRoutine(), 0.0);
  eng.Advance(0.0);
  ASSERT_EQ(ran.size(), 2u);
  EXPECT_DOUBLE_EQ(ran[1], 5.0);
  EXPECT_FALSE(eng.SecondsToNextRoutine().has_value());
}

TEST_F(EngineTest, AdvanceThroughRunsChainsOfRoutinesAtTheirOwnDeadlines) {
  Probe* p = nullptr;
  eng.RunEvent([&] { p = eng.CreateObject("p")->AddComponent<Probe>("p"); });
  std::vector<double> ran;
  p->StartRoutine(0.0, [&] {
    ran.push_back(eng.now());
    p->StartRoutine(1.0, [&] {
      ran.push_back(eng.now());
      p->StartRoutine(0.0, [&] { ran.push_back(eng.now()); });
    });
  });
  eng.AdvanceThrough(4.0);
  EXPECT_EQ(ran, (std::vector<double>{0.0, 1.0, 1.0}));
  EXPECT_DOUBLE_EQ(eng.now(), 4.0);

  // A routine that restarts itself at once forever ends the span after the step bound.
  std::function<void()> again = [&] { p->StartRoutine(0.0, again); };
  p->StartRoutine(0.0, again);
  eng.AdvanceThrough(1.0, 50);
  EXPECT_DOUBLE_EQ(eng.now(), 5.0);
}

TEST_F(EngineTest, TapGoesToTheTopmostActiveButtonAndABackdropCoversWhatIsBeneath) {
  int under = 0;
  int over = 0;
  MakeButton(eng, "under", At(0, 0, 200, 200), &under);
  Object* over_obj = MakeButton(eng, "over", At(100, 100, 200, 200), &over);
  eng.EndEvent();

  EXPECT_TRUE(eng.Tap({50, 50}));
  EXPECT_TRUE(eng.Tap({150, 150}));
  EXPECT_EQ(under, 1);
  EXPECT_EQ(over, 1);

  over_obj->SetActive(false);
  EXPECT_TRUE(eng.Tap({150, 150}));
  EXPECT_EQ(under, 2);

  // A full-screen image without a button takes the tap and clicks nothing.
  Object* backdrop = eng.CreateObject("backdrop");
  backdrop->SetRect(At(0, 0, engine::kCanvasWidth, engine::kCanvasHeight));
  backdrop->AddComponent<Image>();
  EXPECT_FALSE(eng.Tap({50, 50}));
  EXPECT_EQ(under, 2);
  EXPECT_FALSE(eng.Tap({-5, 50})) << "outside every widget";
}

TEST_F(EngineTest, ClipKeepsHiddenContentFromTaps) {
  int clicks = 0;
  Object* viewport = eng.CreateObject("viewport");
  viewport->SetRect(At(0, 0, 100, 100));
  viewport->AddComponent<engine::Clip>();
  MakeButton(eng, "wide", At(0, 0, 300, 100), &clicks, viewport);
  EXPECT_TRUE(eng.Tap({50, 50}));
  EXPECT_FALSE(eng.Tap({200, 50}));
  EXPECT_EQ(clicks, 1);
}

// The topmost target under a point is the last one drawn there: clipped content, children reaching
// out of their parents, a root drawn over another, a target with no button over a button.
TEST_F(EngineTest, TheTopmostTargetIsTheLastDrawnUnderThePoint) {
  int clicks = 0;
  Object* low = eng.CreateObject("low");
  low->SetRect(At(0, 0, 400, 400));
  Object* viewport = eng.CreateObject("viewport", low);
  viewport->SetRect(At(50, 50, 100, 100));
  viewport->AddComponent<engine::Clip>();
  MakeButton(eng, "wide", At(-20, 0, 300, 40), &clicks, viewport);
  Object* inner = eng.CreateObject("inner", viewport);
  inner->SetRect(At(10, 30, 50, 50));
  inner->AddComponent<engine::Clip>();
  MakeButton(eng, "deep", At(0, 0, 200, 20), &clicks, inner);
  MakeButton(eng, "outside", At(200, 0, 100, 300), &clicks, low);
  Object* overhang = MakeButton(eng, "overhang", At(300, 300, 50, 50), &clicks, low);
  MakeButton(eng, "far", At(100, 100, 50, 50), &clicks, overhang);  // out of its parent's rectangle
  eng.CreateObject("cover", low)->SetRect(At(220, 10, 20, 20));
  eng.FindRoot("low")->Find("cover")->AddComponent<Image>();  // a target without a button
  Object* high = eng.CreateObject("high");
  high->sortOrder = 1;
  high->SetRect(At(0, 0, 400, 400));
  MakeButton(eng, "over", At(100, 0, 30, 400), &clicks, high);
  Object* hidden = MakeButton(eng, "hidden", At(0, 0, 400, 400), &clicks, high);
  hidden->SetActive(false);
  MakeButton(eng, "under", At(0, 0, 400, 400), &clicks)->sortOrder = -1;

  const auto lastDrawn = [&](engine::Vec2 p) {
    Object* last = nullptr;
    eng.VisitDrawOrder([&](Object& o, const engine::Rect& clip) {
      const auto* image = o.GetComponent<Image>();
      if (image && image->raycastTarget && clip.Contains(p) && eng.WorldRect(&o).Contains(p)) last = &o;
    });
    return last;
  };
  int hits = 0;
  for (float y = -10; y < 500; y += 7)
    for (float x = -10; x < 500; x += 7) {
      Object* want = lastDrawn({x, y});
      hits += want != nullptr ? 1 : 0;
      ASSERT_EQ(eng.TopmostTargetAt({x, y}), want) << x << ", " << y;
    }
  EXPECT_GT(hits, 1000);
  EXPECT_EQ(eng.TopmostTargetAt({120, 60})->name(), "over");
  EXPECT_EQ(eng.TopmostTargetAt({80, 82})->name(), "deep");
  EXPECT_EQ(eng.TopmostTargetAt({140, 85})->name(), "wide") << "the deep button is clipped away there";
  EXPECT_EQ(eng.TopmostTargetAt({420, 420})->name(), "far");
  EXPECT_EQ(eng.TopmostTargetAt({225, 15})->name(), "cover");
  EXPECT_EQ(eng.TopmostTargetAt({10, 300})->name(), "under");
}

// A 300 x 100 view scrolling sideways over a row of content, with its scrollbar.
struct ScrollingRow {
  explicit ScrollingRow(engine::Engine& e) {
    view = e.CreateObject("view");
    view->SetRect(At(0, 0, 300, 100));
    scroll = view->AddComponent<engine::ScrollRect>();
    Object* viewport = e.CreateObject("viewport", view);
    RectTransform stretch;
    stretch.anchorMin = {0, 0};
    stretch.anchorMax = {1, 1};
    stretch.sizeDelta = {0, 0};
    viewport->SetRect(stretch);
    content = e.CreateObject("content", viewport);
    RectTransform left;
    left.anchorMin = {0, 0};
    left.anchorMax = {0, 1};
    left.pivot = {0, 0.5f};
    left.sizeDelta = {0, 0};
    content->SetRect(left);
    row = content->AddComponent<engine::HorizontalLayout>();
    bar = e.CreateObject("bar", view);
    scroll->viewport = viewport;
    scroll->content = content;
    scroll->horizontalScrollbar = bar->AddComponent<engine::Scrollbar>();
  }
  Object* view;
  engine::ScrollRect* scroll;
  Object* content;
  engine::HorizontalLayout* row;
  Object* bar;
};

TEST_F(EngineTest, LayoutsPlaceChildrenAndTheScrollbarMovesTheContent) {
  ScrollingRow r(eng);
  Object* content = r.content;
  auto* scroll = r.scroll;
  auto* row = r.row;
  row->paddingLeft = row->paddingRight = 0;
  row->spacing = 0;
  for (int i = 0; i < 5; ++i) eng.CreateObject("r" + std::to_string(i), content)->SetSize({100, 100});

  EXPECT_FLOAT_EQ(content->size().x, 500.0f);
  EXPECT_FLOAT_EQ(eng.FindRoot("view")->Find("r2")->anchoredPosition().x, 250.0f);
  scroll->horizontalScrollbar->SetValue(1.0f);
  EXPECT_FLOAT_EQ(eng.WorldRect(content).x, -200.0f);
  scroll->horizontalScrollbar->SetValue(7.0f);
  EXPECT_FLOAT_EQ(scroll->horizontalScrollbar->value(), 1.0f);

  Object* board = eng.CreateObject("board");
  board->SetRect(At(0, 0, 300, 200));
  board->AddComponent<engine::GridLayout>()->constraintCount = 3;
  board->GetComponent<engine::GridLayout>()->spacing = 0;
  board->GetComponent<engine::GridLayout>()->maxCellSize = 1000;
  for (int i = 0; i < 6; ++i) eng.CreateObject("c" + std::to_string(i), board);
  engine::Rect c4 = eng.WorldRect(board->child(4));
  EXPECT_FLOAT_EQ(c4.w, 100.0f);
  EXPECT_FLOAT_EQ(c4.x, 100.0f);
  EXPECT_FLOAT_EQ(c4.y, 0.0f) << "the second row lies below the first";
}

// A scrollbar that hides while all of the content shows counts a row's trailing padding as no content.
TEST_F(EngineTest, AScrollbarHidesWhileEveryItemShowsWhole) {
  ScrollingRow r(eng);
  Object* content = r.content;
  auto* scroll = r.scroll;
  auto* row = r.row;
  row->paddingLeft = row->paddingRight = 4;
  row->spacing = 0;
  Object* bar = r.bar;
  scroll->horizontalScrollbar->hideWhenAllShows = true;
  auto barDrawn = [&] {
    bool drawn = false;
    eng.VisitDrawOrder([&](Object& o, const engine::Rect&) { drawn = drawn || &o == bar; });
    return drawn;
  };

  const struct {
    int items;
    float width;
    bool drawn;
  } cases[] = {{2, 100, false}, {3, 98, false} /* only the right padding is out of view */, {3, 99, true}, {4, 100, true}};
  for (const auto& c : cases) {
    for (size_t i = 0; i < content->childCount(); ++i) content->child(i)->SetActive(false);
    for (int i = 0; i < c.items; ++i) eng.CreateObject("r" + std::to_string(i), content)->SetSize({c.width, 100});
    EXPECT_EQ(barDrawn(), c.drawn) << c.items << " items of " << c.width;
  }
}

// A 400 x 400 zoom view holding a 4 x 4 grid of 100-unit buttons; each button counts its taps.
struct ZoomedGrid {
  explicit ZoomedGrid(engine::Engine& e) {
    view = e.CreateObject("view");
    view->SetRect(At(0, 0, 400, 400));
    view->AddComponent<engine::Clip>();
    auto* grid = view->AddComponent<engine::GridLayout>();
    grid->constraintCount = 4;
    grid->spacing = 0;
    grid->maxCellSize = 100;
    zoom = view->AddComponent<engine::ZoomView>();
    for (int i = 0; i < 16; ++i) {
      Object* cell = MakeButton(e, "c" + std::to_string(i), At(0, 0, 10, 10), &clicks[i], view);
      e.CreateObject("label", cell)->SetRect(At(0, 0, 10, 10));
    }
  }
  Object* view;
  engine::ZoomView* zoom;
  int clicks[16] = {};
};

TEST_F(EngineTest, AZoomViewMagnifiesAboutItsAnchorAndHoldsItsChildrenOverTheView) {
  ZoomedGrid g(eng);
  const engine::Rect laidOut = eng.WorldRect(g.view->child(12));  // bottom left
  EXPECT_FLOAT_EQ(laidOut.x, 0.0f);
  EXPECT_FLOAT_EQ(laidOut.y, 0.0f);

  g.zoom->ZoomAt(2.0f, {100, 100});
  engine::Rect r = eng.WorldRect(g.view->child(12));
  EXPECT_FLOAT_EQ(r.x, -100.0f) << "the anchor stays where it was";
  EXPECT_FLOAT_EQ(r.w, 200.0f);
  EXPECT_FLOAT_EQ(eng.WorldRect(g.view->child(12)->child(0)).w, 20.0f) << "what lies inside grows too";
  eng.Tap({350, 50});
  EXPECT_EQ(g.clicks[14], 1) << "taps reach what is drawn there";
  EXPECT_FALSE(eng.IsShown(g.view->child(0))) << "the top left corner is pushed out of the view";
  EXPECT_FALSE(eng.Tap({-50, 350}));

  g.zoom->PanBy({1000, -1000});
  EXPECT_FLOAT_EQ(eng.WorldRect(g.view->child(12)).x, 0.0f) << "no gap opens at the left";
  EXPECT_FLOAT_EQ(eng.WorldRect(g.view->child(0)).y + 200.0f, 400.0f) << "nor at the top";

  g.zoom->Reveal(eng.WorldRect(g.view->child(15)));  // the bottom right, out of view
  EXPECT_TRUE(eng.IsShown(g.view->child(15)));
  r = eng.WorldRect(g.view->child(15));
  EXPECT_FLOAT_EQ(r.x + r.w, 400.0f) << "moved no further than needed";
  EXPECT_FLOAT_EQ(r.y, 0.0f);
  const engine::Rect back = g.zoom->Unzoomed(r);
  EXPECT_FLOAT_EQ(back.x, 300.0f);
  EXPECT_FLOAT_EQ(back.w, 100.0f);

  g.zoom->ZoomAt(100.0f, {200, 200});
  EXPECT_FLOAT_EQ(g.zoom->zoom(), 4.0f) << "twice the tap zoom at most";
  g.zoom->ToggleAt({200, 200});
  EXPECT_FLOAT_EQ(g.zoom->zoom(), 1.0f);
  r = eng.WorldRect(g.view->child(12));
  EXPECT_FLOAT_EQ(r.x, laidOut.x) << "at zoom 1 everything is where the layout put it";
  EXPECT_FLOAT_EQ(r.y, laidOut.y);
}

TEST_F(EngineTest, APointersQuickSecondTapIsATapADragPansAndAPinchIsNoTap) {
  ZoomedGrid g(eng);
  engine::PointerInput pointer(eng);
  auto tap = [&](Vec2 p) {
    pointer.Press(p);
    pointer.Release(p);
  };
  tap({50, 50});
  EXPECT_EQ(g.clicks[12], 1);
  eng.Advance(0.15);
  tap({60, 60});
  EXPECT_EQ(g.clicks[12], 2) << "two taps are two taps, however quick";
  EXPECT_FLOAT_EQ(g.zoom->zoom(), 1.0f);
  eng.RunEvent([&] { g.zoom->ToggleAt({60, 60}); });
  EXPECT_FLOAT_EQ(g.zoom->zoom(), 2.0f);

  const engine::Rect before = eng.WorldRect(g.view->child(12));
  pointer.Press({200, 200});
  pointer.Move({250, 230});
  pointer.Release({300, 240});
  const engine::Rect after = eng.WorldRect(g.view->child(12));
  EXPECT_FLOAT_EQ(before.x, -60.0f);
  EXPECT_FLOAT_EQ(after.x, 0.0f) << "held at the left edge";
  EXPECT_FLOAT_EQ(after.y - before.y, 40.0f) << "the content follows the pointer";
  int taps = 0;
  for (int c : g.clicks) taps += c;
  EXPECT_EQ(taps, 2) << "a drag taps nothing";

  pointer.Press({200, 200});
  pointer.PinchStart({150, 200}, {250, 200});
  pointer.PinchMove({175, 200}, {225, 200});  // half as far apart
  pointer.PinchEnd();
  pointer.Release({200, 200});
  EXPECT_FLOAT_EQ(g.zoom->zoom(), 1.0f);
  taps = 0;
  for (int c : g.clicks) taps += c;
  EXPECT_EQ(taps, 2) << "the finger that began the pinch taps nothing";

  pointer.WheelZoom({200, 200}, 2.0f);
  EXPECT_FLOAT_EQ(g.zoom->zoom(), 1.5625f);
}

TEST_F(EngineTest, InputThatBeganBeforeASceneLoadIsDropped) {
  int clicks = 0;
  eng.RegisterScene("S", [&](engine::Engine& e) { MakeButton(e, "b", At(0, 0, 100, 100), &clicks); });
  eng.LoadScene("S");
  engine::PointerInput pointer(eng);
  pointer.Press({50, 50});
  eng.RunEvent([&] { eng.LoadScene("S"); });
  pointer.Release({50, 50});
  EXPECT_EQ(clicks, 0) << "pressed on the scene that went";

  // A button that loads the scene: a quick second tap on it lands on the new scene.
  eng.RegisterScene("T", [&](engine::Engine& e) {
    Object* b = MakeButton(e, "b", At(0, 0, 100, 100), &clicks);
    b->GetComponent<Button>()->AddListener([&e] { e.LoadScene("T"); });
  });
  eng.LoadScene("T");
  pointer.Press({50, 50});
  pointer.Release({50, 50});
  eng.Advance(0.1);
  pointer.Press({52, 50});
  pointer.Release({52, 50});
  EXPECT_EQ(clicks, 1) << "the second tap was aimed at the scene its first tap replaced";
  eng.Advance(0.5);
  pointer.Press({52, 50});
  pointer.Release({52, 50});
  EXPECT_EQ(clicks, 2);
}

TEST_F(EngineTest, SceneLoadKeepsOnlyPersistentObjects) {
  int builds = 0;
  eng.RegisterScene("S", [&](engine::Engine& e) {
    ++builds;
    e.CreateObject("scene-object")->AddComponent<Probe>("s" + std::to_string(builds));
  });
  Object* keep = eng.CreateObject("keeper");
  eng.DontDestroyOnLoad(keep);
  eng.LoadScene("S");
  EXPECT_EQ(eng.sceneName(), "S");
  eng.RunEvent([&] { eng.LoadScene("S"); });
  EXPECT_EQ(builds, 2);
  EXPECT_NE(eng.FindRoot("keeper"), nullptr);
  EXPECT_EQ(eng.roots().size(), 2u);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"s1.Awake", "s1.Start", "s1.OnDestroy", "s2.Awake", "s2.Start"}));
}

TEST_F(EngineTest, ScreenPositionIsInPixelsFromTheBottomLeft) {
  env.screen.Set(1500, 2668, 160);
  Object* o = eng.CreateObject("o");
  o->SetRect(At(100, 200, 10, 10));
  engine::Vec2 p = eng.ScreenPosition(o);
  EXPECT_FLOAT_EQ(p.x, 200.0f);
  EXPECT_FLOAT_EQ(p.y, 400.0f);
  // A screen on its side gets a canvas on its side that covers it, shorter side 750 units and longer
  // at least 1334: here 1334 x 890, within a pixel of every edge.
  env.screen.Set(2000, 1334, 160);
  EXPECT_EQ(eng.CanvasSize(), (engine::Vec2{1334.0f, 890.0f}));
  EXPECT_LT(eng.CanvasOffset().x, 0.5f);
  EXPECT_LT(eng.CanvasOffset().y, 0.5f);
  p = eng.ScreenPosition(o);
  EXPECT_FLOAT_EQ(p.x, eng.CanvasOffset().x + eng.CanvasScale() * 100.0f);
}

// The canvas for each shape: the phone's shapes upright and turned, squarer tablets, the reference.
TEST_F(EngineTest, TheCanvasCoversEveryShapeAndTurningKeepsItsUnit) {
  const struct {
    int w, h;
    float cw, ch;
  } shapes[] = {{750, 1334, 750, 1334}, {390, 844, 750, 1623}, {844, 390, 1623, 750},  {320, 568, 752, 1334},
                {768, 1024, 1001, 1334}, {1024, 768, 1334, 1001}, {1000, 1000, 1334, 1334}};
  for (const auto& s : shapes) {
    env.screen.Set(s.w, s.h, 160);
    EXPECT_EQ(eng.CanvasSize(), (engine::Vec2{s.cw, s.ch})) << s.w << "x" << s.h;
    const float scale = eng.CanvasScale();
    env.screen.Set(s.h, s.w, 160);
    EXPECT_FLOAT_EQ(eng.CanvasScale(), scale) << s.w << "x" << s.h << " turned";
  }
}

TEST(Pcg32Test, SameSeedSameNumbersOnEveryPlatform) {
  engine::Pcg32 a(42);
  // Fixed values: a change here changes every seeded level order and test.
  std::vector<int> got;
  for (int i = 0; i < 5; ++i) got.push_back(a.Range(0, 1000));
  EXPECT_EQ(got, (std::vector<int>{783, 97, 824, 955, 955}));
  engine::Pcg32 c(7);
  for (int i = 0; i < 1000; ++i) {
    EXPECT_EQ(c.Range(0, 1), 0);
    int v = c.Range(-3, 4);
    EXPECT_GE(v, -3);
    EXPECT_LT(v, 4);
  }
}

TEST(ResourcesTest, PathsThatLeaveTheFolderAreRefused) {
  for (const char* bad : {"../x", "Data/../../etc/passwd", "/etc/passwd", "Data//x", "Data/x y", ""})
    EXPECT_FALSE(engine::IsSafeResourcePath(bad)) << bad;
  EXPECT_TRUE(engine::IsSafeResourcePath("Data/lst_12"));
}

}  // namespace
