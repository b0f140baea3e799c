#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Packs of levels written by hand, in the format of tools/levelpack/levelpack.py.
namespace support {

inline std::string Varint(uint64_t n) {
  std::string out;
  do {
    const auto byte = static_cast<char>(n & 0x7F);
    n >>= 7;
    out += n ? static_cast<char>(byte | 0x80) : byte;
  } while (n);
  return out;
}

struct PackItem {
  std::string name;
  int codec;  // 0 a text as it is, 1 a level as its cells
  std::string data;
};

inline std::string Pack(const std::vector<PackItem>& items) {
  std::string index = "DFLP\x01" + Varint(items.size());
  std::string body;
  for (const PackItem& i : items) {
    index += Varint(i.name.size()) + i.name + static_cast<char>(i.codec) + Varint(i.data.size());
    body += i.data;
  }
  return index + body;
}

}  // namespace support
