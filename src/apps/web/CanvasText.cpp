#include "apps/web/CanvasText.h"

#include <emscripten.h>

namespace digitfit::web {

namespace {

// clang-format off
// The page draws the label (shell.js) and keeps its pixels for the second call; the first gives its size.
EM_JS(int, page_label_draw, (const char* text, int pixelSize, int bold, int wrapWidth, int align, int* height), {
  var size = Module.digitfitLabels.draw(UTF8ToString(text), pixelSize, bold != 0, wrapWidth, align);
  HEAP32[height >> 2] = size[1];
  return size[0];
});
EM_JS(void, page_label_pixels, (void* out, int pitch), { Module.digitfitLabels.take(HEAPU8, out, pitch); });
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

SDL_Surface* CanvasText::Render(const std::string& text, int pixelSize, bool bold, int wrapWidth,
                                engine::TextAlign align) {
  int height = 0;
  const int width = page_label_draw(text.c_str(), pixelSize, bold ? 1 : 0, wrapWidth, static_cast<int>(align), &height);
  if (width <= 0 || height <= 0) return nullptr;
  // The canvas's bytes are red, green, blue, alpha.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  if (surface == nullptr) return nullptr;
  page_label_pixels(surface->pixels, surface->pitch);
  return surface;
}

}  // namespace digitfit::web

namespace digitfit::web {

sdl::Painter::Image CanvasText::MakeImage(sdl::Painter&, const std::string& text, int pixelSize, bool bold,
                                          int wrapWidth, engine::TextAlign align, int& width, int& height) {
  int size[2] = {};
  const int id = page_label_image(text.c_str(), pixelSize, bold ? 1 : 0, wrapWidth, static_cast<int>(align), size);
  width = size[0];
  height = size[1];
  return static_cast<sdl::Painter::Image>(id);
}

}  // namespace digitfit::web
