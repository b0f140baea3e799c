#pragma once

#include "engine/Geometry.h"

namespace digitfit::sdl {

// One pointer (the mouse button or the first finger) from press to release. A press that comes
// back up near where it went down is a tap; once it has strayed past the slop it is a drag for
// good, even if it returns, so that scrolling the panel never places a number.
class Gesture {
 public:
  explicit Gesture(float slop) : slop_(slop) {}

  void Press(engine::Vec2 p);
  // True while the pointer is a drag (from the move that takes it past the slop on).
  bool Move(engine::Vec2 p);
  // True when the gesture that ends here was a tap.
  bool Release(engine::Vec2 p);
  void Cancel() { down_ = false; }

  bool down() const { return down_; }
  bool dragging() const { return down_ && dragging_; }
  engine::Vec2 start() const { return start_; }

 private:
  float slop_;
  bool down_ = false;
  bool dragging_ = false;
  engine::Vec2 start_{};
};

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
