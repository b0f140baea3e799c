#pragma once

#include <array>
#include <string>
#include <vector>

#include "levelgen/curve.h"
#include "levelgen/grader.h"
#include "levelgen/level.h"

namespace levelgen {

// One level text re-verified from scratch: format, grid rules, exactly one solution, and the whole
// solution reached by reasoning alone.
struct LevelCheck {
  bool ok = false;
  Level level;
  Grade grade;
  std::vector<GradeStep> path;  // the grader's way through it, move by move
  int solutions = 0;
  int cells = 0;                     // white cells
  std::array<int, 10> digits{};      // cells holding each digit
  std::vector<std::string> faults;
};

LevelCheck CheckLevelText(const std::string& text);

// The same, and then what the level at `index` (0-based) promises besides: TargetFaults.
LevelCheck CheckShippedLevel(const std::string& text, int index);

// The shape of a whole set of levels, level 1 first.
struct CurveStats {
  double rank = 0;                  // rank correlation of effort with the level's number, rest levels apart
  std::vector<double> bandRank;     // the same within each band of kBand levels
  double restLow = 0, restHigh = 0;  // a rest level's effort over its neighbours' mean: the extremes
  double worstStep = 0;             // least effort over that of the level before, rest levels apart
  int worstStepLevel = 0;           // where it is (1-based)
  double sizeStep = 0;              // most cells over those of the level before
  int sizeStepLevel = 0;
  std::array<double, 10> digitShare{};  // of all cells
  int lastRank = 0;                 // how many levels are harder than the last (0: it is the hardest)
  std::array<int, kTechniqueCount> firstLevel{};  // 1-based level where each technique is first needed; 0: never
};
inline constexpr int kBand = 30;
inline constexpr double kMinRank = 0.95;
inline constexpr double kMinBandRank = 0.8;
inline constexpr double kRestLow = 0.70, kRestHigh = 0.85;
inline constexpr double kMinStep = 0.9;
inline constexpr int kLastAmongHardest = 10;  // the last level is among the ten hardest

CurveStats MeasureCurve(const std::vector<LevelCheck>& levels);

// What the whole set of kLevelCount levels promises: the rank correlations, the rests' dip, no level
// below kMinStep of the one before, sizes that grow smoothly, digits evenly spread, and the last
// level among the hardest. One line per fault.
std::vector<std::string> CurveFaults(const std::vector<LevelCheck>& levels);

// SVG of effort per level over the band each level aims at, points coloured by hardest tier.
std::string DifficultySvg(const std::vector<LevelCheck>& levels);

}  // namespace levelgen
