#include "backends/sdl/TextCache.h"

#include <algorithm>
#include <functional>

namespace digitfit::sdl {

namespace {

// A label off screen for this many frames is freed; a dialog that closes and opens again soon
// finds its labels still there.
constexpr uint64_t kKeepFrames = 30;
// Sizes seen while a window is being resized pile up; past this many fonts the unused ones go.
constexpr size_t kMaxFonts = 24;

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
  for (auto& [key, font] : fonts_) TTF_CloseFont(font);
}

bool TextCache::Load(std::string& error) {
  for (bool bold : {false, true}) {
    const std::string& file = bold ? files_.bold : files_.regular;
    std::vector<char>& bytes = bold ? bold_ : regular_;
    size_t size = 0;
    void* data = SDL_LoadFile(file.c_str(), &size);
    if (data != nullptr) {
      bytes.assign(static_cast<const char*>(data), static_cast<const char*>(data) + size);
      SDL_free(data);
    }
    TTF_Font* probe = data != nullptr ? Open(bold, 16) : nullptr;
    if (probe == nullptr) {
      error = file + ": " + (data == nullptr ? SDL_GetError() : TTF_GetError());
      return false;
    }
    fonts_[{bold, 16}] = probe;
  }
  return true;
}

TTF_Font* TextCache::Open(bool bold, int pixelSize) {
  const std::vector<char>& bytes = bold ? bold_ : regular_;
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  return rw != nullptr ? TTF_OpenFontRW(rw, 1, pixelSize) : nullptr;
}

TTF_Font* TextCache::Font(bool bold, int pixelSize) {
  auto key = std::make_pair(bold, pixelSize);
  if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
  if (fonts_.size() >= kMaxFonts) {
    // Only labels hold no font, so every font can go: the ones still needed open again.
    for (auto& [k, font] : fonts_) TTF_CloseFont(font);
    fonts_.clear();
  }
  TTF_Font* font = Open(bold, pixelSize);
  if (font == nullptr) return nullptr;
  TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
  fonts_[key] = font;
  return font;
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
    int w = 0;
    int h = 0;
    bool fits = TTF_SizeUTF8(font, text.c_str(), &w, &h) == 0 && w <= wrapWidth &&
                text.find('\n') == std::string::npos;
    SDL_Surface* surface = nullptr;
    if (fits) {
      surface = TTF_RenderUTF8_Blended(font, text.c_str(), white);
    } else {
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
