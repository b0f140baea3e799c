#include "backends/sdl/TextCache.h"

#include <algorithm>
#include <functional>

namespace digitfit::sdl {

namespace {

// A label off screen for this many frames is freed; a dialog that closes and opens again soon
// finds its labels still there.
constexpr uint64_t kKeepFrames = 30;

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

Painter::Image TextRasteriser::MakeImage(Painter& painter, const std::string& text, int pixelSize, bool bold,
                                        int wrapWidth, engine::TextAlign align, int& width, int& height) {
  SDL_Surface* surface = Render(text, pixelSize, bold, wrapWidth, align);
  if (surface == nullptr) return 0;
  const Painter::Image image = painter.MakeImage(surface);
  width = surface->w;
  height = surface->h;
  SDL_FreeSurface(surface);
  return image;
}

TextCache::~TextCache() { Clear(); }

TextCache::Entry& TextCache::Find(Key&& key) {
  if (auto it = entries_.find(key); it != entries_.end()) {
    it->second.lastUsed = frame_;
    return it->second;
  }
  Entry entry;
  entry.lastUsed = frame_;
  entry.sprite.image = rasteriser_.MakeImage(painter_, key.text, key.pixelSize, key.bold, key.wrapWidth, key.align,
                                             entry.sprite.width, entry.sprite.height);
  if (entry.sprite.image) ++rasterised_;
  // A label that failed is remembered too, so that it is not tried again on every frame.
  return entries_.emplace(std::move(key), entry).first->second;
}

const TextCache::Sprite* TextCache::Get(const std::string& text, int pixelSize, bool bold, int wrapWidth,
                                        engine::TextAlign align) {
  if (text.empty() || pixelSize < 1) return nullptr;
  pixelSize = std::min(pixelSize, 2048);
  wrapWidth = std::clamp(wrapWidth, 1, kOneLine);
  if (text.find('\n') == std::string::npos) {
    // On one line its alignment moves nothing either. Too wide for this width, it stays for the
    // widths it fits (the same text may show in a wide box and a narrow one).
    Entry& line = Find(Key{text, pixelSize, kOneLine, bold, engine::TextAlign::Center});
    if (line.sprite.image && line.sprite.width <= wrapWidth) return &line.sprite;
    if (wrapWidth == kOneLine) return nullptr;
  }
  Entry& entry = Find(Key{text, pixelSize, wrapWidth, bold, align});
  return entry.sprite.image ? &entry.sprite : nullptr;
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
