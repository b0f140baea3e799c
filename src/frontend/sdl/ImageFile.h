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

// A PNG (8-bit RGB) whose zlib stream holds stored blocks only: larger than a compressed one, but
// it needs no compression library and any reader takes it.
std::vector<uint8_t> EncodePng(const RgbaImage& image);
// A 24-bit bottom-up BMP.
std::vector<uint8_t> EncodeBmp(const RgbaImage& image);
// Writes by the extension (.png or .bmp); false with the reason in error.
bool WriteImageFile(const std::string& path, const RgbaImage& image, std::string& error);

uint32_t Crc32(const uint8_t* data, size_t size, uint32_t crc = 0);
uint32_t Adler32(const uint8_t* data, size_t size, uint32_t adler = 1);

}  // namespace digitfit::sdl
