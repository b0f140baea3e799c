#pragma once

#include <array>
#include <string>
#include <vector>

#include "levelgen/puzzle.h"

namespace levelgen {

// How a person gets through a level, weakest tool first:
//   T0  a slot with one fitting number, or a number with one slot left
//   T1  digits an unfilled crossing slot could still hold filter this slot's numbers
//   T2  k slots sharing exactly k numbers (or k numbers fitting only k slots)
//   T3  assume one number, follow T0/T1 to a contradiction, strike it
// Anything that needs more is guessing, and such a level is not shipped.
// A placement that completes every cell of an empty crossing slot places that slot's
// number too, as the game does, at no extra step.
inline constexpr int kTierCount = 4;
// A step is one placement (T0), one pass over the crossings (T1), one subset (T2) or one
// refuted assumption (T3). T3 weighs at least kTierWeight[3]; see TrialPoints.
inline constexpr std::array<int, kTierCount> kTierWeight{1, 3, 8, 12};

// What one refuted assumption cost: how many assumptions were followed before one broke
// (it included), how many rounds of T0/T1 it took to break, and how many numbers its slot
// still had.
struct TrialCost {
  int tried = 1;
  int depth = 0;
  int candidates = 2;
};
int TrialPoints(const TrialCost& cost);

struct SlotNumber {
  int slot = -1;
  int number = -1;
};

// One step of the grader's way through a level, in model indices (Model's canonical order).
struct GradeStep {
  int tier = 0;
  int points = 0;
  int slot = -1;    // T0: the slot filled; T3: the slot of the struck assumption
  int number = -1;  // T0: the number placed; T3: the number struck
  std::vector<SlotNumber> autoFilled;  // T0: crossing slots the placement completed, in the order the game fills them
  int narrowed = 0;  // T1: slots that lost numbers
  int length = 0;    // T2: the length whose slots and numbers made the subset
  int subset = 0;    // T2: its size
  bool hidden = false;  // T2: k numbers that fit only k slots, rather than k slots sharing k numbers
  TrialCost trial;   // T3 only
};

struct Grade {
  bool solved = false;       // reached the full solution by the tiers alone
  int tier = 0;              // hardest tier that was needed
  int score = 0;             // sum of weighted steps
  std::array<int, kTierCount> steps{};
  int filled = 0;            // slots filled when the tiers ran out (all of them when solved)
  int autoFilled = 0;        // slots the game filled by itself (no step of their own)
  int trialPoints = 0;       // the share of the score that T3 steps earned
  int deepestTrial = 0;      // most rounds one refuted assumption took to break
};

// With `path`, every step is also written there in order.
Grade GradePuzzle(const Puzzle& puzzle, std::vector<GradeStep>* path = nullptr);
Grade GradePuzzle(const Model& model, std::vector<GradeStep>* path = nullptr);

std::string TierName(int tier);

}  // namespace levelgen
