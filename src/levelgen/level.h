#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace levelgen {

enum class Dir { Across, Down };

struct Cell {
  int row = 0;
  int col = 0;
  friend bool operator==(const Cell&, const Cell&) = default;
};

struct Slot {
  int row = 0;
  int col = 0;
  Dir dir = Dir::Across;
  int length = 0;

  Cell At(int i) const { return dir == Dir::Across ? Cell{row, col + i} : Cell{row + i, col}; }
  friend bool operator==(const Slot&, const Slot&) = default;
};

// A level as shipped: every slot with its solution digits, and which slot is given.
struct Level {
  int rows = 0;
  int cols = 0;
  std::vector<Slot> slots;
  std::vector<std::string> digits;  // digits[i] is the solution of slots[i]
  int given = -1;
};

// Lines in slot order, no line feed after the last line (the game's loader rejects one).
std::string FormatLevel(const Level& level);

struct ParseResult {
  bool ok = false;
  Level level;
  std::string error;  // with the 1-based line number where it applies
};

// Reads the level text as the game's loader does (the same tokenizer, the same errors), then
// holds it to what would confuse the board: cells out of order, crossings that disagree,
// state 1 off the given number.
ParseResult ParseLevel(std::string_view text);

// The same level with its digits renamed: digit d becomes to[d]. A renaming that keeps 0 and maps
// 1 to 9 onto themselves keeps every rule of the level (no number starts with 0, none twice, one
// solution) and the reasoning it takes.
Level RenameDigits(const Level& level, const std::array<char, 10>& to);

// Size limits for a phone held upright; the board's banner test reads cell (11, 11).
inline constexpr int kMinRows = 12;
inline constexpr int kMinCols = 12;
inline constexpr int kMaxRows = 16;
inline constexpr int kMaxCols = 15;
inline constexpr int kMinSlot = 3;
inline constexpr int kMaxSlot = 7;

// Everything a shipped level must satisfy apart from uniqueness and grade: size, grid
// rules, listed slots equal to the grid's runs, digits, no duplicates. Empty when fine.
std::vector<std::string> ValidateLevel(const Level& level);

}  // namespace levelgen
