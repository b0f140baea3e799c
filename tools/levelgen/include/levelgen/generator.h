#pragma once

#include <cstdint>
#include <string>

#include "levelgen/curve.h"
#include "levelgen/grader.h"
#include "levelgen/level.h"

namespace levelgen {

inline constexpr std::uint64_t kDefaultSeed = 20261229;

struct Generated {
  Level level;
  Grade grade;
  std::string text;   // the level file; empty when nothing valid came out
  int attempts = 0;   // grids tried
  bool onTarget = false;  // every fault of TargetFaults avoided
};

// The level for a target, made from (seed, target.index) alone: fixed budgets of work, no clock, no
// thread, nothing the platform or its standard library decides, so the same bytes come out on every
// machine, in a native build as in the browser's.
Generated Generate(std::uint64_t seed, const Target& target);

// The level at `index` of the curve (0-based; past the shipped levels, the top of the curve).
Generated GenerateLevel(std::uint64_t seed, int index);

}  // namespace levelgen
