#pragma once

#include <string>
#include <vector>

#include "levelgen/grader.h"
#include "levelgen/level.h"

namespace levelgen {

// One shipped level text re-verified from scratch: format, grid rules, exactly one
// solution, and a grade reached without guessing.
struct LevelCheck {
  bool ok = false;
  Level level;
  Grade grade;
  int solutions = 0;
  std::vector<std::string> faults;
};

LevelCheck CheckLevelText(const std::string& text);

// SVG of score per level, points coloured by tier.
std::string DifficultySvg(const std::vector<LevelCheck>& levels);

}  // namespace levelgen
