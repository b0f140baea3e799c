#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "levelgen/grid.h"
#include "levelgen/puzzle.h"

namespace levelgen::testing {

// A puzzle drawn as text: '#' is black, a digit is a white cell holding its solution
// digit. Slots are the grid's runs; the given number is the run starting at (row, col)
// in `dir`, or none when row is -1.
inline Puzzle FromPicture(const std::vector<std::string>& rows, int row = -1, int col = -1,
                          Dir dir = Dir::Across) {
  Mask mask(static_cast<int>(rows.size()), static_cast<int>(rows[0].size()));
  for (int r = 0; r < mask.rows; ++r)
    for (int c = 0; c < mask.cols; ++c) mask.Set(r, c, rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] != '#');
  Puzzle p;
  p.slots = ExtractRuns(mask);
  for (std::size_t s = 0; s < p.slots.size(); ++s) {
    std::string n;
    for (int i = 0; i < p.slots[s].length; ++i) {
      const Cell c = p.slots[s].At(i);
      n += rows[static_cast<std::size_t>(c.row)][static_cast<std::size_t>(c.col)];
    }
    p.numbers.push_back(n);
    if (p.slots[s].row == row && p.slots[s].col == col && p.slots[s].dir == dir) {
      p.givenSlot = static_cast<int>(s);
      p.givenNumber = static_cast<int>(s);
    }
  }
  if (row >= 0 && p.givenSlot < 0) throw std::logic_error("no run starts at the given cell");
  return p;
}

// The down slot at column 2 lies wholly in the three across slots, given 221 at (2, 0):
// placing 121, the last of them, writes its every cell and the game places 211 there.
// Placed there instead, 211 fits the digits held so far but makes the down slot read
// 221, the given number.
inline const std::vector<std::string> kStaircase = {
    "232##",
    "##121",
    "221#3",
    "3###1",
    "11122",
};
inline constexpr Cell kStaircaseGiven{2, 0};

}  // namespace levelgen::testing
