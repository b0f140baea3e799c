#include "backends/sdl/TtfText.h"

namespace digitfit::sdl {

namespace {

// Sizes seen while a window is being resized pile up; past this many fonts the unused ones go.
constexpr size_t kMaxFonts = 24;

}  // namespace

TtfText::~TtfText() {
  CloseFonts();
  if (started_) TTF_Quit();
}

void TtfText::CloseFonts() {
  for (auto& [key, font] : fonts_) TTF_CloseFont(font);
  fonts_.clear();
}

bool TtfText::Load(std::string& error) {
  if (!started_) {
    if (TTF_Init() != 0) {
      error = std::string("cannot start the fonts: ") + TTF_GetError();
      return false;
    }
    started_ = true;
  }
  for (const std::string* file : {&files_.regular, &files_.bold}) {
    // FreeType reads the file as it needs it, so opening a size costs little.
    if (TTF_Font* probe = TTF_OpenFont(file->c_str(), 16)) {
      fonts_[{file == &files_.bold, 16}] = probe;
    } else {
      error = *file + ": " + TTF_GetError();
      return false;
    }
  }
  return true;
}

TTF_Font* TtfText::Font(bool bold, int pixelSize) {
  auto key = std::make_pair(bold, pixelSize);
  if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
  // Only labels hold no font, so every font can go: the ones still needed open again.
  if (fonts_.size() >= kMaxFonts) CloseFonts();
  TTF_Font* font = TTF_OpenFont((bold ? files_.bold : files_.regular).c_str(), pixelSize);
  if (font == nullptr) return nullptr;
  TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
  fonts_[key] = font;
  return font;
}

SDL_Texture* TtfText::Render(SDL_Renderer* renderer, const std::string& text, int pixelSize, bool bold, int wrapWidth,
                             engine::TextAlign align, int& width, int& height) {
  SDL_Surface* surface = Draw(text, pixelSize, bold, wrapWidth, align);
  if (surface == nullptr) return nullptr;
  SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
  width = surface->w;
  height = surface->h;
  SDL_FreeSurface(surface);
  return texture;
}

SDL_Surface* TtfText::Draw(const std::string& text, int pixelSize, bool bold, int wrapWidth, engine::TextAlign align) {
  TTF_Font* font = Font(bold, pixelSize);
  if (font == nullptr) return nullptr;
  const SDL_Color white{255, 255, 255, 255};
  int w = 0;
  int h = 0;
  if (TTF_SizeUTF8(font, text.c_str(), &w, &h) == 0 && w <= wrapWidth && text.find('\n') == std::string::npos)
    return TTF_RenderUTF8_Blended(font, text.c_str(), white);
  TTF_SetFontWrappedAlign(font, align == engine::TextAlign::Left    ? TTF_WRAPPED_ALIGN_LEFT
                                : align == engine::TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                    : TTF_WRAPPED_ALIGN_CENTER);
  return TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), white, static_cast<Uint32>(wrapWidth));
}

}  // namespace digitfit::sdl
