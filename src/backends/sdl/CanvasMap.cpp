#include "backends/sdl/CanvasMap.h"

#include <algorithm>

namespace digitfit::sdl {

namespace {

// std::lround for the values a screen has, without its library call: every rectangle of every frame
// goes through here.
int Round(float v) {
  const double d = std::clamp(static_cast<double>(v), -1e9, 1e9);
  return static_cast<int>(d >= 0.0 ? d + 0.5 : d - 0.5);
}

}  // namespace

CanvasMap::PixelRect CanvasMap::ToPixels(const engine::Rect& r) const {
  const auto h = static_cast<float>(outputHeight);
  int x0 = Round(offset.x + scale * r.x);
  int x1 = Round(offset.x + scale * (r.x + r.w));
  int y0 = Round(h - (offset.y + scale * (r.y + r.h)));
  int y1 = Round(h - (offset.y + scale * r.y));
  return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace digitfit::sdl
