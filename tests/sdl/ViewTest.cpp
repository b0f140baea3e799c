// The SDL view that the desktop window and the browser's canvas share, on SDL's dummy driver: it
// draws only when the picture is out of date, answers the window's events, and hands every event over
// at the time it arrived.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "backends/sdl/RendererPainter.h"
#include "backends/sdl/SdlView.h"
#include "backends/sdl/TtfText.h"
#include "engine/MemoryServices.h"
#include "engine/Widgets.h"

using digitfit::sdl::SdlView;

namespace {

// Opens a real SdlView on a 375 x 667 window with the software renderer and attaches an engine to
// it, on a clock that moves only when a test sets it. SetUp runs in a fixed order: libraries,
// fonts, window, engine, then Attach. The tests build scene objects in the engine, pass hand-made
// events to Handle, call DrawIfNeeded, and read the results from the view's step, frame count,
// damage, label cache and screen.
class ViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string dir = DIGITFIT_TEST_FONT_DIR;
    if (!std::filesystem::exists(dir + "/DejaVuSans.ttf")) GTEST_SKIP() << "no DejaVu font in " << dir;
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    // SDL reads this hint when a renderer is created, so it has to be set before the view opens.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    ASSERT_TRUE(view.StartLibraries(services.log));
    digitfit::sdl::ViewSettings settings;
    settings.title = "view test";
    settings.width = 375;
    settings.height = 667;
    fonts = std::make_unique<digitfit::sdl::TtfText>(
        digitfit::sdl::FontFiles{dir + "/DejaVuSans.ttf", dir + "/DejaVuSans-Bold.ttf"});
    std::string why;
    ASSERT_TRUE(fonts->Load(why)) << why;
    settings.labels = fonts.get();
    // Half the pixel width makes the density follow the window: 375 gives 187.5 and 500 gives 250,
    // so a value kept from before a resize shows.
    settings.dotsPerInch = [](int pixelWidth) { return static_cast<float>(pixelWidth) / 2.0f; };
    settings.painter = [](SDL_Window* window, engine::ILog& log) -> std::unique_ptr<digitfit::sdl::Painter> {
      return digitfit::sdl::RendererPainter::Open(window, 0, log, "cannot draw");
    };
    ASSERT_TRUE(view.Open(settings, services.log));
    engine::Services s = services.services();
    s.screen = &view.screen();
    game = std::make_unique<engine::Engine>(s);
    view.Attach(*game, digitfit::sdl::LoopClock([this] { return realMicros; }), [] {});
    // Read straight after Attach, so the offsets given to At count from the game's time zero, give
    // or take the moment between the two calls.
    attachedTicks = SDL_GetTicks();
  }

  SDL_Event At(uint32_t type, uint32_t afterMillis) const {
    SDL_Event e{};
    e.type = type;
    e.common.timestamp = attachedTicks + afterMillis;
    return e;
  }
  SDL_Event WindowEvent(SDL_WindowEventID id) const {
    SDL_Event e = At(SDL_WINDOWEVENT, 0);
    e.window.event = id;
    e.window.windowID = SDL_GetWindowID(view.window());
    return e;
  }

  // Members are destroyed in reverse order: the game goes before the view, and the fonts outlive
  // the view that was given a pointer to them.
  std::unique_ptr<digitfit::sdl::TtfText> fonts;
  SdlView view;
  engine::MemoryServiceSet services;
  std::unique_ptr<engine::Engine> game;
  int64_t realMicros = 0;
  uint32_t attachedTicks = 0;
};

TEST_F(ViewTest, DrawsOnlyWhenThePictureIsOutOfDateAndShowsOnlyWhatChanged) {
  engine::Object* box = game->CreateObject("box");
  auto* image = box->AddComponent<engine::Image>();
  image->SetColor({1, 0, 0, 1});
  EXPECT_TRUE(view.DrawIfNeeded());
  EXPECT_FALSE(view.DrawIfNeeded());
  image->SetColor({0, 1, 0, 1});
  EXPECT_TRUE(view.DrawIfNeeded());
  EXPECT_EQ(view.frames(), 2u);
  // A change that shows nothing (an object without a picture) is looked at, and nothing is put on screen.
  game->CreateObject("empty");
  EXPECT_TRUE(view.DrawIfNeeded());
  EXPECT_TRUE(view.drawer().damage().empty());
  EXPECT_EQ(view.frames(), 2u);
}

TEST_F(ViewTest, AnEventIsHandedOverAtTheTimeItArrivedAndNeverAfterNow) {
  realMicros = 5'000'000;
  // A quiet spell of five seconds, then an event that arrived at three.
  EXPECT_FALSE(view.Handle(At(SDL_USEREVENT, 3000)));
  // The tolerance of 10 ms covers the gap between Attach and the reading of attachedTicks.
  EXPECT_NEAR(game->now(), 3.0, 0.01);
  // Stamped 9 s while the clock stands at 5 s, so the game stops at 5. That value comes from the
  // test's clock, hence the much tighter tolerance.
  EXPECT_FALSE(view.Handle(At(SDL_USEREVENT, 9000)));
  EXPECT_NEAR(game->now(), 5.0, 1e-9);
}

TEST_F(ViewTest, TheWindowsEventsAreTheViewsAndSomeAskForAFreshPicture) {
  EXPECT_FALSE(view.exposed());
  engine::Object* label = game->CreateObject("label");
  // This one label is the single entry expected in the text cache below.
  label->AddComponent<engine::Text>()->SetText("88");
  const struct {
    const char* what;
    SDL_Event event;
    bool handled;
    bool redraw;
  } cases[] = {
      {"resized", WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED), true, true},
      {"shown again", WindowEvent(SDL_WINDOWEVENT_EXPOSED), true, true},
      {"the mouse left", WindowEvent(SDL_WINDOWEVENT_LEAVE), true, false},
      {"the textures lost", At(SDL_RENDER_TARGETS_RESET, 0), true, true},
      {"a quit, the front end's", At(SDL_QUIT, 0), false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Brings the picture up to date and caches the label again, so no case inherits a pending
    // redraw or an emptied cache from the one before.
    view.DrawIfNeeded();
    ASSERT_FALSE(view.step().NeedsDraw());
    EXPECT_EQ(view.Handle(c.event), c.handled);
    EXPECT_EQ(view.step().NeedsDraw(), c.redraw);
    // Lost textures take the labels' cache with them.
    EXPECT_EQ(view.texts().size(), c.event.type == SDL_RENDER_TARGETS_RESET ? 0u : 1u);
  }
  EXPECT_TRUE(view.exposed());
}

TEST_F(ViewTest, AResizedWindowIsMeasuredAgainAtTheFrontEndsDensity) {
  EXPECT_EQ(view.screen().Width(), 375);
  EXPECT_FLOAT_EQ(view.screen().Dpi(), 187.5f);
  // The event is handed over by hand on the next line, because the test runs no event loop to
  // fetch SDL's own.
  SDL_SetWindowSize(view.window(), 500, 700);
  view.Handle(WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED));
  EXPECT_EQ(view.screen().Width(), 500);
  EXPECT_EQ(view.screen().Height(), 700);
  EXPECT_FLOAT_EQ(view.screen().Dpi(), 250.0f);
}

}  // namespace
