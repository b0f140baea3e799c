// Any bytes as one level of the browser's level pack, alone and inside a pack. The decoder must not
// read past them; a level it writes out must be what the game's loader reads as a level (unless it
// is larger than a level may be), every cell given once for all the lines that share it; and the
// pack around it must give the same text, or refuse with a reason.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "LevelPackBytes.h"
#include "data/LevelPack.h"
#include "data/LevelText.h"
#include "fuzz/FuzzCheck.h"

namespace {

void CheckLevel(const std::string& text) {
  const auto level = digitfit::TokenizeLevelText(text);
  bool small = level.has_value();
  if (!level) {
    // Only a level larger than the loader takes may be refused.
    const auto size = text.substr(0, text.find('\n'));
    const int rows = std::stoi(size);
    const int cols = std::stoi(size.substr(size.find(',') + 1));
    small = rows <= digitfit::kMaxLevelSide && cols <= digitfit::kMaxLevelSide;
    size_t longest = 0;
    for (size_t at = text.find('\n'); at != std::string::npos;) {
      const size_t end = text.find('\n', at + 1);
      const std::string line = text.substr(at + 1, end == std::string::npos ? std::string::npos : end - at - 1);
      size_t cells = 1;
      for (char c : line) cells += c == '|';
      longest = std::max(longest, cells);
      at = end;
    }
    FUZZ_REQUIRE(!small || longest > digitfit::kMaxCellsPerNumber, "a decoded level the loader refuses: " + text.substr(0, 200));
    return;
  }
  std::map<std::pair<int, int>, std::pair<char, int>> cells;
  for (const auto& number : level->numbers)
    for (const auto& c : number) {
      auto [it, fresh] = cells.try_emplace({c.row, c.col}, c.digit, c.state);
      FUZZ_REQUIRE(fresh || it->second == std::make_pair(c.digit, c.state), "a shared cell written two ways");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  std::string text;
  const bool decoded = digitfit::LevelPack::DecodeLevel(bytes, text);
  if (decoded) CheckLevel(text);

  digitfit::LevelPack pack;
  std::string error;
  FUZZ_REQUIRE(pack.Open(support::Pack({{"Data/lst_0", 1, bytes}}), error), "a whole pack refused: " + error);
  const auto loaded = pack.LoadText("Data/lst_0");
  FUZZ_REQUIRE(loaded.has_value() == decoded && (!decoded || *loaded == text), "the pack gives another text than its entry");

  // The same bytes as a pack of their own: opened or refused with a reason.
  if (!pack.Open(bytes, error)) FUZZ_REQUIRE(!error.empty(), "a pack refused without a reason");
  else pack.LoadText("Data/lst_0");
  return 0;
}
