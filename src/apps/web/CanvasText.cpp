#include "apps/web/CanvasText.h"

#include <emscripten.h>

namespace digitfit::web {

namespace {

// clang-format off
// The page draws the label as a picture and gives it to its painter (CanvasPainter): the image's
// number, 0 when it cannot be drawn.
EM_JS(int, page_label_image, (const char* text, int pixelSize, int bold, int wrapWidth, int align, int* size), {
  var label = Module.digitfitLabels.picture(UTF8ToString(text), pixelSize, bold != 0, wrapWidth, align);
  if (!label || !Module.digitfitDraw) return 0;
  HEAP32[size >> 2] = label.width;
  HEAP32[(size >> 2) + 1] = label.height;
  return Module.digitfitDraw.define(label);
});
// clang-format on

}  // namespace

// Its pictures stay the page's: MakeImage is the only way the program has a label.
SDL_Surface* CanvasText::Render(const std::string&, int, bool, int, engine::TextAlign) { return nullptr; }

sdl::Painter::Image CanvasText::MakeImage(sdl::Painter&, const std::string& text, int pixelSize, bool bold,
                                          int wrapWidth, engine::TextAlign align, int& width, int& height) {
  int size[2] = {};
  const int id = page_label_image(text.c_str(), pixelSize, bold ? 1 : 0, wrapWidth, static_cast<int>(align), size);
  width = size[0];
  height = size[1];
  return static_cast<sdl::Painter::Image>(id);
}

}  // namespace digitfit::web
