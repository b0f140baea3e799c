#pragma once

#include <SDL.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "backends/sdl/Painter.h"

namespace digitfit::web {

// Paints on the page's canvas with the browser's own 2D drawing: the canvas keeps its pixels from one
// frame to the next, so a frame is a few rectangles filled and label images drawn, and the browser
// rasterises them (on the GPU where it has one). Labels and shapes come as white pictures, rasterised
// once: labels by the page's own canvas text (CanvasText), kept on the page as they were drawn; shapes
// as pixels, whose coverage is kept here. The page keeps a picture of each in the colours it is shown in.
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
  struct Mask {
    int width = 0;
    int height = 0;
    std::vector<Uint8> alpha;
  };

  // The image's picture in the colour, made from its coverage; false for an unknown image.
  bool Tint(int id, int rgb, sdl::Rgba color);

  SDL_Window* window_;
  std::unordered_map<int, Mask> masks_;
  std::vector<Uint8> tinted_;
};

}  // namespace digitfit::web
