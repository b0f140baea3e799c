#include "engine/Pointer.h"

#include <cmath>

namespace engine {

namespace {

constexpr float kWheelStep = 90.0f;  // canvas units per notch of the mouse wheel

}  // namespace

void Gesture::Press(Vec2 p) {
  down_ = true;
  dragging_ = false;
  start_ = p;
}

bool Gesture::Move(Vec2 p) {
  if (!down_) return false;
  if (!dragging_ && std::hypot(p.x - start_.x, p.y - start_.y) > slop_) dragging_ = true;
  return dragging_;
}

bool Gesture::Release(Vec2 p) {
  if (!down_) return false;
  Move(p);
  down_ = false;
  return !dragging_;
}

void PointerInput::Press(Vec2 p) {
  gesture_.Press(p);
  dragScroll_ = {};
  dragBar_ = {};
  if (ScrollRect* scroll = engine_.ScrollRectAt(p); scroll && scroll->horizontalScrollbar) {
    dragScroll_ = scroll;
    dragStartValue_ = scroll->horizontalScrollbar->value();
    return;
  }
  // A press on the scrollbar itself drags its handle.
  for (Object* o = engine_.TopmostTargetAt(p); o != nullptr; o = o->parent()) {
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
    const float travel = engine_.WorldRect(scroll->content).w - engine_.WorldRect(scroll->viewport).w;
    // Content follows the pointer: dragging left shows what lies to the right.
    if (travel > 0.0f) engine_.RunEvent([&] { bar->SetValue(dragStartValue_ - dx / travel); });
  } else if (Scrollbar* bar = dragBar_.Get()) {
    const float width = engine_.WorldRect(bar->object()).w;
    const float handle = bar->handle ? engine_.WorldRect(bar->handle).w : 0.0f;
    if (width - handle > 0.0f) engine_.RunEvent([&] { bar->SetValue(dragStartValue_ + dx / (width - handle)); });
  }
}

void PointerInput::Move(Vec2 p) {
  if (gesture_.Move(p)) ApplyDrag(p);
}

void PointerInput::Release(Vec2 p) {
  if (!gesture_.down()) return;
  const Vec2 start = gesture_.start();
  if (gesture_.Release(p))
    engine_.Tap(start);
  else
    ApplyDrag(p);
  dragScroll_ = {};
  dragBar_ = {};
}

void PointerInput::Cancel() {
  gesture_.Cancel();
  dragScroll_ = {};
  dragBar_ = {};
}

void PointerInput::Wheel(Vec2 p, float dx, float dy) {
  ScrollRect* scroll = engine_.ScrollRectAt(p);
  if (scroll == nullptr || scroll->horizontalScrollbar == nullptr || !scroll->content || !scroll->viewport) return;
  const float travel = engine_.WorldRect(scroll->content).w - engine_.WorldRect(scroll->viewport).w;
  if (travel <= 0.0f) return;
  const float step = (dx - dy) * kWheelStep / travel;
  Scrollbar* bar = scroll->horizontalScrollbar;
  engine_.RunEvent([&] { bar->SetValue(bar->value() + step); });
}

}  // namespace engine
