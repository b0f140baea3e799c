#include "backends/sdl/TextCache.h"

#include <algorithm>
#include <functional>

namespace digitfit::sdl {

namespace {

// A label off screen for this many frames is freed; a dialog that closes and opens again soon
// finds its labels still there.
constexpr uint64_t kKeepFrames = 30;
// Fonts kept open for each weight, at the sizes used last: a font set to another size forgets the
// glyphs it had rasterised, and one opened anew studies the face again (FreeType's hinter).
constexpr size_t kSizesKept = 4;

}  // namespace

size_t TextCache::KeyHash::operator()(const Key& k) const {
  size_t h = std::hash<std::string>()(k.text);
  auto mix = [&h](size_t v) { h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); };
  mix(static_cast<size_t>(k.pixelSize));
  mix(static_cast<size_t>(k.wrapWidth));
  mix(k.bold ? 1u : 0u);
  mix(static_cast<size_t>(k.align));
  return h;
}

TextCache::TextCache(Painter& painter, FontFiles files) : painter_(painter), files_(std::move(files)) {}

TextCache::~TextCache() {
  Clear();
  for (const Face& face : faces_) {
    for (const Face::Sized& sized : face.fonts) TTF_CloseFont(sized.font);
    SDL_free(face.bytes);
  }
}

bool TextCache::Load(std::string& error) {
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

TTF_Font* TextCache::Open(Face& face, int pixelSize) {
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

TTF_Font* TextCache::Font(bool bold, int pixelSize) {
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

const TextCache::Sprite* TextCache::Get(const std::string& text, int pixelSize, bool bold, int wrapWidth,
                                        engine::TextAlign align) {
  if (text.empty() || pixelSize < 1) return nullptr;
  pixelSize = std::min(pixelSize, 2048);
  wrapWidth = std::max(wrapWidth, 1);
  Key key{text, pixelSize, wrapWidth, bold, align};
  if (auto it = entries_.find(key); it != entries_.end()) {
    it->second.lastUsed = frame_;
    return it->second.sprite.image ? &it->second.sprite : nullptr;
  }

  Entry entry;
  entry.lastUsed = frame_;
  if (TTF_Font* font = Font(bold, pixelSize)) {
    const SDL_Color white{255, 255, 255, 255};
    // A label that fits its width, as most do, is rasterised in one pass; one that turns out wider is
    // rasterised again, wrapped.
    SDL_Surface* surface = nullptr;
    if (text.find('\n') == std::string::npos) surface = TTF_RenderUTF8_Blended(font, text.c_str(), white);
    if (surface != nullptr && surface->w > wrapWidth) {
      SDL_FreeSurface(surface);
      surface = nullptr;
    }
    if (surface == nullptr) {
      TTF_SetFontWrappedAlign(font, align == engine::TextAlign::Left    ? TTF_WRAPPED_ALIGN_LEFT
                                    : align == engine::TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                        : TTF_WRAPPED_ALIGN_CENTER);
      surface = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), white, static_cast<Uint32>(wrapWidth));
    }
    if (surface != nullptr) {
      entry.sprite.image = painter_.MakeImage(surface);
      entry.sprite.width = surface->w;
      entry.sprite.height = surface->h;
      SDL_FreeSurface(surface);
      ++rasterised_;
    }
  }
  // A label that failed is remembered too, so that it is not tried again on every frame.
  auto [it, inserted] = entries_.emplace(std::move(key), entry);
  return it->second.sprite.image ? &it->second.sprite : nullptr;
}

void TextCache::EndFrame() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (frame_ - it->second.lastUsed >= kKeepFrames) {
      painter_.FreeImage(it->second.sprite.image);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
  ++frame_;
}

void TextCache::Clear() {
  for (auto& [key, entry] : entries_)
    painter_.FreeImage(entry.sprite.image);
  entries_.clear();
}

}  // namespace digitfit::sdl
