#pragma once

#include <cstdint>
#include <vector>

#include "backends/sdl/TextCache.h"

namespace digitfit::web {

// Labels drawn by the page on a canvas of its own, in the page's fonts (those of its title screen),
// and read back as pixels: the browser already holds a font rasteriser, so the program brings none.
class CanvasText : public sdl::TextRasteriser {
 public:
  SDL_Texture* Render(SDL_Renderer* renderer, const std::string& text, int pixelSize, bool bold, int wrapWidth,
                      engine::TextAlign align, int& width, int& height) override;

 private:
  // The page's pixels on their way to a texture, kept for the next label.
  std::vector<uint8_t> pixels_;
};

}  // namespace digitfit::web
