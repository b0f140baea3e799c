/*
 * Turns SDL events into presses, moves, releases and wheel turns of one engine pointer, after the
 * hooks have mapped each point to the canvas. The state that matters is finger_: while it holds an
 * id, mouse buttons and motion are dropped, and only that finger's events reach the pointer.
 */
#include "frontend/sdl/EventInput.h"

namespace digitfit::sdl {

// Reads SDL's current mouse state, since the wheel case has no point of its own to pass on.
engine::Vec2 EventInput::MousePoint() const {
  int mx = 0;
  int my = 0;
  SDL_GetMouseState(&mx, &my);
  return hooks_.toCanvas(static_cast<float>(mx), static_cast<float>(my));
}

// A press made by a finger goes on, as the mouse leaving says nothing about the touch.
void EventInput::MouseLeft() {
  if (pointer_.down() && !finger_) pointer_.Cancel();
}

bool EventInput::Handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_KEYDOWN:
      // Repeats are skipped so that holding the key goes back once.
      if (!e.key.repeat &&
          (e.key.keysym.scancode == SDL_SCANCODE_ESCAPE || e.key.keysym.scancode == SDL_SCANCODE_AC_BACK))
        hooks_.back();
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
      // SDL negates the amounts when the system's scrolling is flipped; this turns them back.
      const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
      pointer_.Wheel(MousePoint(), e.wheel.preciseX * flip, e.wheel.preciseY * flip);
      return true;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // A finger that lands during a mouse press is not adopted, so its later events are dropped
      // too.
      if (e.type == SDL_FINGERDOWN && !finger_ && !pointer_.down()) finger_ = e.tfinger.fingerId;
      if (!finger_ || *finger_ != e.tfinger.fingerId) return true;
      const engine::Vec2 size = hooks_.windowSize();
      // Half way across a window 800 units wide, 0.5 becomes 400.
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
