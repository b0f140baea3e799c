#pragma once

#include <SDL_ttf.h>

#include <map>
#include <string>
#include <utility>

#include "backends/sdl/TextCache.h"

namespace digitfit::sdl {

struct FontFiles {
  std::string regular;
  std::string bold;
};

// Labels drawn by SDL_ttf from two font files, each opened at the sizes the labels ask for. SDL_ttf
// runs from Load to the end of this.
class TtfText : public TextRasteriser {
 public:
  explicit TtfText(FontFiles files) : files_(std::move(files)) {}
  ~TtfText() override;
  TtfText(const TtfText&) = delete;
  TtfText& operator=(const TtfText&) = delete;

  // Starts SDL_ttf and opens both fonts; false, with the reason, when one cannot be used.
  bool Load(std::string& error);
  SDL_Texture* Render(SDL_Renderer* renderer, const std::string& text, int pixelSize, bool bold, int wrapWidth,
                      engine::TextAlign align, int& width, int& height) override;

 private:
  TTF_Font* Font(bool bold, int pixelSize);
  SDL_Surface* Draw(const std::string& text, int pixelSize, bool bold, int wrapWidth, engine::TextAlign align);
  void CloseFonts();

  FontFiles files_;
  bool started_ = false;
  std::map<std::pair<bool, int>, TTF_Font*> fonts_;
};

}  // namespace digitfit::sdl
