#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "backends/sdl/Painter.h"
#include "engine/Widgets.h"

namespace digitfit::sdl {

// What draws a label's pixels: SDL_ttf on the desktop (TtfText), the page's own canvas in the browser.
class TextRasteriser {
 public:
  virtual ~TextRasteriser() = default;
  // The label's pixels: white with its coverage in alpha, at pixelSize, on one line when it fits in
  // wrapWidth pixels and has no line feed, else wrapped at that width with its lines aligned by
  // align; nothing when it cannot be drawn. The caller frees the surface.
  virtual SDL_Surface* Render(const std::string& text, int pixelSize, bool bold, int wrapWidth,
                              engine::TextAlign align) = 0;
  // The label as the painter's image, and its size; 0 when it cannot be drawn. By default Render's
  // pixels become the image; a rasteriser that draws where the painter paints (the page's canvas text
  // beside its canvas) makes the image there, without handing pixels over.
  virtual Painter::Image MakeImage(Painter& painter, const std::string& text, int pixelSize, bool bold, int wrapWidth,
                                   engine::TextAlign align, int& width, int& height);
};

// Labels rasterised at the pixel size they are shown at, kept as the painter's images until they go
// unused. They are rasterised in white and take their colour when drawn, so a label that only changes
// colour (a cell turning red, a number turning grey) is not rasterised again.
class TextCache {
 public:
  struct Sprite {
    Painter::Image image = 0;
    int width = 0;
    int height = 0;
  };
  // A width no label reaches: on one line.
  static constexpr int kOneLine = 1 << 20;

  TextCache(Painter& painter, TextRasteriser& rasteriser) : painter_(painter), rasteriser_(rasteriser) {}
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  // The label at that size, wrapped at wrapWidth pixels when it is wider; nothing for an empty
  // text or when it cannot be rasterised. A label that fits on one line is the same picture at every
  // width it fits, and is rasterised once for all of them.
  const Sprite* Get(const std::string& text, int pixelSize, bool bold, int wrapWidth, engine::TextAlign align);
  // Ends a frame: labels unused for the last few frames are freed.
  void EndFrame();
  // Drops every image (the painter lost them).
  void Clear();

  size_t size() const { return entries_.size(); }
  uint64_t rasterised() const { return rasterised_; }

 private:
  struct Key {
    std::string text;
    int pixelSize;
    int wrapWidth;
    bool bold;
    engine::TextAlign align;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    size_t operator()(const Key& k) const;
  };
  struct Entry {
    Sprite sprite;
    uint64_t lastUsed = 0;
  };
  // The entry of that key, rasterised when missing.
  Entry& Find(Key&& key);

  Painter& painter_;
  TextRasteriser& rasteriser_;
  std::unordered_map<Key, Entry, KeyHash> entries_;
  uint64_t frame_ = 1;
  uint64_t rasterised_ = 0;
};

}  // namespace digitfit::sdl
