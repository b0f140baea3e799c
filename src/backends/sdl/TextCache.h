#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "backends/sdl/Painter.h"
#include "engine/Widgets.h"

namespace digitfit::sdl {

struct FontFiles {
  std::string regular;
  std::string bold;
};

// Labels rasterised at the pixel size they are shown at, kept as the painter's images until they go
// unused. Each font file is read once, whole: a label is rasterised without a file read. They are
// rasterised in white and take their colour when drawn, so a label that only changes
// colour (a cell turning red, a number turning grey) is not rasterised again.
class TextCache {
 public:
  struct Sprite {
    Painter::Image image = 0;
    int width = 0;
    int height = 0;
  };

  TextCache(Painter& painter, FontFiles files);
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  // Opens both fonts; false, with the reason, when one cannot be used.
  bool Load(std::string& error);

  // The label at that size, wrapped at wrapWidth pixels when it is wider; nothing for an empty
  // text or when it cannot be rasterised.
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

  TTF_Font* Font(bool bold, int pixelSize);

  Painter& painter_;
  FontFiles files_;
  // A font file, read once, and the fonts open on it at the sizes last used.
  struct Face {
    void* bytes = nullptr;  // the file, which the fonts read from
    int length = 0;
    struct Sized {
      TTF_Font* font;
      int pixelSize;
    };
    std::vector<Sized> fonts;  // the most recently used last
  };
  static constexpr int kFirstSize = 16;
  TTF_Font* Open(Face& face, int pixelSize);
  Face faces_[2];  // regular, bold
  std::unordered_map<Key, Entry, KeyHash> entries_;
  uint64_t frame_ = 1;
  uint64_t rasterised_ = 0;
};

}  // namespace digitfit::sdl
