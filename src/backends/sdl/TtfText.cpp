#include "backends/sdl/TtfText.h"

namespace digitfit::sdl {

namespace {

// Fonts kept open for each weight, at the sizes used last: a font set to another size forgets the
// glyphs it had rasterised, and one opened anew studies the face again (FreeType's hinter).
constexpr size_t kSizesKept = 4;
constexpr int kFirstSize = 16;

}  // namespace

TtfText::~TtfText() {
  Close();
  if (started_) TTF_Quit();
}

void TtfText::Close() {
  for (Face& face : faces_) {
    for (const Face::Sized& sized : face.fonts) TTF_CloseFont(sized.font);
    face.fonts.clear();
    SDL_free(face.bytes);
    face.bytes = nullptr;
  }
}

bool TtfText::Load(std::string& error) {
  if (!started_) {
    if (TTF_Init() != 0) {
      error = std::string("cannot start the fonts: ") + TTF_GetError();
      return false;
    }
    started_ = true;
  }
  Close();
  for (bool bold : {false, true}) {
    const std::string& file = bold ? files_.bold : files_.regular;
    Face& face = faces_[bold ? 1 : 0];
    // In one read of its known size (SDL_LoadFile reads on past the end, growing its buffer).
    SDL_RWops* in = SDL_RWFromFile(file.c_str(), "rb");
    const Sint64 size = in != nullptr ? SDL_RWsize(in) : -1;
    if (size > 0 && size < (Sint64{1} << 30)) {
      face.bytes = SDL_malloc(static_cast<size_t>(size));
      if (face.bytes != nullptr && SDL_RWread(in, face.bytes, static_cast<size_t>(size), 1) != 1) {
        SDL_free(face.bytes);
        face.bytes = nullptr;
      }
    }
    if (in != nullptr) SDL_RWclose(in);
    face.length = static_cast<int>(size);
    if (face.bytes == nullptr || Open(face, kFirstSize) == nullptr) {
      error = file + ": " + (face.bytes == nullptr ? SDL_GetError() : TTF_GetError());
      return false;
    }
  }
  return true;
}

TTF_Font* TtfText::Open(Face& face, int pixelSize) {
  SDL_RWops* rw = SDL_RWFromConstMem(face.bytes, face.length);
  TTF_Font* font = rw != nullptr ? TTF_OpenFontRW(rw, 1, pixelSize) : nullptr;
  if (font == nullptr) return nullptr;
  TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
  if (face.fonts.size() >= kSizesKept) {
    TTF_CloseFont(face.fonts.front().font);
    face.fonts.erase(face.fonts.begin());
  }
  face.fonts.push_back({font, pixelSize});
  return font;
}

TTF_Font* TtfText::Font(bool bold, int pixelSize) {
  Face& face = faces_[bold ? 1 : 0];
  for (auto it = face.fonts.begin(); it != face.fonts.end(); ++it) {
    if (it->pixelSize != pixelSize) continue;
    const Face::Sized found = *it;
    face.fonts.erase(it);
    face.fonts.push_back(found);
    return found.font;
  }
  return face.bytes != nullptr ? Open(face, pixelSize) : nullptr;
}

SDL_Surface* TtfText::Render(const std::string& text, int pixelSize, bool bold, int wrapWidth,
                             engine::TextAlign align) {
  TTF_Font* font = Font(bold, pixelSize);
  if (font == nullptr) return nullptr;
  const SDL_Color white{255, 255, 255, 255};
  // A label that fits its width, as most do, is rasterised in one pass; one that turns out wider is
  // rasterised again, wrapped.
  SDL_Surface* surface = nullptr;
  if (text.find('\n') == std::string::npos) surface = TTF_RenderUTF8_Blended(font, text.c_str(), white);
  if (surface != nullptr && surface->w <= wrapWidth) return surface;
  SDL_FreeSurface(surface);
  TTF_SetFontWrappedAlign(font, align == engine::TextAlign::Left    ? TTF_WRAPPED_ALIGN_LEFT
                                : align == engine::TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                    : TTF_WRAPPED_ALIGN_CENTER);
  return TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), white, static_cast<Uint32>(wrapWidth));
}

}  // namespace digitfit::sdl
