#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "levelgen/grader.h"
#include "levelgen/level.h"

namespace levelgen {

inline constexpr std::uint64_t kDefaultSeed = 20261229;
inline constexpr int kLevelCount = 300;

// What one level of the curve aims at. Rest levels sit a fifth below the curve.
struct Target {
  int rows = 12;
  int cols = 12;
  int numbers = 10;  // slots the first grid grows to; later grids adjust it toward the score
  int tierLo = 0;    // hardest tier needed, within [tierLo, tierHi]
  int tierHi = 0;
  int score = 0;     // the curve's score for this level
  int scoreLo = 0;   // score - 5%, rounded toward the score
  int scoreHi = 0;   // score + 5%, rounded toward the score
  int familyPermille = 0;  // how often a slot borrows a same-length neighbour's digits
  bool rest = false;
};

Target TargetFor(int index);

// Faults of a level's grade against its target (tier and score band); empty when on target.
std::vector<std::string> TargetFaults(int index, const Grade& grade);

struct Generated {
  Level level;
  Grade grade;
  std::string text;
  int attempts = 0;   // grids tried
  bool onTarget = false;
};

// Depends only on (seed, index): the same bytes on every machine and thread count.
Generated GenerateLevel(std::uint64_t seed, int index);

// Levels [first, first + count) on `threads` threads, in index order.
std::vector<Generated> GenerateLevels(std::uint64_t seed, int first, int count, int threads,
                                      const std::function<void(int done, int total)>& progress = {});

}  // namespace levelgen
