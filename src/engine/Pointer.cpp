/*
 * Turns press, move, release, wheel and pinch calls into engine events. A press chooses at most
 * one thing to drag, and each later move is measured from the press point and the value held then,
 * so rounding does not add up. A release ends the drag or hands a tap to the engine. Scene load
 * counts noted at the press, the tap and the pinch start are compared later, so that input aimed
 * at one scene does not act on the next.
 */
#include "engine/Pointer.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float kWheelStep = 90.0f;  // canvas units per notch of the mouse wheel
constexpr float kWheelZoomStep = 1.25f;  // the zoom's factor per notch

}  // namespace

void Gesture::Press(Vec2 p) {
  down_ = true;
  dragging_ = false;
  start_ = p;
}

bool Gesture::Move(Vec2 p) {
  if (!down_) return false;
  // The distance must exceed the slop: with 14, a move by (10, 10) is about 14.1 and starts a
  // drag, while exactly 14 does not.
  if (!dragging_ && std::hypot(p.x - start_.x, p.y - start_.y) > slop_) dragging_ = true;
  return dragging_;
}

bool Gesture::Release(Vec2 p) {
  if (!down_) return false;
  // The release point counts as a last move, so a pointer that jumped far with no Move in between
  // still ends as a drag.
  Move(p);
  down_ = false;
  return !dragging_;
}

ZoomView* PointerInput::ZoomViewAt(Vec2 p) {
  for (Object* o = engine_.TopmostTargetAt(p); o != nullptr; o = o->parent())
    if (auto* zoom = o->GetComponent<ZoomView>()) return zoom;
  return nullptr;
}

void PointerInput::Press(Vec2 p) {
  gesture_.Press(p);
  pressLoads_ = engine_.sceneLoads();
  dragScroll_ = {};
  dragBar_ = {};
  dragZoom_ = {};
  Object* const hit = engine_.TopmostTargetAt(p);
  for (Object* o = hit; o != nullptr; o = o->parent()) {
    // The nearest ancestor wins, and a scroll view without a horizontal scrollbar is passed over
    // in favour of one further out.
    if (auto* scroll = o->GetComponent<ScrollRect>(); scroll && scroll->horizontalScrollbar) {
      dragScroll_ = scroll;
      dragStartValue_ = scroll->horizontalScrollbar->value();
      return;
    }
    if (auto* zoom = o->GetComponent<ZoomView>()) {
      dragZoom_ = zoom;
      dragStartPan_ = zoom->pan();
      return;
    }
  }
  // A press on the scrollbar itself drags its handle.
  for (Object* o = hit; o != nullptr; o = o->parent()) {
    // Reached only when no such view encloses the hit, so a bar nested inside its scroll view
    // drags the content instead.
    if (auto* bar = o->GetComponent<Scrollbar>()) {
      dragBar_ = bar;
      dragStartValue_ = bar->value();
      return;
    }
  }
}

void PointerInput::ApplyDrag(Vec2 p) {
  const float dx = p.x - gesture_.start().x;
  if (ScrollRect* scroll = dragScroll_.Get()) {
    Scrollbar* bar = scroll->horizontalScrollbar;
    if (bar == nullptr || scroll->content == nullptr || scroll->viewport == nullptr) return;
    // Content 1000 wide in a viewport of 600 leaves 400 to travel, so dragging 100 to the left
    // adds 0.25 to the starting value.
    const float travel = engine_.WorldRect(scroll->content).w - engine_.WorldRect(scroll->viewport).w;
    // Content follows the pointer: dragging left shows what lies to the right.
    if (travel > 0.0f) engine_.RunEvent([&] { bar->SetValue(dragStartValue_ - dx / travel); });
  } else if (Scrollbar* bar = dragBar_.Get()) {
    const float width = engine_.WorldRect(bar->object()).w;
    // The handle can move only over the width it does not fill: a bar of 300 with a handle of 100
    // gains 0.25 for 50 to the right.
    const float handle = bar->handle ? engine_.WorldRect(bar->handle).w : 0.0f;
    if (width - handle > 0.0f) engine_.RunEvent([&] { bar->SetValue(dragStartValue_ + dx / (width - handle)); });
  } else if (ZoomView* zoom = dragZoom_.Get(); zoom && zoom->zoom() > 1.0f) {
    const float dy = p.y - gesture_.start().y;
    engine_.RunEvent([&] { zoom->SetPan({dragStartPan_.x + dx, dragStartPan_.y + dy}); });
  }
}

void PointerInput::Move(Vec2 p) {
  // After the cancel the gesture is no longer down, so the next line does nothing.
  if (gesture_.down() && engine_.sceneLoads() != pressLoads_) Cancel();
  if (gesture_.Move(p)) ApplyDrag(p);
}

void PointerInput::Release(Vec2 p) {
  if (!gesture_.down()) return;
  if (engine_.sceneLoads() != pressLoads_) {
    Cancel();
    return;
  }
  const Vec2 start = gesture_.start();
  const bool tap = gesture_.Release(p);
  // The drag must reach the release point before the references below are cleared.
  if (!tap) ApplyDrag(p);
  dragScroll_ = {};
  dragBar_ = {};
  dragZoom_ = {};
  if (!tap) return;

  const int64_t now = engine_.nowMicros();
  const uint64_t loads = engine_.sceneLoads();
  const bool quick = lastTap_.valid && now - lastTap_.at < kQuickPairMicros &&
                     std::hypot(start.x - lastTap_.p.x, start.y - lastTap_.p.y) <= kQuickPairReach;
  if (quick && lastTap_.loads != loads) {
    // Forgetting the first tap means only one tap is swallowed; a third one, however quick, goes
    // through.
    lastTap_.valid = false;
    return;
  }
  // Stored before the tap runs, with the load count from before it, so a load that the tap causes
  // shows up as a difference at the next release.
  lastTap_ = {true, now, start, loads};
  engine_.Tap(start);
}

void PointerInput::Cancel() {
  gesture_.Cancel();
  dragScroll_ = {};
  dragBar_ = {};
  dragZoom_ = {};
}

void PointerInput::Wheel(Vec2 p, float dx, float dy) {
  if (ZoomView* zoom = ZoomViewAt(p)) {
    // A zoomed view moves the way a list would: down shows what lies below.
    if (zoom->zoom() > 1.0f) engine_.RunEvent([&] { zoom->PanBy({-dx * kWheelStep, -dy * kWheelStep}); });
    // Also taken when the view is not zoomed in, so the wheel over it does not scroll a list
    // around it.
    return;
  }
  ScrollRect* scroll = engine_.ScrollRectAt(p);
  if (scroll == nullptr || scroll->horizontalScrollbar == nullptr || !scroll->content || !scroll->viewport) return;
  const float travel = engine_.WorldRect(scroll->content).w - engine_.WorldRect(scroll->viewport).w;
  if (travel <= 0.0f) return;
  // One notch with dy = -1 over a travel of 900 adds 0.1; SetValue clamps the sum at the ends.
  const float step = (dx - dy) * kWheelStep / travel;
  Scrollbar* bar = scroll->horizontalScrollbar;
  engine_.RunEvent([&] { bar->SetValue(bar->value() + step); });
}

void PointerInput::WheelZoom(Vec2 p, float notches) {
  ZoomView* zoom = ZoomViewAt(p);
  // NaN is the one value unequal to itself, and the clamp below would let it through.
  if (zoom == nullptr || !(notches == notches)) return;
  const float factor = std::pow(kWheelZoomStep, std::clamp(notches, -10.0f, 10.0f));
  engine_.RunEvent([&] { zoom->ZoomAt(zoom->zoom() * factor, p); });
}

void PointerInput::PinchStart(Vec2 a, Vec2 b) {
  Cancel();
  lastTap_.valid = false;
  pinching_ = true;
  pinchLoads_ = engine_.sceneLoads();
  pinchMid_ = {(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f};
  // The floor of 1 keeps PinchMove from dividing by zero when the fingers meet.
  pinchSpread_ = std::max(1.0f, std::hypot(a.x - b.x, a.y - b.y));
  ZoomView* zoom = ZoomViewAt(pinchMid_);
  if (zoom == nullptr) zoom = ZoomViewAt(a);
  if (zoom == nullptr) zoom = ZoomViewAt(b);
  pinchZoom_ = zoom;
}

void PointerInput::PinchMove(Vec2 a, Vec2 b) {
  if (!pinching_) return;
  ZoomView* zoom = pinchZoom_.Get();
  if (zoom == nullptr || engine_.sceneLoads() != pinchLoads_) return;
  const Vec2 mid{(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f};
  const float spread = std::max(1.0f, std::hypot(a.x - b.x, a.y - b.y));
  // Relative to the last move, not to the start: a spread going from 100 to 150 gives 1.5, and the
  // new spread is then stored for the next call.
  const float factor = spread / pinchSpread_;
  const Vec2 from = pinchMid_;
  engine_.RunEvent([&] {
    // Zooming about the old midpoint comes first; the pan then carries that point to the new
    // midpoint.
    zoom->ZoomAt(zoom->zoom() * factor, from);
    zoom->PanBy({mid.x - from.x, mid.y - from.y});
  });
  pinchMid_ = mid;
  pinchSpread_ = spread;
}

void PointerInput::PinchEnd() {
  pinching_ = false;
  pinchZoom_ = {};
}

}  // namespace engine
