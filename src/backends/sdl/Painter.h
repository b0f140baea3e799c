#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

#include "backends/sdl/DisplayList.h"

namespace digitfit::sdl {

// What the scene's drawer paints with: a picture of the output's size that it keeps from one frame
// to the next, so that a frame paints only what changed, and the labels' images. The desktop paints
// through an SDL renderer (RendererPainter), the browser on its canvas.
class Painter {
 public:
  // A label's image; 0 is none.
  using Image = uintptr_t;

  virtual ~Painter() = default;
  // For the log: what paints.
  virtual std::string Name() const = 0;
  // The picture's size in pixels.
  virtual void OutputSize(int& width, int& height) = 0;

  // Starts painting over the picture kept from the last frame. False when none is kept (the first
  // frame, a new size, a lost device): then every pixel must be painted.
  virtual bool Begin() = 0;
  // Holds what follows inside the rectangle.
  virtual void SetClip(const PixelRect& clip) = 0;
  // A rectangle of the colour, over what is there by its alpha.
  virtual void Fill(const PixelRect& rect, Rgba color) = 0;
  // A label's image at its own size, its white taking the colour.
  virtual void Draw(Image image, const PixelRect& rect, Rgba color) = 0;
  // Makes ready, ahead of the frame, what drawing the image in the colour takes, where that is work
  // of its own (a picture per colour), so that the first frame only draws; false when there was
  // nothing to do.
  virtual bool Prepare(Image image, Rgba color) {
    (void)image, (void)color;
    return false;
  }
  // Shows the picture: damage names what changed since it was last shown (nothing: no change).
  virtual void Present(const std::vector<PixelRect>& damage) = 0;
  // The picture forgets what it holds (the renderer lost its textures): the next Begin says so.
  virtual void Lost() {}
  // The picture's pixels as RGBA bytes, rows from the top; false where they cannot be read.
  virtual bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) {
    (void)rgba, (void)width, (void)height;
    return false;
  }

  // An image of a label rasterised in white, its coverage as alpha (32-bit ARGB).
  virtual Image MakeImage(SDL_Surface* label) = 0;
  virtual void FreeImage(Image image) = 0;
};

}  // namespace digitfit::sdl
