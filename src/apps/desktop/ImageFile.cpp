#include "apps/desktop/ImageFile.h"

#include <cerrno>
#include <cstring>
#include <memory>

#include <SDL.h>
#include <png.h>

#include <csetjmp>
#include <cstdio>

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

void PngError(png_structp png, png_const_charp message) {
  auto* error = static_cast<std::string*>(png_get_error_ptr(png));
  if (error != nullptr) *error = message;
  png_longjmp(png, 1);
}

void PngWarning(png_structp, png_const_charp) {}

// A screenshot is written while the player waits to quit: the fastest compression with one cheap
// row filter (each byte less its left neighbour, which flattens gradients), three times faster than
// libpng's defaults for a file about a third larger.
bool WritePng(std::FILE* file, const RgbaImage& image, std::string& error) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &error, PngError, PngWarning);
  if (png == nullptr) {
    error = "out of memory";
    return false;
  }
  png_infop info = png_create_info_struct(png);
  // Nothing that needs destroying lives between here and a jump back from libpng.
  if (info == nullptr || setjmp(png_jmpbuf(png)) != 0) {
    png_destroy_write_struct(&png, &info);
    if (error.empty()) error = "out of memory";
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, static_cast<png_uint_32>(image.width), static_cast<png_uint_32>(image.height), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_compression_level(png, 1);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
  png_write_info(png, info);
  // Each pixel's fourth byte, its alpha, is left out of the file.
  png_set_filler(png, 0, PNG_FILLER_AFTER);
  for (int y = 0; y < image.height; ++y)
    png_write_row(png, image.pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(image.width) * 4);
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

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
  if (png) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
      error = path + ": " + std::strerror(errno);
      return false;
    }
    std::string why;
    const bool written = WritePng(file, image, why);
    if (std::fclose(file) != 0 && written) why = "cannot be written";
    if (!written || !why.empty()) {
      error = path + ": " + why;
      return false;
    }
    return true;
  }
  // SDL only reads the pixels it is lent here.
  Surface rgba(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(image.pixels.data()), image.width,
                                                  image.height, 32, image.width * 4, SDL_PIXELFORMAT_RGBA32),
               SDL_FreeSurface);
  // Without alpha: a file holds what the window showed, and a viewer draws no checkerboard through it.
  Surface rgb(rgba ? SDL_ConvertSurfaceFormat(rgba.get(), SDL_PIXELFORMAT_RGB24, 0) : nullptr, SDL_FreeSurface);
  if (!rgb || SDL_SaveBMP(rgb.get(), path.c_str()) != 0) {
    error = path + ": " + SDL_GetError();
    return false;
  }
  return true;
}

}  // namespace digitfit::sdl
