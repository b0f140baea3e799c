/*
 * Encodes an RGBA picture in memory as PNG or BMP and writes the bytes to a file. WriteImageFile
 * is the entry that checks: it compares the pixel buffer with the stated size before either
 * encoder indexes it, and the encoders themselves rely on that match. The PNG path wraps the rows
 * in a zlib stream with an Adler-32, then in chunks with a CRC-32 each.
 */
#include "frontend/sdl/ImageFile.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <fstream>

namespace digitfit::sdl {

namespace {

// Built once, on the first call. Each entry is the result of shifting one byte value through eight
// steps of the polynomial, which lets Crc32 take a whole byte per step.
const std::array<uint32_t, 256>& CrcTable() {
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t n = 0; n < 256; ++n) {
      uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  return table;
}

void PutBe32(std::vector<uint8_t>& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

// Low byte first, as BMP fields and deflate's block lengths want it: 0x0102 in two bytes becomes
// 02 01.
void PutLe(std::vector<uint8_t>& out, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void PutChunk(std::vector<uint8_t>& out, const char type[4], const std::vector<uint8_t>& data) {
  PutBe32(out, static_cast<uint32_t>(data.size()));
  // Noted after the length is written, because a chunk's CRC covers its type and data but not its
  // length.
  size_t typeAt = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  PutBe32(out, Crc32(out.data() + typeAt, out.size() - typeAt));
}

// Only s is folded to lower case, so tail has to be given in lower case.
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

}  // namespace

uint32_t Crc32(const uint8_t* data, size_t size, uint32_t crc) {
  const auto& table = CrcTable();
  // Inverting on entry and exit lets a returned value be passed back in as crc to go on with the
  // next piece of data.
  crc = ~crc;
  for (size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xFFu] ^ (crc >> 8);
  return ~crc;
}

uint32_t Adler32(const uint8_t* data, size_t size, uint32_t adler) {
  uint32_t a = adler & 0xFFFFu;
  uint32_t b = adler >> 16;
  while (size > 0) {
    // 5552 bytes is the most that can be summed before the 32-bit sums could overflow.
    size_t n = size < 5552 ? size : 5552;
    size -= n;
    while (n-- > 0) {
      a += *data++;
      b += a;
    }
    a %= 65521u;
    b %= 65521u;
  }
  return (b << 16) | a;
}

std::vector<uint8_t> EncodePng(const RgbaImage& image) {
  const auto w = static_cast<size_t>(image.width);
  const auto h = static_cast<size_t>(image.height);
  // Filter byte 0 (none) before every row of RGB.
  std::vector<uint8_t> raw;
  raw.reserve(h * (1 + 3 * w));
  for (size_t y = 0; y < h; ++y) {
    raw.push_back(0);
    const uint8_t* row = image.pixels.data() + y * w * 4;
    for (size_t x = 0; x < w; ++x) raw.insert(raw.end(), row + 4 * x, row + 4 * x + 3);
  }

  std::vector<uint8_t> z;
  // Five header bytes for each full block; the 16 covers the two zlib bytes, the last block's
  // header and the four checksum bytes.
  z.reserve(raw.size() + raw.size() / 65535 * 5 + 16);
  z.push_back(0x78);  // deflate, 32K window
  z.push_back(0x01);  // no preset dictionary, fastest; 0x7801 is a multiple of 31
  size_t at = 0;
  // A stored block holds at most 65535 bytes, so 100000 bytes become one block of 65535 and a last
  // one of 34465. The test comes at the end so that a final block is written even for no data.
  do {
    size_t n = raw.size() - at < 65535 ? raw.size() - at : 65535;
    bool last = at + n == raw.size();
    z.push_back(last ? 1 : 0);  // BFINAL, BTYPE 00 (stored)
    PutLe(z, static_cast<uint32_t>(n), 2);
    // The format wants the length again with its bits inverted.
    PutLe(z, static_cast<uint32_t>(~n & 0xFFFFu), 2);
    z.insert(z.end(), raw.begin() + static_cast<std::ptrdiff_t>(at), raw.begin() + static_cast<std::ptrdiff_t>(at + n));
    at += n;
  } while (at < raw.size());
  // Taken over the raw rows, not over the stream with its block headers.
  PutBe32(z, Adler32(raw.data(), raw.size()));

  std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<uint8_t> ihdr;
  PutBe32(ihdr, static_cast<uint32_t>(w));
  PutBe32(ihdr, static_cast<uint32_t>(h));
  ihdr.insert(ihdr.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB, deflate, adaptive filters, no interlace
  PutChunk(out, "IHDR", ihdr);
  PutChunk(out, "IDAT", z);
  PutChunk(out, "IEND", {});
  return out;
}

std::vector<uint8_t> EncodeBmp(const RgbaImage& image) {
  const auto w = static_cast<uint32_t>(image.width);
  const auto h = static_cast<uint32_t>(image.height);
  // BMP rows are padded to a multiple of 4 bytes: 5 pixels are 15 bytes and take 16.
  const uint32_t rowBytes = (w * 3 + 3) & ~3u;
  const uint32_t dataSize = rowBytes * h;
  std::vector<uint8_t> out = {'B', 'M'};
  // The pixels start at 54, after a 14-byte file header and the 40-byte info header.
  PutLe(out, 54 + dataSize, 4);
  PutLe(out, 0, 4);
  PutLe(out, 54, 4);
  PutLe(out, 40, 4);  // BITMAPINFOHEADER
  PutLe(out, w, 4);
  PutLe(out, h, 4);  // positive: bottom row first
  PutLe(out, 1, 2);
  PutLe(out, 24, 2);
  PutLe(out, 0, 4);  // no compression
  PutLe(out, dataSize, 4);
  PutLe(out, 2835, 4);  // 72 dpi
  PutLe(out, 2835, 4);
  PutLe(out, 0, 4);
  PutLe(out, 0, 4);
  out.reserve(out.size() + dataSize);
  // Testing before the decrement visits h - 1 down to 0 without the unsigned counter wrapping
  // inside the loop.
  for (uint32_t y = h; y-- > 0;) {
    const uint8_t* row = image.pixels.data() + static_cast<size_t>(y) * w * 4;
    for (uint32_t x = 0; x < w; ++x) {
      // BMP stores blue, green, red.
      out.push_back(row[4 * x + 2]);
      out.push_back(row[4 * x + 1]);
      out.push_back(row[4 * x]);
    }
    for (uint32_t pad = w * 3; pad < rowBytes; ++pad) out.push_back(0);
  }
  return out;
}

bool WriteImageFile(const std::string& path, const RgbaImage& image, std::string& error) {
  if (image.width <= 0 || image.height <= 0 ||
      image.pixels.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4) {
    error = "no picture to write";
    return false;
  }
  std::vector<uint8_t> bytes;
  if (EndsWithNoCase(path, ".png")) {
    bytes = EncodePng(image);
  } else if (EndsWithNoCase(path, ".bmp")) {
    bytes = EncodeBmp(image);
  } else {
    error = path + ": only .png and .bmp are written";
    return false;
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) {
    error = path + ": " + std::strerror(errno);
    return false;
  }
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes what is still buffered, so a failure at that point, such as a full disk, is
  // seen by the test below.
  out.close();
  if (!out) {
    error = path + ": could not write";
    return false;
  }
  return true;
}

}  // namespace digitfit::sdl
