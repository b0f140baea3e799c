#include "backends/sdl/CanvasMap.h"

#include <cmath>

namespace digitfit::sdl {

CanvasMap::PixelRect CanvasMap::ToPixels(const engine::Rect& r) const {
  const auto h = static_cast<float>(outputHeight);
  int x0 = static_cast<int>(std::lround(offset.x + scale * r.x));
  int x1 = static_cast<int>(std::lround(offset.x + scale * (r.x + r.w)));
  int y0 = static_cast<int>(std::lround(h - (offset.y + scale * (r.y + r.h))));
  int y1 = static_cast<int>(std::lround(h - (offset.y + scale * r.y)));
  return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace digitfit::sdl
