/*
 * Paints slots onto a mask of white cells, reads the straight runs back out of it, and reports
 * where a mask breaks the grid rules. MaskOf and ExtractRuns are near inverses: slots that touch
 * end to end come back as one longer run. CheckGrid builds on ExtractRuns for lengths and
 * coverage, then flood-fills for connection.
 */
#include "levelgen/grid.h"

#include <vector>

namespace levelgen {

Mask MaskOf(int rows, int cols, const std::vector<Slot>& slots) {
  Mask mask(rows, cols);
  for (const Slot& s : slots)
    for (int i = 0; i < s.length; ++i) {
      const Cell c = s.At(i);
      // Set does not check bounds, so cells off the board are dropped here.
      if (mask.In(c.row, c.col)) mask.Set(c.row, c.col, true);
    }
  return mask;
}

std::vector<Slot> ExtractRuns(const Mask& mask) {
  std::vector<Slot> runs;
  for (int r = 0; r < mask.rows; ++r)
    for (int c = 0; c < mask.cols;) {
      if (!mask.At(r, c)) { ++c; continue; }
      int e = c;
      while (mask.At(r, e)) ++e;
      if (e - c >= 2) runs.push_back({r, c, Dir::Across, e - c});
      c = e;
    }
  for (int c = 0; c < mask.cols; ++c)
    for (int r = 0; r < mask.rows;) {
      if (!mask.At(r, c)) { ++r; continue; }
      int e = r;
      while (mask.At(e, c)) ++e;
      if (e - r >= 2) runs.push_back({r, c, Dir::Down, e - r});
      r = e;
    }
  return runs;
}

namespace {

std::string Where(const Slot& s) {
  return std::string(s.dir == Dir::Across ? "across" : "down") + " run at row " + std::to_string(s.row) +
         ", col " + std::to_string(s.col);
}

}  // namespace

std::vector<std::string> CheckGrid(const Mask& mask) {
  std::vector<std::string> faults;
  const std::vector<Slot> runs = ExtractRuns(mask);
  std::vector<std::uint8_t> covered(mask.white.size(), 0);
  for (const Slot& s : runs) {
    if (s.length < kMinSlot) faults.push_back(Where(s) + " has only " + std::to_string(s.length) + " cells");
    if (s.length > kMaxSlot) faults.push_back(Where(s) + " has " + std::to_string(s.length) + " cells, over " + std::to_string(kMaxSlot));
    for (int i = 0; i < s.length; ++i) {
      const Cell c = s.At(i);
      // Runs of a wrong length count as cover too, so their cells are not reported a second time
      // as lying in no slot.
      covered[static_cast<std::size_t>(c.row * mask.cols + c.col)] = 1;
    }
  }
  int whiteCount = 0;
  int first = -1;
  for (std::size_t i = 0; i < mask.white.size(); ++i) {
    if (!mask.white[i]) continue;
    ++whiteCount;
    if (first < 0) first = static_cast<int>(i);
    if (!covered[i])
      faults.push_back("cell row " + std::to_string(static_cast<int>(i) / mask.cols) + ", col " +
                       std::to_string(static_cast<int>(i) % mask.cols) + " lies in no slot");
  }
  // Without a white cell, first is still -1 and cannot seed the flood fill below.
  if (whiteCount == 0) {
    faults.push_back("the grid has no white cell");
    return faults;
  }
  std::vector<std::uint8_t> seen(mask.white.size(), 0);
  std::vector<int> stack{first};
  seen[static_cast<std::size_t>(first)] = 1;
  int reached = 0;
  while (!stack.empty()) {
    const int i = stack.back();
    stack.pop_back();
    ++reached;
    const int r = i / mask.cols, c = i % mask.cols;
    const int dr[4] = {-1, 1, 0, 0}, dc[4] = {0, 0, -1, 1};
    for (int k = 0; k < 4; ++k) {
      const int nr = r + dr[k], nc = c + dc[k];
      if (!mask.At(nr, nc)) continue;
      const auto j = static_cast<std::size_t>(nr * mask.cols + nc);
      if (seen[j]) continue;
      // Marked when pushed, not when popped, so a cell with several white neighbours enters the
      // stack once and reached counts it once.
      seen[j] = 1;
      stack.push_back(static_cast<int>(j));
    }
  }
  if (reached != whiteCount)
    faults.push_back("the grid is not connected (" + std::to_string(whiteCount - reached) + " of " +
                     std::to_string(whiteCount) + " white cells cut off)");
  return faults;
}

}  // namespace levelgen
