#pragma once

#include <SDL_ttf.h>

#include <string>
#include <utility>
#include <vector>

#include "backends/sdl/TextCache.h"

namespace digitfit::sdl {

struct FontFiles {
  std::string regular;
  std::string bold;
};

// Labels drawn by SDL_ttf from two font files, each read once, whole, so that a label is rasterised
// without a file read. SDL_ttf runs from Load to the end of this.
class TtfText : public TextRasteriser {
 public:
  explicit TtfText(FontFiles files) : files_(std::move(files)) {}
  ~TtfText() override;
  TtfText(const TtfText&) = delete;
  TtfText& operator=(const TtfText&) = delete;

  // Starts SDL_ttf and opens both fonts; false, with the reason, when one cannot be used.
  bool Load(std::string& error);
  SDL_Surface* Render(const std::string& text, int pixelSize, bool bold, int wrapWidth,
                      engine::TextAlign align) override;

 private:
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

  TTF_Font* Font(bool bold, int pixelSize);
  TTF_Font* Open(Face& face, int pixelSize);
  void Close();

  FontFiles files_;
  bool started_ = false;
  Face faces_[2];  // regular, bold
};

}  // namespace digitfit::sdl
