#include "frontend/sdl/EventInput.h"

#include "engine/Keys.h"

namespace digitfit::sdl {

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

bool EventInput::Handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_KEYDOWN:
      KeyDown(e.key);
      return true;
    case SDL_MOUSEBUTTONDOWN:
      // A touch also arrives as a mouse click; the finger events below count it once.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || finger_) return true;
      pointer_.Press(hooks_.toCanvas(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
      return true;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID || finger_ || !pointer_.down()) return true;
      pointer_.Move(hooks_.toCanvas(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
      return true;
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || finger_) return true;
      pointer_.Release(hooks_.toCanvas(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
      return true;
    case SDL_MOUSEWHEEL: {
      if (e.wheel.which == SDL_TOUCH_MOUSEID) return true;
      const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
      pointer_.Wheel(MousePoint(), e.wheel.preciseX * flip, e.wheel.preciseY * flip);
      return true;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      if (e.type == SDL_FINGERDOWN && !finger_ && !pointer_.down()) finger_ = e.tfinger.fingerId;
      if (!finger_ || *finger_ != e.tfinger.fingerId) return true;
      const engine::Vec2 size = hooks_.windowSize();
      const engine::Vec2 p = hooks_.toCanvas(e.tfinger.x * size.x, e.tfinger.y * size.y);
      if (e.type == SDL_FINGERDOWN) {
        pointer_.Press(p);
      } else if (e.type == SDL_FINGERMOTION) {
        pointer_.Move(p);
      } else {
        pointer_.Release(p);
        finger_.reset();
      }
      return true;
    }
    default:
      return false;
  }
}

}  // namespace digitfit::sdl
