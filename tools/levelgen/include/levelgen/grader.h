#pragma once

#include <array>
#include <string>

#include "levelgen/puzzle.h"

namespace levelgen {

// How a person gets through a level, weakest tool first:
//   T0  a slot with one fitting number, or a number with one slot left
//   T1  digits an unfilled crossing slot could still hold filter this slot's numbers
//   T2  k slots sharing exactly k numbers (or k numbers fitting only k slots)
//   T3  assume one number, follow T0/T1 to a contradiction, strike it
// Anything that needs more is guessing, and such a level is not shipped.
inline constexpr int kTierCount = 4;
// A step is one placement (T0), one pass over the crossings (T1), one subset (T2) or one
// refuted assumption (T3).
inline constexpr std::array<int, kTierCount> kTierWeight{1, 3, 8, 20};

struct Grade {
  bool solved = false;       // reached the full solution by the tiers alone
  int tier = 0;              // hardest tier that was needed
  int score = 0;             // sum of weighted steps
  std::array<int, kTierCount> steps{};
  int filled = 0;            // slots filled when the tiers ran out (all of them when solved)
};

Grade GradePuzzle(const Puzzle& puzzle);
Grade GradePuzzle(const Model& model);

std::string TierName(int tier);

}  // namespace levelgen
