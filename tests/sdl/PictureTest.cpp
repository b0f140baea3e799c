// The fast way of drawing (a frame paints only what changed) against the slow way (every frame
// painted whole): through a game of taps, dialogs and timed effects on the fixture level, the two
// pictures are the same pixel for pixel, after every step. With SDL's software renderer on surfaces
// (no display needed), and with the OpenGL renderer in a window where a display has one.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "GameHarness.h"
#include "backends/sdl/RendererPainter.h"
#include "backends/sdl/SceneDrawer.h"
#include "backends/sdl/TextCache.h"
#include "backends/sdl/TtfText.h"

using digitfit::sdl::RendererPainter;
using digitfit::sdl::SceneDrawer;
using digitfit::sdl::TextCache;

namespace {

// Half a 1170 x 2532 phone, so that every step is compared quickly.
constexpr int kWidth = 585;
constexpr int kHeight = 1266;

// SDL's software renderer on a surface of its own, which is its picture.
struct SoftwareSurface {
  SoftwareSurface()
      : surface(SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888)),
        renderer(surface ? SDL_CreateSoftwareRenderer(surface) : nullptr) {}
  ~SoftwareSurface() {
    if (renderer) SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
  }
  SDL_Surface* surface;
  SDL_Renderer* renderer;
};

// One way of drawing the game: its own painter on the renderer (or on a software surface of its
// own), its own labels.
struct Way {
  Way(SDL_Renderer* shared, const digitfit::sdl::FontFiles& files, bool everything)
      : own(shared ? nullptr : std::make_unique<SoftwareSurface>()),
        painter(shared ? shared : own->renderer),
        fonts(files),
        texts(painter, fonts),
        drawer(painter, texts) {
    std::string why;
    EXPECT_TRUE(fonts.Load(why)) << why;
    drawer.everything = everything;
  }
  std::vector<uint8_t> Draw(engine::Engine& engine) {
    drawer.Draw(engine);
    std::vector<uint8_t> pixels;
    int w = 0;
    int h = 0;
    EXPECT_TRUE(painter.ReadPixels(pixels, w, h)) << SDL_GetError();
    EXPECT_EQ(w, kWidth);
    EXPECT_EQ(h, kHeight);
    painter.Present(drawer.damage().rects());
    return pixels;
  }
  std::unique_ptr<SoftwareSurface> own;
  RendererPainter painter;
  digitfit::sdl::TtfText fonts;
  TextCache texts;
  SceneDrawer drawer;
};

class PictureTest : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    const std::string dir = DIGITFIT_TEST_FONT_DIR;
    if (!std::filesystem::exists(dir + "/DejaVuSans.ttf")) GTEST_SKIP() << "no DejaVu font in " << dir;
    ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
    if (GetParam() != "software") {
      if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display for an OpenGL window";
      ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
      window_ = SDL_CreateWindow("picture test", 0, 0, kWidth, kHeight, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
      ASSERT_NE(window_, nullptr) << SDL_GetError();
      SDL_SetHint(SDL_HINT_RENDER_DRIVER, GetParam().c_str());
      renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
      SDL_RendererInfo info{};
      if (renderer_ == nullptr || SDL_GetRendererInfo(renderer_, &info) != 0 || GetParam() != info.name)
        GTEST_SKIP() << "no " << GetParam() << " renderer here: " << SDL_GetError();
    }
    const digitfit::sdl::FontFiles fonts{dir + "/DejaVuSans.ttf", dir + "/DejaVuSans-Bold.ttf"};
    fast_ = std::make_unique<Way>(renderer_, fonts, false);
    whole_ = std::make_unique<Way>(renderer_, fonts, true);
  }
  void TearDown() override {
    fast_.reset();
    whole_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    TTF_Quit();
    SDL_Quit();
  }

  // Runs the line, draws both ways and compares. The fast way's damage, as a share of the picture.
  double Step(GameHarness& game, const std::string& line) {
    SCOPED_TRACE(line);
    if (!line.empty()) game.Run(line);
    const std::vector<uint8_t> fast = fast_->Draw(game.session->engine());
    const std::vector<uint8_t> whole = whole_->Draw(game.session->engine());
    size_t differ = 0;
    size_t first = 0;
    for (size_t i = 0; i < fast.size(); i += 4)
      if (fast[i] != whole[i] || fast[i + 1] != whole[i + 1] || fast[i + 2] != whole[i + 2]) {
        if (differ++ == 0) first = i / 4;
      }
    EXPECT_EQ(differ, 0u) << "pixels differ after '" << line << "', the first at " << first % kWidth << ","
                          << first / kWidth;
    return static_cast<double>(fast_->drawer.damage().Area()) / (kWidth * kHeight);
  }

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;  // shared by both ways, each with a picture of its own; none in software
  std::unique_ptr<Way> fast_;
  std::unique_ptr<Way> whole_;
};

TEST_P(PictureTest, PaintingWhatChangedGivesThePicturePaintedWhole) {
  GameHarness game(1, "game", "", DIGITFIT_TEST_FIXTURES "/levels", kWidth, kHeight);
  game.Run("pref HOWTO_SEEN 1\npref TOTAL_COIN 1000\nload GameScene");
  EXPECT_EQ(Step(game, ""), 1.0) << "the first frame paints everything";
  EXPECT_EQ(Step(game, ""), 0.0) << "a frame with nothing changed paints nothing";
  // The banner comes after 4 s; taps a while apart, so that none makes a double tap.
  Step(game, "wait 4.5");
  const double select = Step(game, "tap cell 1 0");
  EXPECT_GT(select, 0.0);
  EXPECT_LT(select, 0.5) << "a cell's tap paints a part of the screen";
  const struct {
    const char* line;
    const char* what;  // a JSON pointer into the state that must hold true after it, if any
  } steps[] = {
      {"wait 0.5\ntap cell 1 0", nullptr},  // the crossing slot
      {"wait 0.5\ntap cell 1 0", nullptr},  // back to M
      {"tap number 407", nullptr},          // placed: green, struck through in the panel
      {"wait 0.5\ntap cell 2 0", nullptr},  // K
      {"tap number 558", "/dialogs/alert/visible"},  // G would spell 205: red, and the message over the board
      {"wait 1", nullptr},
      {"tap alert.close", nullptr},  // the undo waits 3 s
      {"wait 1.5", nullptr},
      {"wait 2", "/touch_allowed"},  // undone
      {"wait 0.5\ntap cell 2 0", nullptr},
      {"tap number 538", nullptr},  // completes G: the crossing's flash
      {"wait 1", nullptr},
      {"wait 2.5", "/touch_allowed"},  // the flash is over
      {"tap hud.hint", "/dialogs/suggestion/visible"},
      {"tap suggestion.ok", nullptr},  // a blue digit and its flash
      {"wait 1", nullptr},
      {"wait 2", "/touch_allowed"},
      {"scroll 1", nullptr},  // the panel scrolled
      {"scroll 0.3", nullptr},
      {"tap hud.settings", "/dialogs/settings/visible"},  // a dialog over everything
      {"tap settings.close", nullptr},
      {"wait 0.5\npress 200 500", nullptr},  // a double tap zooms the board
      {"press 200 500", nullptr},
      {"drag 300 500 200 450", nullptr},  // and pans it
      {"wait 0.5\npress 300 600", nullptr},  // zoomed out again
      {"press 300 600", nullptr},
      {"tap hud.scan", "/dialogs/suggestion/visible"},
      {"tap suggestion.ok", "/dialogs/alert/visible"},  // wrong numbers marked red, and said so
      {"tap alert.close", nullptr},  // then cleared
      {"wait 1.5", nullptr},
      {"back", nullptr},  // the title
  };
  for (const auto& step : steps) {
    Step(game, step.line);
    if (step.what != nullptr) {
      EXPECT_TRUE(game.State()[nlohmann::json::json_pointer(step.what)].get<bool>()) << step.line;
    }
  }
  EXPECT_EQ(game.State()["scene"], "Title");
}

INSTANTIATE_TEST_SUITE_P(Renderers, PictureTest, ::testing::Values("software", "opengl"),
                         [](const auto& p) { return p.param; });

}  // namespace
