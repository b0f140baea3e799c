#pragma once

#include <SDL.h>

#include <array>
#include <map>
#include <tuple>

#include "backends/sdl/DisplayList.h"
#include "backends/sdl/Painter.h"
#include "engine/Widgets.h"

namespace digitfit::sdl {

// The shapes the drawer paints besides plain rectangles, through the painter: rectangles with
// rounded corners (their corners images of an anti-aliased quarter disc, white, tinted when drawn)
// and the colour marks (the triangle and the stripes images of their own, at the rectangle's size).
class Shapes {
 public:
  explicit Shapes(Painter& painter) : painter_(painter) {}
  ~Shapes();
  Shapes(const Shapes&) = delete;
  Shapes& operator=(const Shapes&) = delete;

  // A frame begins: images of sizes seen while a window was resized go once there are many.
  void BeginFrame();
  // Fills the rectangle in the colour, its corners rounded by radius pixels (a plain fill for none).
  void Fill(const PixelRect& r, int radius, Rgba colour);
  // Draws the mark over the rectangle, in the ink.
  void Mark(const PixelRect& r, engine::MarkShape shape, Rgba ink);
  // Forgets every image (the painter lost them).
  void Clear();

 private:
  // The four corners of a disc of that radius: top left, top right, bottom right, bottom left.
  const std::array<Painter::Image, 4>& Corners(int radius);
  // The mark's coverage over a rectangle of that size.
  Painter::Image MarkImage(engine::MarkShape shape, int width, int height);

  Painter& painter_;
  std::map<int, std::array<Painter::Image, 4>> corners_;
  std::map<std::tuple<engine::MarkShape, int, int>, Painter::Image> marks_;
};

}  // namespace digitfit::sdl
