#pragma once

#include "engine/Engine.h"

namespace engine {

// One pointer (the mouse button or the first finger) from press to release. A press that comes
// back up near where it went down is a tap; once it has strayed past the slop it is a drag for
// good, even if it returns, so that scrolling the panel never places a number.
class Gesture {
 public:
  explicit Gesture(float slop) : slop_(slop) {}

  void Press(Vec2 p);
  // True while the pointer is a drag (from the move that takes it past the slop on).
  bool Move(Vec2 p);
  // True when the gesture that ends here was a tap.
  bool Release(Vec2 p);
  void Cancel() { down_ = false; }

  bool down() const { return down_; }
  bool dragging() const { return down_ && dragging_; }
  Vec2 start() const { return start_; }

 private:
  float slop_;
  bool down_ = false;
  bool dragging_ = false;
  Vec2 start_{};
};

// The pointer's gestures on the canvas, the same for every front end (a mouse, a finger, the headless
// driver's drag): a tap goes through the engine's hit-testing, a drag moves the scroll view (or the
// scrollbar) it began on, the wheel scrolls the view under the pointer. Points are canvas points,
// origin at the bottom left; each call is one event of the engine.
class PointerInput {
 public:
  // slop: canvas units that a press may wander and still be a tap.
  explicit PointerInput(Engine& engine, float slop = 14.0f) : engine_(engine), gesture_(slop) {}

  void Press(Vec2 p);
  void Move(Vec2 p);
  void Release(Vec2 p);
  // The pointer left without a release (it left the window, a second finger took over).
  void Cancel();
  // The wheel turned by (dx, dy) notches over the point: down or left moves on through a list.
  void Wheel(Vec2 p, float dx, float dy);

  bool down() const { return gesture_.down(); }

 private:
  void ApplyDrag(Vec2 p);

  Engine& engine_;
  Gesture gesture_;
  Ref<ScrollRect> dragScroll_;
  Ref<Scrollbar> dragBar_;
  float dragStartValue_ = 0.0f;
};

}  // namespace engine
