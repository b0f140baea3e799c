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
// driver's drag): a tap goes through the engine's hit-testing, however soon it follows the one before;
// a drag moves the scroll view (or the scrollbar) it began on or pans the zoomed view, the wheel
// scrolls the view under the pointer. Two fingers zoom a zoom view, and so does the wheel with the
// zoom key. Points are canvas points, origin at the bottom left; each call is one event of the engine,
// handled at the engine's time. Input that began before a scene load is dropped: a press whose
// release comes after the load, and a tap that follows close on the tap that loaded the scene.
class PointerInput {
 public:
  // A tap this close in time and place to the one before is the second of a quick pair: where the
  // first loaded a scene, the second was aimed at the scene that went.
  static constexpr int64_t kQuickPairMicros = 300000;
  static constexpr float kQuickPairReach = 60.0f;

  // slop: canvas units that a press may wander and still be a tap.
  explicit PointerInput(Engine& engine, float slop = 14.0f) : engine_(engine), gesture_(slop) {}

  void Press(Vec2 p);
  void Move(Vec2 p);
  void Release(Vec2 p);
  // The pointer left without a release (it left the window, a second finger took over).
  void Cancel();
  // The wheel turned by (dx, dy) notches over the point: down or left moves on through a list.
  void Wheel(Vec2 p, float dx, float dy);
  // The wheel turned with the zoom key held (ctrl): up zooms in about the point.
  void WheelZoom(Vec2 p, float notches);
  // Two fingers: a press in progress ends without a tap; the view they began on zooms by how far
  // they spread and follows their midpoint.
  void PinchStart(Vec2 a, Vec2 b);
  void PinchMove(Vec2 a, Vec2 b);
  void PinchEnd();

  bool down() const { return gesture_.down(); }
  bool pinching() const { return pinching_; }

 private:
  void ApplyDrag(Vec2 p);
  // The zoom view that input at the point reaches (none under a dialog that covers it).
  ZoomView* ZoomViewAt(Vec2 p);

  Engine& engine_;
  Gesture gesture_;
  uint64_t pressLoads_ = 0;  // the scene the press was aimed at
  Ref<ScrollRect> dragScroll_;
  Ref<Scrollbar> dragBar_;
  float dragStartValue_ = 0.0f;
  Ref<ZoomView> dragZoom_;
  Vec2 dragStartPan_{};

  struct Tap {
    bool valid = false;
    int64_t at = 0;
    Vec2 p{};
    uint64_t loads = 0;
  };
  Tap lastTap_;

  bool pinching_ = false;
  uint64_t pinchLoads_ = 0;
  Ref<ZoomView> pinchZoom_;
  Vec2 pinchMid_{};
  float pinchSpread_ = 1.0f;
};

}  // namespace engine
