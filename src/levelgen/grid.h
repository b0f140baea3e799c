#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "levelgen/level.h"

namespace levelgen {

// White cells of a rows x cols board, row-major, 1 = white.
struct Mask {
  int rows = 0;
  int cols = 0;
  std::vector<std::uint8_t> white;

  Mask() = default;
  Mask(int r, int c) : rows(r), cols(c), white(static_cast<std::size_t>(r * c), 0) {}
  bool In(int r, int c) const { return r >= 0 && c >= 0 && r < rows && c < cols; }
  bool At(int r, int c) const { return In(r, c) && white[static_cast<std::size_t>(r * cols + c)] != 0; }
  void Set(int r, int c, bool v) { white[static_cast<std::size_t>(r * cols + c)] = v ? 1 : 0; }
};

Mask MaskOf(int rows, int cols, const std::vector<Slot>& slots);

// Every maximal horizontal or vertical run of two or more white cells, across first.
std::vector<Slot> ExtractRuns(const Mask& mask);

// The grid rules: each run of 2+ is a slot of 3..7, every white cell lies in one, and the
// white cells form one connected piece. Returns one line per fault, empty when the grid is fine.
std::vector<std::string> CheckGrid(const Mask& mask);

}  // namespace levelgen
