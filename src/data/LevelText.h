#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The level text's syntax, read the one way the game's loader and the level generator both
// read it. Standard library only, so that the generator links it without the engine.
namespace digitfit {

inline constexpr int kMaxLevelSide = 100;
inline constexpr std::size_t kMaxCellsPerNumber = 100;

struct LevelTextCell {
  int32_t row = 0;
  int32_t col = 0;
  char digit = '0';   // as written: one character '0' to '9'
  int32_t state = 0;  // 0 or 1
};

struct LevelText {
  int32_t rows = 0;
  int32_t cols = 0;
  std::vector<std::vector<LevelTextCell>> numbers;  // one per line after the size line, in line order
};

struct LevelTextError {
  std::size_t line = 0;  // 1-based
  std::string why;
};

// Splits the text into its size and its numbers' cells, checking every rule of the format: lines
// split at line feeds with carriage returns dropped, none empty; a positive size of at most
// kMaxLevelSide; two to kMaxCellsPerNumber cells a number, each of four fields (row and column
// inside the grid, one digit character, state 0 or 1), fields past the fourth and past the size's
// second ignored. Nothing, and the first break in error, when the text breaks a rule.
std::optional<LevelText> TokenizeLevelText(std::string_view text, LevelTextError* error = nullptr);

}  // namespace digitfit
