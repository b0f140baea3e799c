#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/Services.h"

namespace digitfit {

// Text resources from one packed file, as tools/levelpack/levelpack.py writes it (its format is
// described there): the browser fetches the levels as one small file. The index is read when the
// pack is opened; a level's text is written out only when the game loads it.
class LevelPack : public engine::IResources {
 public:
  // False, with the reason, when the bytes are not a whole pack.
  bool Open(std::string bytes, std::string& error);
  // Nothing for a name the pack does not hold, or an entry that does not decode.
  std::optional<std::string> LoadText(const std::string& path) override;
  size_t size() const { return index_.size(); }

  // The text of one entry stored as a level; false when the bytes are not one.
  static bool DecodeLevel(std::string_view data, std::string& text);

 private:
  struct Entry {
    uint8_t codec = 0;
    size_t offset = 0;
    size_t size = 0;
  };
  std::string data_;
  std::unordered_map<std::string, Entry> index_;
};

}  // namespace digitfit
