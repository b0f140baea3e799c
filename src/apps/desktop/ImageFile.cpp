#include "apps/desktop/ImageFile.h"

#include <cstring>
#include <memory>

#include <SDL.h>
#include <SDL_image.h>

namespace digitfit::sdl {

namespace {

bool EndsWithNoCase(const std::string& s, const char* tail) {
  size_t n = std::strlen(tail);
  if (s.size() < n) return false;
  for (size_t i = 0; i < n; ++i) {
    char c = s[s.size() - n + i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != tail[i]) return false;
  }
  return true;
}

using Surface = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

}  // namespace

bool WriteImageFile(const std::string& path, const RgbaImage& image, std::string& error) {
  if (image.width <= 0 || image.height <= 0 ||
      image.pixels.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4) {
    error = "no picture to write";
    return false;
  }
  const bool png = EndsWithNoCase(path, ".png");
  if (!png && !EndsWithNoCase(path, ".bmp")) {
    error = path + ": only .png and .bmp are written";
    return false;
  }
  // SDL only reads the pixels it is lent here.
  Surface rgba(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(image.pixels.data()), image.width,
                                                  image.height, 32, image.width * 4, SDL_PIXELFORMAT_RGBA32),
               SDL_FreeSurface);
  // Without alpha: a file holds what the window showed, and a viewer draws no checkerboard through it.
  Surface rgb(rgba ? SDL_ConvertSurfaceFormat(rgba.get(), SDL_PIXELFORMAT_RGB24, 0) : nullptr, SDL_FreeSurface);
  if (!rgb) {
    error = path + ": " + SDL_GetError();
    return false;
  }
  if ((png ? IMG_SavePNG(rgb.get(), path.c_str()) : SDL_SaveBMP(rgb.get(), path.c_str())) != 0) {
    error = path + ": " + SDL_GetError();
    return false;
  }
  return true;
}

}  // namespace digitfit::sdl
