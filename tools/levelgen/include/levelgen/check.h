#pragma once

#include <string>
#include <vector>

#include "levelgen/grader.h"
#include "levelgen/lessons.h"
#include "levelgen/level.h"

namespace levelgen {

// One shipped level text re-verified from scratch: format, grid rules, exactly one
// solution, and a grade reached without guessing.
struct LevelCheck {
  bool ok = false;
  Level level;
  Grade grade;
  int solutions = 0;
  // What the level shows on the grader's way through it, with details; of a shipped level, only
  // for a teaching one.
  Lessons lessons;
  std::vector<std::string> faults;
};

LevelCheck CheckLevelText(const std::string& text);

// The same, and then what a shipped level at `index` (0-based) promises besides: its
// grade on its target (TargetFaults) and, for a teaching level, its lessons (LessonFaults).
LevelCheck CheckShippedLevel(const std::string& text, int index);

// SVG of score per level, points coloured by tier, over the band each level aims at.
std::string DifficultySvg(const std::vector<LevelCheck>& levels);

}  // namespace levelgen
