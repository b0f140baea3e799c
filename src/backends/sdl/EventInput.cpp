#include "backends/sdl/EventInput.h"

#include "engine/Keys.h"
#include "backends/sdl/SdlLibraries.h"

namespace digitfit::sdl {

EventInput::Hooks WindowHooks(SDL_Window* window, engine::Engine& engine, std::function<void()> back) {
  return {[window, &engine](float x, float y) { return WindowPointToCanvas(window, engine, x, y); },
          [window] {
            int w = 0;
            int h = 0;
            SDL_GetWindowSize(window, &w, &h);
            return engine::Vec2{static_cast<float>(w), static_cast<float>(h)};
          },
          std::move(back)};
}

namespace {

// The game's key for an SDL key, or nothing. Held down, only the keys that move repeat.
std::optional<engine::KeyPress> GameKey(const SDL_KeyboardEvent& e) {
  using engine::Key;
  const SDL_Keysym& k = e.keysym;
  // Shortcuts of the system or the window manager are not the game's.
  if (k.mod & (KMOD_CTRL | KMOD_ALT | KMOD_GUI)) return std::nullopt;
  const bool shift = (k.mod & KMOD_SHIFT) != 0;
  switch (k.scancode) {
    case SDL_SCANCODE_LEFT: return engine::KeyPress{Key::Left};
    case SDL_SCANCODE_RIGHT: return engine::KeyPress{Key::Right};
    case SDL_SCANCODE_UP: return engine::KeyPress{Key::Up};
    case SDL_SCANCODE_DOWN: return engine::KeyPress{Key::Down};
    case SDL_SCANCODE_BACKSPACE: return engine::KeyPress{Key::Backspace};
    case SDL_SCANCODE_TAB: return engine::KeyPress{Key::Tab, 0, shift};
    default: break;
  }
  if (e.repeat) return std::nullopt;
  switch (k.scancode) {
    case SDL_SCANCODE_SPACE: return engine::KeyPress{Key::Space};
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER: return engine::KeyPress{Key::Enter};
    default: break;
  }
  // The digits by their place (the top row or the keypad), whatever the layout prints on them.
  if (k.scancode >= SDL_SCANCODE_1 && k.scancode <= SDL_SCANCODE_0)
    return engine::KeyPress{Key::Digit, static_cast<char>(k.scancode == SDL_SCANCODE_0 ? '0' : '1' + (k.scancode - SDL_SCANCODE_1))};
  if (k.scancode >= SDL_SCANCODE_KP_1 && k.scancode <= SDL_SCANCODE_KP_0)
    return engine::KeyPress{Key::Digit, static_cast<char>(k.scancode == SDL_SCANCODE_KP_0 ? '0' : '1' + (k.scancode - SDL_SCANCODE_KP_1))};
  // The letters by what the layout prints on them.
  if (k.sym == SDLK_h || k.sym == SDLK_s) return engine::KeyPress{Key::Letter, static_cast<char>(k.sym)};
  return std::nullopt;
}

}  // namespace

engine::Vec2 EventInput::MousePoint() const {
  int mx = 0;
  int my = 0;
  SDL_GetMouseState(&mx, &my);
  return hooks_.toCanvas(static_cast<float>(mx), static_cast<float>(my));
}

void EventInput::KeyDown(const SDL_KeyboardEvent& key) {
  if (key.keysym.scancode == SDL_SCANCODE_ESCAPE || key.keysym.scancode == SDL_SCANCODE_AC_BACK) {
    if (!key.repeat) hooks_.back();
    return;
  }
  if (auto k = GameKey(key)) engine::PressKey(engine_, *k);
}

void EventInput::MouseLeft() {
  if (pointer_.down() && !finger_) pointer_.Cancel();
}

void EventInput::Presented(uint32_t ticks) {
  const uint64_t loads = engine_.sceneLoads();
  if (framesKnown_ && loads == shownLoads_) return;
  // The first scene shown replaced none on screen.
  replaced_ = framesKnown_;
  framesKnown_ = true;
  shownLoads_ = loads;
  shownAt_ = ticks;
}

bool EventInput::Stale(const SDL_Event& e) const {
  if (!framesKnown_) return false;
  // A scene loaded since the last frame is not on screen yet: the player still sees the old one.
  if (engine_.sceneLoads() != shownLoads_) return true;
  // Queued before the scene's first frame, it was aimed at the scene before.
  return replaced_ && static_cast<int32_t>(e.common.timestamp - shownAt_) < 0;
}

void EventInput::Finger(const SDL_TouchFingerEvent& f, bool stale) {
  const engine::Vec2 size = hooks_.windowSize();
  const engine::Vec2 p = hooks_.toCanvas(f.x * size.x, f.y * size.y);
  if (f.type == SDL_FINGERDOWN) {
    if (!finger_) {
      // A finger while the mouse is pressed plays no part.
      if (pointer_.down()) return;
      finger_ = f.fingerId;
      firstAt_ = p;
      spent_ = stale;
      if (!stale) pointer_.Press(p);
    } else if (!second_) {
      second_ = f.fingerId;
      secondAt_ = p;
      if (!spent_ && !stale) pointer_.PinchStart(firstAt_, secondAt_);
      // However it goes on, the fingers make no tap now.
      if (stale) pointer_.Cancel();
      spent_ = spent_ || stale;
    }
    return;
  }
  const bool first = finger_ && *finger_ == f.fingerId;
  const bool other = second_ && *second_ == f.fingerId;
  if (!first && !other) return;
  (first ? firstAt_ : secondAt_) = p;
  if (f.type == SDL_FINGERMOTION) {
    if (spent_ || stale) return;
    if (second_)
      pointer_.PinchMove(firstAt_, secondAt_);
    else
      pointer_.Move(p);
    return;
  }
  if (second_) {
    // One of two fingers lifts: the pinch is over; the one left does nothing until it lifts too.
    pointer_.PinchEnd();
    spent_ = true;
    if (first) {
      finger_ = second_;
      firstAt_ = secondAt_;
    }
    second_.reset();
    return;
  }
  if (!spent_ && !stale) pointer_.Release(p);
  finger_.reset();
  spent_ = false;
}

bool EventInput::Handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEWHEEL:
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      break;
    default:
      return false;
  }
  const bool stale = Stale(e);
  if (stale && !finger_) pointer_.Cancel();
  switch (e.type) {
    case SDL_KEYDOWN:
      if (!stale) KeyDown(e.key);
      break;
    case SDL_MOUSEBUTTONDOWN:
      // A touch also arrives as a mouse click; the finger events below count it once.
      if (stale || e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || finger_) break;
      pointer_.Press(hooks_.toCanvas(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
      break;
    case SDL_MOUSEMOTION:
      if (stale || e.motion.which == SDL_TOUCH_MOUSEID || finger_ || !pointer_.down()) break;
      pointer_.Move(hooks_.toCanvas(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
      break;
    case SDL_MOUSEBUTTONUP:
      if (stale || e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || finger_) break;
      pointer_.Release(hooks_.toCanvas(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
      break;
    case SDL_MOUSEWHEEL: {
      if (stale || e.wheel.which == SDL_TOUCH_MOUSEID) break;
      const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
#if SDL_VERSION_ATLEAST(2, 26, 0)
      // Where the pointer was when the wheel turned.
      const engine::Vec2 at = hooks_.toCanvas(static_cast<float>(e.wheel.mouseX), static_cast<float>(e.wheel.mouseY));
#else
      const engine::Vec2 at = MousePoint();
#endif
      // With ctrl held the wheel zooms, as it does in a browser (where a touchpad's pinch sends it too).
      if (SDL_GetModState() & KMOD_CTRL)
        pointer_.WheelZoom(at, e.wheel.preciseY * flip);
      else
        pointer_.Wheel(at, e.wheel.preciseX * flip, e.wheel.preciseY * flip);
      break;
    }
    default:
      Finger(e.tfinger, stale);
      break;
  }
  return true;
}

}  // namespace digitfit::sdl
