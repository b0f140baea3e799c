// The grid's shape: slots grown one by one from a seed, each crossing the ones before, then moved
// to the middle of the smallest grid that holds it.

#include "levelgen/shape.h"

#include <algorithm>
#include <array>
#include <utility>

#include "levelgen/puzzle.h"

namespace levelgen {

namespace {

std::size_t U(int i) { return static_cast<std::size_t>(i); }

bool RunsOk(const std::vector<Slot>& runs) {
  for (const Slot& s : runs)
    if (s.length < kMinSlot || s.length > kMaxSlot) return false;
  return true;
}

// At most one length twice (the given number's), every other once.
bool LengthsOnce(const std::vector<Slot>& runs) {
  std::array<int, kMaxSlot + 1> count{};
  int twice = 0;
  for (const Slot& s : runs) {
    const int n = ++count[U(s.length)];
    if (n > 2) return false;
    if (n == 2) ++twice;
  }
  return twice <= 1;
}

// Slots that other slots cross at every cell: the game fills such a slot by itself once
// its crossings are placed.
int ClosedSlots(const Mask& mask, const std::vector<Slot>& runs) {
  std::vector<std::uint8_t> uses(mask.white.size(), 0);
  for (const Slot& s : runs)
    for (int i = 0; i < s.length; ++i) ++uses[U(s.At(i).row * mask.cols + s.At(i).col)];
  int closed = 0;
  for (const Slot& s : runs) {
    bool all = true;
    for (int i = 0; i < s.length && all; ++i) all = uses[U(s.At(i).row * mask.cols + s.At(i).col)] > 1;
    closed += all ? 1 : 0;
  }
  return closed;
}

// A slot of 3 or 4 cells crossed at every cell, its crossings stepping to one side and
// the other so that neighbours touch only on it: the smallest shape that fills itself.
void SeedStaircase(Pcg32& rng, Mask& mask) {
  const int len = rng.Range(3, 4);
  const bool down = rng.Chance(500);  // direction of the closed slot
  const bool flip = rng.Chance(500);
  const int along = down ? mask.rows : mask.cols, across = down ? mask.cols : mask.rows;
  const int a0 = along / 2 - len / 2, b0 = across / 2 + rng.Range(-1, 1);
  auto set = [&](int a, int b) { down ? mask.Set(a, b, true) : mask.Set(b, a, true); };
  for (int i = 0; i < len; ++i) {
    const int arm = rng.Range(3, 5);
    const bool before = (i % 2 == 0) != flip;
    for (int k = 0; k < arm; ++k) set(a0 + i, before ? b0 - k : b0 + k);
  }
}

int PickLength(Pcg32& rng, const Target& t, const std::vector<Slot>& runs) {
  if (t.oneSlotPerLength) {
    std::vector<int> missing;
    for (int len = kMinSlot; len <= kMaxSlot; ++len)
      if (t.lengthWeights[U(len - kMinSlot)] > 0 &&
          std::none_of(runs.begin(), runs.end(), [&](const Slot& s) { return s.length == len; }))
        missing.push_back(len);
    if (!missing.empty()) return missing[U(rng.Below(static_cast<int>(missing.size())))];
  }
  int total = 0;
  for (int w : t.lengthWeights) total += w;
  int r = rng.Below(total);
  for (int k = 0; k < 5; ++k) {
    if (r < t.lengthWeights[U(k)]) return kMinSlot + k;
    r -= t.lengthWeights[U(k)];
  }
  return kMaxSlot;
}

}  // namespace

Mask GrowShape(Pcg32& rng, const Target& t, int numbers) {
  Mask mask(t.rows, t.cols);
  // Until the automatic fill has come in, no slot may fill itself; the levels that bring it in
  // start from one that does.
  const bool noClosed = !(t.allowed & Flag(Technique::AutoFill));
  if (t.required & Flag(Technique::AutoFill)) {
    SeedStaircase(rng, mask);
  } else {
    const int len = t.oneSlotPerLength ? PickLength(rng, t, {}) : std::max(4, PickLength(rng, t, {}));
    const int r = rng.Range(t.rows / 3, t.rows - 1 - t.rows / 3);
    const int c = rng.Range(0, t.cols - len);
    for (int i = 0; i < len; ++i) mask.Set(r, c + i, true);
  }
  std::vector<Slot> runs = ExtractRuns(mask);
  // Small levels spread out; large ones fill the board anyway.
  const int spreadWeight = std::max(0, 3 - std::min(t.index, kLevelCount) / 60);
  std::vector<std::uint8_t> usedRow(U(t.rows)), usedCol(U(t.cols));
  auto markUsed = [&] {
    for (int r = 0; r < t.rows; ++r)
      for (int c = 0; c < t.cols; ++c)
        if (mask.At(r, c)) usedRow[U(r)] = usedCol[U(c)] = 1;
  };
  markUsed();
  for (int stall = 0; static_cast<int>(runs.size()) < numbers && stall < 60;) {
    std::vector<Cell> open;
    for (int r = 0; r < t.rows; ++r)
      for (int c = 0; c < t.cols; ++c) {
        if (!mask.At(r, c)) continue;
        const bool h = mask.At(r, c - 1) || mask.At(r, c + 1);
        const bool v = mask.At(r - 1, c) || mask.At(r + 1, c);
        if (h != v) open.push_back({r, c});
      }
    if (open.empty()) break;
    int bestScore = -1;
    Mask best;
    std::vector<Slot> bestRuns;
    for (int k = 0; k < 12; ++k) {
      const Cell at = open[U(rng.Below(static_cast<int>(open.size())))];
      const bool across = mask.At(at.row - 1, at.col) || mask.At(at.row + 1, at.col);
      const int len = PickLength(rng, t, runs);
      const int off = rng.Below(len);
      Slot s{across ? at.row : at.row - off, across ? at.col - off : at.col, across ? Dir::Across : Dir::Down, len};
      const Cell end = s.At(len - 1);
      if (!mask.In(s.row, s.col) || !mask.In(end.row, end.col)) continue;
      const int dr = across ? 0 : 1, dc = across ? 1 : 0;
      if (mask.At(s.row - dr, s.col - dc) || mask.At(end.row + dr, end.col + dc)) continue;
      int crossings = 0;
      bool merges = false;
      for (int i = 0; i < len; ++i) {
        const Cell c = s.At(i);
        if (!mask.At(c.row, c.col)) continue;
        ++crossings;
        if (i > 0 && mask.At(c.row - dr, c.col - dc)) merges = true;
      }
      if (merges) continue;
      Mask next = mask;
      for (int i = 0; i < len; ++i) next.Set(s.At(i).row, s.At(i).col, true);
      std::vector<Slot> nextRuns = ExtractRuns(next);
      if (!RunsOk(nextRuns) || (noClosed && ClosedSlots(next, nextRuns) > 0) ||
          (t.oneSlotPerLength && !LengthsOnce(nextRuns)))
        continue;
      // Crossings knit the grid; reaching into empty rows and columns spreads a small
      // level over the board instead of leaving a clump in its middle.
      int reach = 0;
      for (int i = 0; i < len; ++i) {
        const Cell c = s.At(i);
        if (!usedRow[U(c.row)]) ++reach;
        if (!usedCol[U(c.col)]) ++reach;
      }
      const int score = crossings * 4 + std::min(reach, 4) * spreadWeight + rng.Below(6);
      if (score > bestScore) {
        bestScore = score;
        best = std::move(next);
        bestRuns = std::move(nextRuns);
      }
    }
    if (bestScore < 0) {
      ++stall;
      continue;
    }
    mask = std::move(best);
    runs = std::move(bestRuns);
    markUsed();
  }
  return mask;
}

Mask Centre(const Mask& in) {
  int r0 = in.rows, r1 = -1, c0 = in.cols, c1 = -1;
  for (int r = 0; r < in.rows; ++r)
    for (int c = 0; c < in.cols; ++c)
      if (in.At(r, c)) {
        r0 = std::min(r0, r);
        r1 = std::max(r1, r);
        c0 = std::min(c0, c);
        c1 = std::max(c1, c);
      }
  const int h = r1 - r0 + 1, w = c1 - c0 + 1;
  Mask out(std::max(kMinRows, h), std::max(kMinCols, w));
  const int dr = (out.rows - h) / 2 - r0, dc = (out.cols - w) / 2 - c0;
  for (int r = r0; r <= r1; ++r)
    for (int c = c0; c <= c1; ++c)
      if (in.At(r, c)) out.Set(r + dr, c + dc, true);
  return out;
}

}  // namespace levelgen
