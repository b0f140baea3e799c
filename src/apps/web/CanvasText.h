#pragma once

#include "backends/sdl/TextCache.h"

namespace digitfit::web {

// Labels drawn by the page on a canvas of its own, in the page's fonts (those of its title screen):
// the browser already holds a font rasteriser, so the program brings none. The painter's images stay
// pictures of the page, handed to where CanvasPainter's frames are drawn (painter.js), and never
// pass through the program's memory: Render gives no pixels.
class CanvasText : public sdl::TextRasteriser {
 public:
  SDL_Surface* Render(const std::string& text, int pixelSize, bool bold, int wrapWidth,
                      engine::TextAlign align) override;
  // The painter is the page's CanvasPainter, the one painter of the browser build.
  sdl::Painter::Image MakeImage(sdl::Painter& painter, const std::string& text, int pixelSize, bool bold, int wrapWidth,
                                engine::TextAlign align, int& width, int& height) override;
};

}  // namespace digitfit::web
