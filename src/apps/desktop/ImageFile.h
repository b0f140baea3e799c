#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace digitfit::sdl {

// Pixels as rows of R, G, B, A bytes, top row first; alpha is dropped when written.
struct RgbaImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;  // width * height * 4
};

// Writes by the extension: .png (8-bit RGB, compressed fast, through libpng) or .bmp (24-bit,
// through SDL); false with the reason in error.
bool WriteImageFile(const std::string& path, const RgbaImage& image, std::string& error);

}  // namespace digitfit::sdl
