#include "board/BoardRules.h"

#include <algorithm>

#include "data/Common.h"

namespace digitfit::BoardRules {

bool ContainsCell(const std::vector<Coord>& cells, int row, int col) {
  return std::any_of(cells.begin(), cells.end(), [&](const Coord& c) { return c.row == row && c.col == col; });
}

bool ContainsCoord(const std::vector<Coord>& cells, const Coord& coord) {
  return ContainsCell(cells, coord.row, coord.col);
}

int FindSlot(const std::vector<NumberEntry>& numbers, const Coord& coord, int direction, int skipIdx) {
  for (size_t i = 0; i < numbers.size(); ++i) {
    const int idx = static_cast<int>(i);
    if (idx != skipIdx && numbers[i].direction == direction && ContainsCoord(numbers[i].cells, coord)) return idx;
  }
  return -1;
}

bool IsHeldByCrossing(const std::vector<NumberEntry>& numbers, int row, int col, int direction) {
  for (const auto& e : numbers)
    if (e.direction == direction && ContainsCell(e.cells, row, col) && e.filledStr.size() == e.cells.size())
      return true;
  return false;
}

bool FitsPattern(const std::string& pattern, const std::string& number) {
  for (size_t i = 0; i < number.size() && i < pattern.size(); ++i) {
    if (pattern[i] == '-') continue;
    if (Lowered(std::string(1, pattern[i])) != Lowered(std::string(1, number[i]))) return false;
  }
  return true;
}

Existence FindExistence(const std::vector<NumberEntry>& numbers, const std::string& text) {
  for (const auto& e : numbers)
    if (IsPlaced(e) && SameDigits(e.filledStr, text)) return Existence::ExistentButFilled;
  for (const auto& e : numbers)
    if (SameDigits(e.digits, text)) return IsPlaced(e) ? Existence::ExistentButFilled : Existence::ExistentAndUnFilled;
  return Existence::NoExistence;
}

std::vector<Coord> CellsToClear(const std::vector<NumberEntry>& numbers, const std::vector<Coord>& cells,
                                int crossingDirection, int skipIdx) {
  std::vector<Coord> out;
  for (const auto& c : cells) {
    // Only the first crossing slot decides, as a well-formed level has one through each cell.
    const int holder = FindSlot(numbers, c, crossingDirection, skipIdx);
    if (holder >= 0 && IsPlaced(numbers[static_cast<size_t>(holder)])) continue;
    out.push_back(c);
  }
  return out;
}

void MarkExposedByPlayer(Grid& grid, const std::vector<Coord>& cells) {
  for (const auto& c : cells)
    if (grid.at(c).state == HIDDEN) grid.at(c).state = EXPOSED_BY_PLAYER;
}

std::vector<int> WrongSlots(const std::vector<NumberEntry>& numbers) {
  std::vector<int> out;
  for (size_t i = 0; i < numbers.size(); ++i)
    if (IsPlaced(numbers[i]) && !SameDigits(numbers[i].digits, numbers[i].filledStr)) out.push_back(static_cast<int>(i));
  return out;
}

bool LevelComplete(const std::vector<NumberEntry>& numbers) {
  return !numbers.empty() && std::all_of(numbers.begin(), numbers.end(), IsPlaced);
}

}  // namespace digitfit::BoardRules
