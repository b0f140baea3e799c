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
// clang-format on

}  // namespace

SDL_Texture* CanvasText::Render(SDL_Renderer* renderer, const std::string& text, int pixelSize, bool bold, int wrapWidth,
                                engine::TextAlign align, int& width, int& height) {
  width = page_label_draw(text.c_str(), pixelSize, bold ? 1 : 0, wrapWidth, static_cast<int>(align), &height);
  if (width <= 0 || height <= 0) return nullptr;
  // The canvas's bytes are red, green, blue, alpha.
  SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, width, height);
  if (texture == nullptr) return nullptr;
  const size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
  if (pixels_.size() < bytes) pixels_.resize(bytes);
  page_label_pixels(pixels_.data(), width * 4);
  SDL_UpdateTexture(texture, nullptr, pixels_.data(), width * 4);
  return texture;
}

}  // namespace digitfit::web
