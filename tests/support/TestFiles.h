#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace support {

// A file's bytes as they are; empty when there is none.
inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace support
