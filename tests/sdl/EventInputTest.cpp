// SDL's events as the desktop window and the browser's canvas deliver them, through EventInput to the
// game: two fingers zoom the board and tap nothing, ctrl and the wheel zoom, keys reach the keyboard,
// and input that arrived before a new scene was on screen is dropped.
#include <SDL.h>

#include "GameHarness.h"
#include "backends/sdl/EventInput.h"

using digitfit::sdl::EventInput;
using nlohmann::json;

namespace {

// The window is the canvas: a point of it, from its top left, is the canvas point from the bottom left.
struct Window {
  explicit Window(GameHarness& g)
      : e(g.session->engine()),
        input(e, EventInput::Hooks{[this](float x, float y) { return engine::Vec2{x, e.CanvasHeight() - y}; },
                                   [this] { return engine::Vec2{engine::kCanvasWidth, e.CanvasHeight()}; },
                                   [] {}}) {}
  // At the time it arrived (ms), as the desktop's loop hands it over.
  void Send(SDL_Event ev, uint32_t at) {
    ev.common.timestamp = at;
    if (int64_t(at) * 1000 > e.nowMicros()) e.AdvanceMicros(int64_t(at) * 1000 - e.nowMicros());
    input.Handle(ev);
  }
  void Click(float x, float y, uint32_t at) {
    SDL_Event ev{};
    ev.button = SDL_MouseButtonEvent{};
    ev.button.which = 0;
    ev.button.button = SDL_BUTTON_LEFT;
    ev.button.x = static_cast<int>(x);
    ev.button.y = static_cast<int>(y);
    ev.type = SDL_MOUSEBUTTONDOWN;
    Send(ev, at);
    ev.type = SDL_MOUSEBUTTONUP;
    Send(ev, at);
  }
  void Finger(uint32_t type, SDL_FingerID id, float x, float y, uint32_t at) {
    SDL_Event ev{};
    ev.tfinger = SDL_TouchFingerEvent{};
    ev.type = type;
    ev.tfinger.fingerId = id;
    ev.tfinger.x = x / engine::kCanvasWidth;
    ev.tfinger.y = y / e.CanvasHeight();
    Send(ev, at);
  }
  void Key(SDL_Scancode code, uint32_t at) {
    SDL_Event ev{};
    ev.type = SDL_KEYDOWN;
    ev.key.keysym.scancode = code;
    Send(ev, at);
  }
  engine::Engine& e;
  EventInput input;
};

std::pair<float, float> CentreOf(GameHarness& g, const std::string& widget) {
  const json r = g.Where(widget);
  return {r[0].get<float>() + r[2].get<float>() / 2, r[1].get<float>() + r[3].get<float>() / 2};
}

TEST(EventInput, TwoFingersZoomTheBoardAndTapNothing) {
  GameHarness g(1, "game", "", DIGITFIT_TEST_ASSETS, 390, 844);
  g.Run("pref CURRENT_LEVEL 299\nload GameScene");
  Window w(g);
  const json cell = g.State()["numbers"][0]["cells"][0];
  const std::string name = "cell " + std::to_string(int(cell[0])) + " " + std::to_string(int(cell[1]));
  const auto [x, y] = CentreOf(g, name);
  w.Finger(SDL_FINGERDOWN, 1, x - 40, y, 10);
  w.Finger(SDL_FINGERDOWN, 2, x + 40, y, 20);
  w.Finger(SDL_FINGERMOTION, 1, x - 100, y, 30);
  w.Finger(SDL_FINGERMOTION, 2, x + 100, y, 40);
  w.Finger(SDL_FINGERUP, 2, x + 100, y, 50);
  w.Finger(SDL_FINGERMOTION, 1, x - 200, y, 60);
  w.Finger(SDL_FINGERUP, 1, x - 200, y, 70);
  json s = g.State();
  EXPECT_FLOAT_EQ(s["zoom"].get<float>(), 2.5f) << "spread from 80 to 200 apart";
  EXPECT_EQ(s["selected_idx"], -1) << "neither finger tapped";

  // A finger alone taps again.
  const auto [cx, cy] = CentreOf(g, name);
  w.Finger(SDL_FINGERDOWN, 3, cx, cy, 1000);
  w.Finger(SDL_FINGERUP, 3, cx, cy, 1010);
  EXPECT_NE(g.State()["selected_idx"], -1);
}

TEST(EventInput, CtrlAndTheWheelZoomAndKeysReachTheKeyboard) {
  GameHarness g;
  Window w(g);
  const auto [x, y] = CentreOf(g, "cell 5 5");
  SDL_SetModState(KMOD_LCTRL);
  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.preciseY = 1.0f;
  wheel.wheel.y = 1;
  wheel.wheel.mouseX = static_cast<Sint32>(x);
  wheel.wheel.mouseY = static_cast<Sint32>(y);
  w.Send(wheel, 10);
  SDL_SetModState(KMOD_NONE);
  EXPECT_GT(g.State()["zoom"].get<double>(), 1.0);

  w.Key(SDL_SCANCODE_DOWN, 20);
  w.Key(SDL_SCANCODE_SPACE, 30);
  w.Key(SDL_SCANCODE_1, 40);
  w.Key(SDL_SCANCODE_KP_4, 50);
  EXPECT_EQ(g.State()["typed"], "14");
}

// The title's PLAY clicked twice: the second click was queued before the game scene was first drawn,
// so it was aimed at the title.
TEST(EventInput, InputQueuedBeforeANewSceneWasOnScreenIsDropped) {
  GameHarness g(1, "title");
  g.Run("pref CURRENT_LEVEL 1");
  Window w(g);
  w.input.Presented(5);
  const json r = g.Where("title.play");
  const float x = r[0].get<float>() + r[2].get<float>() * 0.44f;
  const float y = r[1].get<float>() + r[3].get<float>() / 2;
  w.Click(x, y, 100);
  ASSERT_EQ(g.State()["scene"], "GameScene");
  w.Click(x, y, 420);  // before any frame of the game scene (too late to be a quick second tap)
  w.input.Presented(500);
  w.Click(x, y, 480);  // queued before its first frame, handled after it
  EXPECT_FALSE(g.State()["dialogs"]["alert"]["visible"]);
  w.Click(x, y, 900);
  EXPECT_EQ(g.State()["dialogs"]["alert"]["text"], "PLEASE HIGHLIGHT A SEQUENCE OF CELLS FIRST!")
      << "once it is on screen, input reaches it";
}

}  // namespace
