#pragma once

#include "backends/sdl/TextCache.h"

namespace digitfit::web {

// Labels drawn by the page on a canvas of its own, in the page's fonts (those of its title screen),
// and read back as pixels: the browser already holds a font rasteriser, so the program brings none.
class CanvasText : public sdl::TextRasteriser {
 public:
  SDL_Surface* Render(const std::string& text, int pixelSize, bool bold, int wrapWidth,
                      engine::TextAlign align) override;
};

}  // namespace digitfit::web
