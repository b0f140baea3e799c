/*
 * Tells taps from drags by the distance from the press, and rounds canvas rectangles to pixels.
 */
#include "frontend/sdl/Gesture.h"

#include <cmath>

namespace digitfit::sdl {

void Gesture::Press(engine::Vec2 p) {
  down_ = true;
  dragging_ = false;
  start_ = p;
}

bool Gesture::Move(engine::Vec2 p) {
  if (!down_) return false;
  if (!dragging_ && std::hypot(p.x - start_.x, p.y - start_.y) > slop_) dragging_ = true;
  return dragging_;
}

bool Gesture::Release(engine::Vec2 p) {
  if (!down_) return false;
  // The release counts as a last move, so a jump past the slop without a move event is no tap.
  Move(p);
  down_ = false;
  return !dragging_;
}

CanvasMap::PixelRect CanvasMap::ToPixels(const engine::Rect& r) const {
  const auto h = static_cast<float>(outputHeight);
  int x0 = static_cast<int>(std::lround(offset.x + scale * r.x));
  int x1 = static_cast<int>(std::lround(offset.x + scale * (r.x + r.w)));
  int y0 = static_cast<int>(std::lround(h - (offset.y + scale * (r.y + r.h))));
  int y1 = static_cast<int>(std::lround(h - (offset.y + scale * r.y)));
  // Sizes come from the rounded edges: edges at 0, 10.4 and 20.8 give widths 10 and 11, with no
  // gap.
  return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace digitfit::sdl
