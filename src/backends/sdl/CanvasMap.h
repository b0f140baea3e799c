#pragma once

#include "engine/Geometry.h"

namespace digitfit::sdl {

// Where canvas units meet output pixels: the canvas is scaled to fit and centred (letterboxed), and
// pixel rows count down from the top while the canvas counts up from the bottom.
struct CanvasMap {
  float scale = 1.0f;
  engine::Vec2 offset{};  // of the canvas' bottom left corner, in pixels from the output's bottom left
  int outputHeight = 0;

  engine::Vec2 ToCanvas(float px, float py) const {
    return {(px - offset.x) / scale, (static_cast<float>(outputHeight) - py - offset.y) / scale};
  }
  // Pixel edges of a canvas rectangle, rounded so that rectangles sharing an edge share a pixel row.
  struct PixelRect {
    int x, y, w, h;
  };
  PixelRect ToPixels(const engine::Rect& r) const;
};

}  // namespace digitfit::sdl
