#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {
class Object;
}

namespace digitfit {

enum CellState : int32_t { HIDDEN = 0, EXPOSED_INITIALLY = 1, EXPOSED_BY_PLAYER = 2, EXPOSED_BY_HINT = 3 };
enum Direction : int32_t { HOR = 0, VER = 1 };
enum class AlertType : int32_t { PureAlert = 0, WrongCombAlert = 1, ClearWrongFillIns = 2 };
enum class Existence : int32_t { NoExistence = 0, ExistentButFilled = 1, ExistentAndUnFilled = 2 };
enum class SuggestionKind : int32_t { Hint = 0, MoreCoin = 1, ScanForWrongFill = 2 };

// The other direction: the one that crosses a slot of this direction.
inline Direction CrossingDirection(int32_t direction) { return static_cast<Direction>((direction + 1) % 2); }

// One position of the grid; (-1, -1) names no cell.
struct Coord {
  int32_t row = -1;
  int32_t col = -1;
  Coord() = default;
  Coord(int32_t r, int32_t c) : row(r), col(c) {}
  bool operator==(const Coord&) const = default;
};

struct CellInfo {
  int32_t digit = -1;  // the solution digit, -1 for a blank position
  int32_t state = HIDDEN;
  engine::Object* cellBtn = nullptr;  // the cell's button on the board, once built
  CellInfo() = default;
  explicit CellInfo(int32_t d) : digit(d) {}
};

// One number of the level with the slot it occupies.
struct NumberEntry {
  std::vector<Coord> cells;  // in reading order; the i-th cell holds the i-th digit
  std::string digits;        // the solution
  std::string filledStr;     // what the player placed; "" while the slot is empty
  bool isFilled = false;     // the given number's slot only, set at start; a placed slot is one with filledStr
  int32_t direction = HOR;
  NumberEntry(std::vector<Coord> c, int32_t dir, std::string d)
      : cells(std::move(c)), digits(std::move(d)), direction(dir) {}
};

// The level's grid of cells, indexed [row, col].
class Grid {
 public:
  Grid() = default;
  Grid(int32_t rows, int32_t cols) : rows_(rows), cols_(cols), cells_(static_cast<size_t>(rows) * static_cast<size_t>(cols)) {}
  int32_t rows() const { return rows_; }
  int32_t cols() const { return cols_; }
  bool Contains(int32_t r, int32_t c) const { return r >= 0 && c >= 0 && r < rows_ && c < cols_; }
  CellInfo& operator()(int32_t r, int32_t c) { return cells_.at(Index(r, c)); }
  const CellInfo& operator()(int32_t r, int32_t c) const { return cells_.at(Index(r, c)); }
  CellInfo& at(const Coord& p) { return (*this)(p.row, p.col); }
  const CellInfo& at(const Coord& p) const { return (*this)(p.row, p.col); }

 private:
  size_t Index(int32_t r, int32_t c) const {
    if (!Contains(r, c)) throw std::out_of_range("cell outside the grid");
    return static_cast<size_t>(r) * static_cast<size_t>(cols_) + static_cast<size_t>(c);
  }
  int32_t rows_ = 0;
  int32_t cols_ = 0;
  std::vector<CellInfo> cells_;
};

}  // namespace digitfit
