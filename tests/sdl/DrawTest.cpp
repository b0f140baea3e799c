// Draws scenes of engine widgets with SDL's software renderer into a surface and reads the pixels.
#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "TestEnv.h"
#include "backends/sdl/RendererPainter.h"
#include "backends/sdl/SceneDrawer.h"
#include "backends/sdl/TextCache.h"
#include "backends/sdl/TtfText.h"

using digitfit::sdl::SceneDrawer;
using digitfit::sdl::TextCache;
using engine::Color;
using engine::Object;

namespace {

struct Rgb {
  int r, g, b;
};

// A rectangle in canvas units from the canvas' bottom left.
engine::RectTransform Place(float x, float y, float w, float h) {
  engine::RectTransform rt;
  rt.anchorMin = rt.anchorMax = {0.0f, 0.0f};
  rt.pivot = {0.0f, 0.0f};
  rt.anchoredPosition = {x, y};
  rt.sizeDelta = {w, h};
  return rt;
}

class DrawTest : public ::testing::Test {
 protected:
  static void TearDownTestSuite() { SDL_Quit(); }

  void SetUp() override {
    std::string dir = DIGITFIT_TEST_FONT_DIR;
    if (!std::filesystem::exists(dir + "/DejaVuSans.ttf")) GTEST_SKIP() << "no DejaVu font in " << dir;
    fonts_ = std::make_unique<digitfit::sdl::TtfText>(
        digitfit::sdl::FontFiles{dir + "/DejaVuSans.ttf", dir + "/DejaVuSans-Bold.ttf"});
    std::string why;
    ASSERT_TRUE(fonts_->Load(why)) << why;
    env.engine.screenColour = {24.0f / 255.0f, 24.0f / 255.0f, 28.0f / 255.0f, 1.0f};
    Resize(375, 667);
  }
  void TearDown() override { Release(); }

  void Release() {
    drawer.reset();
    texts.reset();
    painter.reset();
    if (renderer) SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
    renderer = nullptr;
    surface = nullptr;
  }

  // The output (and so the engine's screen) becomes w x h pixels.
  void Resize(int w, int h) {
    Release();
    env.screen.Set(w, h, 96.0f);
    surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(surface, nullptr);
    renderer = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(renderer, nullptr) << SDL_GetError();
    painter = std::make_unique<digitfit::sdl::RendererPainter>(renderer);
    texts = std::make_unique<TextCache>(*painter, *fonts_);
    drawer = std::make_unique<SceneDrawer>(*painter, *texts);
  }

  Object* Box(const engine::RectTransform& rt, Color c, Object* parent = nullptr) {
    Object* o = env.engine.CreateObject("box", parent);
    o->SetRect(rt);
    o->AddComponent<engine::Image>()->SetColor(c);
    return o;
  }
  engine::Text* Label(const engine::RectTransform& rt, const std::string& s, float size, Color c,
                      engine::TextAlign align = engine::TextAlign::Center, Object* parent = nullptr) {
    Object* o = env.engine.CreateObject("label", parent);
    o->SetRect(rt);
    auto* t = o->AddComponent<engine::Text>();
    t->SetText(s);
    t->SetColor(c);
    t->fontSize = size;
    t->align = align;
    return t;
  }

  void Draw() {
    drawer->Draw(env.engine);
    painter->Present(drawer->damage().rects());
  }

  Rgb At(int x, int y) const {
    const auto* p = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch + x * 4;
    return {p[0], p[1], p[2]};
  }
  bool IsBackground(int x, int y) const {
    Rgb p = At(x, y);
    return p.r == 24 && p.g == 24 && p.b == 28;
  }
  // The bounding box of the pixels that are not background, in output pixels.
  SDL_Rect Ink(SDL_Rect within) const {
    int x0 = within.x + within.w;
    int y0 = within.y + within.h;
    int x1 = -1;
    int y1 = -1;
    for (int y = within.y; y < within.y + within.h; ++y)
      for (int x = within.x; x < within.x + within.w; ++x)
        if (!IsBackground(x, y)) {
          x0 = std::min(x0, x);
          y0 = std::min(y0, y);
          x1 = std::max(x1, x);
          y1 = std::max(y1, y);
        }
    return x1 < 0 ? SDL_Rect{0, 0, 0, 0} : SDL_Rect{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
  }

  TestEnv env;
  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
  std::unique_ptr<digitfit::sdl::RendererPainter> painter;
  std::unique_ptr<TextCache> texts;
  std::unique_ptr<SceneDrawer> drawer;

 protected:
  std::unique_ptr<digitfit::sdl::TtfText> fonts_;
};

void ExpectColour(Rgb got, Rgb want, const char* where) {
  EXPECT_NEAR(got.r, want.r, 2) << where;
  EXPECT_NEAR(got.g, want.g, 2) << where;
  EXPECT_NEAR(got.b, want.b, 2) << where;
}

TEST_F(DrawTest, RectanglesStandOnTheCanvasBottomAndBlendByAlpha) {
  // At 375 x 667 one canvas unit is half a pixel and the canvas' bottom is the last pixel row.
  Box(Place(0, 0, 100, 100), {1, 0, 0, 1});
  Box(Place(50, 0, 100, 100), {0, 0, 1, 0.5f});
  Box(Place(0, 0, 10, 10), {0, 0, 0, 0});  // fully transparent: draws nothing
  Draw();
  ExpectColour(At(12, 660), {255, 0, 0}, "red alone");
  ExpectColour(At(3, 664), {255, 0, 0}, "under the transparent box");
  ExpectColour(At(37, 660), {127, 0, 128}, "blue at half over red");
  ExpectColour(At(60, 660), {12, 12, 142}, "blue at half over the background");
  EXPECT_TRUE(IsBackground(12, 610));  // above: y grows upward on the canvas
  EXPECT_TRUE(IsBackground(80, 660));
  // The edges fall on whole pixels: 100 canvas units are pixels 0 to 49.
  EXPECT_FALSE(IsBackground(0, 666));
  EXPECT_FALSE(IsBackground(74, 617));
  EXPECT_TRUE(IsBackground(75, 617));
  EXPECT_TRUE(IsBackground(0, 616));
}

TEST_F(DrawTest, AClipHoldsItsDescendantsInAndNothingAfterIt) {
  Object* view = Box(Place(100, 100, 200, 200), {0, 0, 0, 0});
  view->AddComponent<engine::Clip>();
  Object* wide = env.engine.CreateObject("wide", view);
  engine::RectTransform all;
  all.anchorMin = {0, 0};
  all.anchorMax = {0, 0};
  all.pivot = {0, 0};
  all.anchoredPosition = {-100, -100};
  all.sizeDelta = {750, 1334};
  wide->SetRect(all);
  wide->AddComponent<engine::Image>()->SetColor({0, 1, 0, 1});
  Label(Place(0, 0, 200, 200), "88", 60, {1, 1, 1, 1}, engine::TextAlign::Center, view);
  // Drawn after the clipped label, outside the clip: it must be whole.
  Box(Place(400, 1000, 300, 100), {1, 1, 0, 1});
  Draw();
  ExpectColour(At(60, 667 - 60), {0, 255, 0}, "inside the clip");
  EXPECT_TRUE(IsBackground(40, 667 - 60)) << "left of the clip";
  EXPECT_TRUE(IsBackground(60, 667 - 160)) << "above the clip";
  ExpectColour(At(210, 667 - 510), {255, 255, 0}, "the box after the clip");
  ExpectColour(At(345, 667 - 545), {255, 255, 0}, "the box's far corner");
}

// A wider window gets a wider canvas and a taller one a taller canvas, each filling it, with no band
// at any edge.
TEST_F(DrawTest, TheCanvasFillsAWiderAndATallerWindow) {
  Resize(500, 667);  // a canvas of 1000 x 1334 at scale 0.5
  Box(Place(0, 0, 1000, 1334), {1, 1, 1, 1});
  Draw();
  ExpectColour(At(0, 300), {255, 255, 255}, "left edge of the canvas");
  ExpectColour(At(499, 300), {255, 255, 255}, "right edge of the canvas");
  ExpectColour(At(250, 0), {255, 255, 255}, "top of the canvas");
  ExpectColour(At(250, 666), {255, 255, 255}, "bottom of the canvas");

  Resize(375, 1000);  // taller: a canvas of 750 x 2000 at the same scale
  EXPECT_FLOAT_EQ(env.engine.CanvasHeight(), 2000.0f);
  Box(Place(0, 0, 750, 2000), {1, 1, 1, 1});
  Draw();
  ExpectColour(At(100, 1), {255, 255, 255}, "top of the canvas");
  ExpectColour(At(100, 998), {255, 255, 255}, "bottom of the canvas");
}

// A rounded image leaves its corners to what lies under it; a caption with padding shrinks onto one
// line inside it rather than wrap.
TEST_F(DrawTest, RoundedCornersAndCaptionsThatKeepTheirPadding) {
  auto* tile = Box(Place(0, 0, 200, 200), {1, 1, 1, 1})->GetComponent<engine::Image>();
  tile->cornerRadius = 40;  // 20 pixels at half scale
  Draw();
  EXPECT_TRUE(IsBackground(1, 665)) << "the corner is cut";
  ExpectColour(At(10, 657), {255, 255, 255}, "inside the rounding");
  ExpectColour(At(50, 620), {255, 255, 255}, "the middle");

  auto* caption = Label(Place(0, 400, 200, 80), "SETTINGS", 60, {1, 1, 1, 1});
  caption->padding = 12;
  Draw();
  const SDL_Rect ink = Ink({0, 667 - 240, 100, 40});
  EXPECT_GE(ink.x, 5) << "clear of the left side";
  EXPECT_LE(ink.x + ink.w, 95) << "clear of the right side";
  EXPECT_LT(ink.h, 30) << "one line";
}

// Each mark shows beside its colour in a grey picture, and only while the widget shows that colour.
TEST_F(DrawTest, AColourMarkShowsInGreyOnlyWithItsColour) {
  auto grey = [](Rgb p) { return (p.r * 299 + p.g * 587 + p.b * 114) / 1000; };
  const engine::Color green{0, 1, 0, 1};
  const struct {
    engine::MarkShape shape;
    float fx, fy;  // a point of the mark, as shares of the widget from its top left
  } marks[] = {{engine::MarkShape::BottomBar, 0.5f, 0.84f},
               {engine::MarkShape::CornerTriangle, 0.84f, 0.86f},
               {engine::MarkShape::CornerDot, 0.79f, 0.21f},
               {engine::MarkShape::Stripes, -1.0f, -1.0f}};
  engine::Image* image = Box(Place(0, 0, 200, 200), green)->GetComponent<engine::Image>();
  for (const auto& m : marks) {
    image->SetColor(green);
    image->marks = {{green, m.shape, {0, 0, 0, 0.6f}}};
    Draw();
    // 200 units are 100 pixels: the widget covers pixels 0 to 99 across and 567 to 666 down.
    const int plain = grey(At(25, 567 + 25));
    int differ = 0;
    if (m.fx < 0) {
      for (int x = 0; x < 100; ++x) differ += std::abs(grey(At(x, 567 + 50)) - plain) > 30;
      EXPECT_GT(differ, 15) << "stripes cross the middle row";
      EXPECT_LT(differ, 85) << "between stripes the colour shows";
    } else {
      differ = std::abs(grey(At(static_cast<int>(m.fx * 100), 567 + static_cast<int>(m.fy * 100))) - plain);
      EXPECT_GT(differ, 30) << "mark " << static_cast<int>(m.shape);
    }
    image->SetColor({1, 0, 0, 1});
    Draw();
    const int red = grey(At(25, 567 + 25));
    for (int y = 567; y < 667; y += 7)
      for (int x = 0; x < 100; x += 7) ASSERT_EQ(grey(At(x, y)), red) << "no mark on another colour, at " << x << "," << y;
  }
}

TEST_F(DrawTest, LabelsTakeTheirColourAlignmentAndWrapInsideTheirRectangle) {
  const SDL_Rect row{0, 667 - 100, 375, 100};  // the label's rectangle in pixels
  auto* t = Label(Place(0, 0, 750, 200), "8", 80, {1, 0, 0, 1});
  Draw();
  SDL_Rect centre = Ink(row);
  ASSERT_GT(centre.w, 0);
  EXPECT_NEAR(centre.x + centre.w / 2, 187, 3);
  EXPECT_NEAR(centre.y + centre.h / 2, 667 - 50, 4);
  EXPECT_NEAR(centre.h, 29, 4);  // a digit of 80 canvas units is about 29 pixels tall at half scale
  Rgb ink = At(centre.x + centre.w / 2, centre.y + 1);
  EXPECT_GT(ink.r, 150);
  EXPECT_LT(ink.g, 60);

  t->align = engine::TextAlign::Left;
  env.engine.MarkChanged();
  Draw();
  SDL_Rect left = Ink(row);
  EXPECT_LE(left.x, 4);
  t->align = engine::TextAlign::Right;
  Draw();
  SDL_Rect right = Ink(row);
  EXPECT_GE(right.x + right.w, 371);

  // Too long for one line: wrapped within the rectangle's width, several lines high.
  t->align = engine::TextAlign::Center;
  t->fontSize = 40;
  t->SetText("CANNOT COMPLETE THIS CAUSE IT MAKE NUMBERS THAT DO NOT EXIST IN THE LEVEL");
  engine::Object* o = t->object();
  o->SetRect(Place(200, 400, 350, 400));
  Draw();
  SDL_Rect para = Ink({0, 0, 375, 667});
  EXPECT_GE(para.x, 100);
  EXPECT_LE(para.x + para.w, 275);
  EXPECT_GT(para.h, 4 * 15);
}

// A label that fits on one line is one picture at every width it fits (a box a pixel wider after a
// layout rasterises nothing); narrower than its line it is another picture, wrapped.
TEST_F(DrawTest, ALabelOnOneLineIsOnePictureAtEveryWidthItFitsAndWrappedBelowIt) {
  const auto shown = [this] {
    const auto* p = static_cast<const uint8_t*>(surface->pixels);
    return std::vector<uint8_t>(p, p + surface->h * surface->pitch);
  };
  const auto expectAsIfWhole = [&](const char* where) {
    const std::vector<uint8_t> byParts = shown();
    drawer->Invalidate();
    Draw();
    EXPECT_TRUE(byParts == shown()) << where << ": painted by parts as it is whole";
  };
  auto* t = Label(Place(0, 0, 400, 100), "WELL DONE", 40, {1, 1, 1, 1});
  Draw();
  const SDL_Rect line = Ink({0, 0, 375, 667});
  ASSERT_GT(line.w, 0);
  for (float width : {401.0f, 402.0f, 430.0f, 600.0f}) {
    t->object()->SetRect(Place(0, 0, width, 100));
    Draw();
    EXPECT_EQ(Ink({0, 0, 375, 667}).h, line.h) << width;
  }
  t->align = engine::TextAlign::Left;
  env.engine.MarkChanged();
  Draw();
  EXPECT_EQ(texts->rasterised(), 1u) << "one picture for every width and alignment on one line";
  expectAsIfWhole("on one line");

  t->object()->SetRect(Place(0, 0, static_cast<float>(2 * line.w - 20), 100));  // a pixel or more narrower than the line
  Draw();
  EXPECT_GT(Ink({0, 0, 375, 667}).h, line.h * 3 / 2) << "too narrow: on two lines";
  EXPECT_EQ(texts->rasterised(), 2u);
  expectAsIfWhole("wrapped");

  t->object()->SetRect(Place(0, 0, 400, 100));
  Draw();
  EXPECT_EQ(Ink({0, 0, 375, 667}).h, line.h) << "wide again: on one line again";
  expectAsIfWhole("on one line again");
}

TEST_F(DrawTest, BoldLabelsAreHeavier) {
  auto* t = Label(Place(0, 0, 750, 200), "1209", 60, {1, 1, 1, 1});
  Draw();
  auto count = [&] {
    int n = 0;
    for (int y = 567; y < 667; ++y)
      for (int x = 0; x < 375; ++x) n += At(x, y).r > 128 ? 1 : 0;
    return n;
  };
  int regular = count();
  t->bold = true;
  Draw();
  EXPECT_GT(count(), regular * 5 / 4);
}

TEST_F(DrawTest, EachLabelIsRasterisedOnceAndFreedOnceUnused) {
  auto* a = Label(Place(0, 0, 300, 100), "38591", 40, {1, 1, 1, 1});
  Label(Place(0, 200, 300, 100), "38591", 40, {0, 0, 0, 1});  // same picture, other colour
  Draw();
  Draw();
  EXPECT_EQ(texts->rasterised(), 1u);
  a->SetColor({0, 1, 0, 1});
  Draw();
  EXPECT_EQ(texts->rasterised(), 1u) << "a colour change needs no new picture";
  a->SetText("48371");
  Draw();
  EXPECT_EQ(texts->rasterised(), 2u);
  EXPECT_EQ(texts->size(), 2u);

  // Scrolled out of its clip, a label is not rasterised at all.
  Object* view = Box(Place(0, 600, 100, 100), {0, 0, 0, 0});
  view->AddComponent<engine::Clip>();
  Label(Place(200, 0, 100, 100), "970828", 40, {1, 1, 1, 1}, engine::TextAlign::Center, view);
  Draw();
  EXPECT_EQ(texts->rasterised(), 2u);

  a->object()->SetActive(false);
  for (int i = 0; i < 40; ++i) Draw();
  EXPECT_EQ(texts->size(), 1u) << "only the label still shown is kept";
}

}  // namespace

// A front end spreads a first frame's labels over a few turns: each turn rasterises while it has
// time, only labels the next frame shows, and the frame then finds every one ready.
TEST_F(DrawTest, PreparedLabelsAreTheNextFramesAndStopWhenTimeRunsOut) {
  Label(Place(0, 0, 750, 200), "12", 60, {1, 1, 1, 1});
  Label(Place(0, 300, 750, 200), "34", 60, {1, 1, 1, 1});
  Label(Place(0, 600, 750, 200), "56", 60, {1, 1, 1, 1});
  Label(Place(0, 1500, 750, 200), "off the screen", 60, {1, 1, 1, 1});
  Label(Place(0, 900, 750, 200), "unseen", 60, {1, 1, 1, 0});
  EXPECT_FALSE(drawer->PrepareLabels(env.engine, [] { return false; }));
  EXPECT_EQ(texts->rasterised(), 1u) << "one label a turn when time is out at once";
  EXPECT_TRUE(drawer->PrepareLabels(env.engine, [] { return true; }));
  EXPECT_EQ(texts->rasterised(), 3u) << "the three on screen, and no label that the frame does not show";
  Draw();
  EXPECT_EQ(texts->rasterised(), 3u) << "the frame rasterises nothing more";
  EXPECT_GT(Ink({0, 667 - 50, 375, 50}).w, 0) << "and draws the prepared labels";
}

namespace {

// The renderer's painting, and a picture per label and colour made ahead, as the browser's canvas
// makes them: what it was asked to make, in order.
class PreparingPainter final : public digitfit::sdl::Painter {
 public:
  explicit PreparingPainter(Painter& inner) : inner_(inner) {}
  std::string Name() const override { return inner_.Name(); }
  void OutputSize(int& w, int& h) override { inner_.OutputSize(w, h); }
  bool Begin() override { return inner_.Begin(); }
  void SetClip(const digitfit::sdl::PixelRect& clip) override { inner_.SetClip(clip); }
  void Fill(const digitfit::sdl::PixelRect& r, digitfit::sdl::Rgba c) override { inner_.Fill(r, c); }
  void Draw(Image image, const digitfit::sdl::PixelRect& r, digitfit::sdl::Rgba c) override {
    inner_.Draw(image, r, c);
  }
  bool Prepare(Image image, digitfit::sdl::Rgba c) override {
    for (const auto& [i, colour] : made)
      if (i == image && colour.r == c.r && colour.g == c.g && colour.b == c.b) return false;
    made.emplace_back(image, c);
    return true;
  }
  void Present(const std::vector<digitfit::sdl::PixelRect>& damage) override { inner_.Present(damage); }
  Image MakeImage(SDL_Surface* label) override { return inner_.MakeImage(label); }
  void FreeImage(Image image) override { inner_.FreeImage(image); }

  std::vector<std::pair<Image, digitfit::sdl::Rgba>> made;

 private:
  Painter& inner_;
};

// A large label's rasterising and its picture in colour can each fill a phone's task: a turn out of
// time stops between them, and the next one goes on where it stopped.
TEST_F(DrawTest, PreparedLabelsAreMadeInTheirColoursATurnAfterTheirRasterising) {
  PreparingPainter preparing(*painter);
  TextCache cache(preparing, *fonts_);
  SceneDrawer drawing(preparing, cache);
  Label(Place(0, 0, 750, 200), "12", 60, {1, 0, 0, 1});
  Label(Place(0, 300, 750, 200), "12", 60, {0, 0, 1, 1});  // the same picture in another colour
  Label(Place(0, 600, 750, 200), "34", 60, {1, 1, 1, 1});
  const auto outOfTime = [] { return false; };
  const std::vector<std::pair<size_t, size_t>> turns = {{1, 0}, {1, 1}, {1, 2}, {2, 2}, {2, 3}};
  for (const auto& [rasterised, made] : turns) {
    EXPECT_FALSE(drawing.PrepareLabels(env.engine, outOfTime));
    EXPECT_EQ(cache.rasterised(), rasterised);
    EXPECT_EQ(preparing.made.size(), made);
  }
  EXPECT_TRUE(drawing.PrepareLabels(env.engine, outOfTime)) << "every label ready in every colour";
  ASSERT_EQ(preparing.made.size(), 3u);
  EXPECT_EQ(preparing.made[0].first, preparing.made[1].first);
  EXPECT_EQ(preparing.made[0].second.r, 255);
  EXPECT_EQ(preparing.made[1].second.b, 255);
  EXPECT_EQ(preparing.made[2].second.g, 255);
}

}  // namespace
