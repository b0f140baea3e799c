#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

#include "backends/sdl/Painter.h"

namespace digitfit::web {

// Paints on the page's canvas with the browser's own 2D drawing: the canvas keeps its pixels from one
// frame to the next, so a frame is a few rectangles filled and label images drawn. The painter only
// writes them down: a frame's commands go to the page's painter (painter.js) in one call at its end,
// which replays them in a worker on the canvas's OffscreenCanvas where the browser has one (the
// drawing and the canvas's commit leave the page's thread), else on the canvas itself. Labels are
// measured by the page (CanvasText) and drawn white there, shapes go over as their coverage; each is
// kept in the colours it is shown in.
class CanvasPainter final : public sdl::Painter {
 public:
  // The window is the canvas, whose pixels are the window's size (no high-density scaling).
  explicit CanvasPainter(SDL_Window* window);
  ~CanvasPainter() override;
  CanvasPainter(const CanvasPainter&) = delete;
  CanvasPainter& operator=(const CanvasPainter&) = delete;

  std::string Name() const override { return "canvas"; }
  void OutputSize(int& width, int& height) override;
  bool Begin() override;
  void SetClip(const sdl::PixelRect& clip) override;
  void Fill(const sdl::PixelRect& rect, sdl::Rgba color) override;
  void Draw(Image image, const sdl::PixelRect& rect, sdl::Rgba color) override;
  bool Prepare(Image image, sdl::Rgba color) override;
  // Opens the canvas's 2D context: at a phone's full resolution that is a task's worth of work, which
  // the start does on its own rather than in the first frame.
  void OpenContext();
  void Present(const std::vector<sdl::PixelRect>& damage) override;
  void Lost() override;
  Image MakeImage(SDL_Surface* label) override;
  void FreeImage(Image image) override;

 private:
  SDL_Window* window_;
  // The commands since the last frame was handed over; painter.js reads the same codes.
  std::vector<int32_t> commands_;
  std::vector<Uint8> alpha_;
};

}  // namespace digitfit::web
