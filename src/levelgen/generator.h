#pragma once

#include <cstdint>
#include <memory>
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

// The same, a little at a time: a game makes a level between its frames. Each Step does about
// `budget` units of work (a change tried on a grid is one; a try at a grid's shape, the grid's first
// filling and the level's last checks cost about as much as their unit counts here) and says
// whether the level is made; the result is the same whatever the steps' sizes.
class Generation {
 public:
  static constexpr long kGrowWork = 4;
  static constexpr long kFillWork = 4;
  static constexpr long kFinishWork = 4;

  Generation(std::uint64_t seed, const Target& target);
  ~Generation();
  Generation(Generation&&) noexcept;
  Generation& operator=(Generation&&) noexcept;

  bool Step(long budget);
  bool done() const;
  // What came out, once done.
  const Generated& result() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// The level at `index` of the curve (0-based; past the shipped levels, the top of the curve).
Generated GenerateLevel(std::uint64_t seed, int index);

}  // namespace levelgen
