#pragma once

#include <array>
#include <string>
#include <vector>

#include "levelgen/grader.h"
#include "levelgen/puzzle.h"

namespace levelgen {

// What a level can show a new player, in the order the first levels bring them in.
enum class Lesson {
  Placing,    // a number goes where only it fits (T0)
  AutoFill,   // a placement writes every cell of a crossing slot, and the game fills it
  Tempting,   // a number fits a slot's digits, but the crossing it would complete spells no
              // unplaced number of the level, so the game rejects it in red
  Crossings,  // a length has several candidates and only the crossings decide (T1)
  Subset,     // k slots share exactly k numbers (T2)
  Trial,      // an assumption followed to a contradiction (T3)
};
inline constexpr int kLessonCount = 6;

std::string LessonName(Lesson lesson);

struct LessonSeen {
  int step = 0;        // 1-based step of the grader's path where it first happens; 0: never
  std::string detail;  // what happens there, when asked for
};
using Lessons = std::array<LessonSeen, kLessonCount>;

// Plays the grader's path on a model of the game's board: the cells each placement writes,
// the digits a slot's placed crossings hold, and the reading of every crossing slot that
// a placement completes. At each placement it also tries every other unplaced number of
// that length that fits the held digits, to find one the game would reject.
Lessons FindLessons(const Model& model, const std::vector<GradeStep>& path, bool withDetail = false);

// Levels 1 to 10 bring in one lesson at a time; each keeps the lessons before it.
inline constexpr int kTeachingLevels = 10;

struct LessonPlan {
  Lesson teaches = Lesson::Placing;
  unsigned needs = 0;    // bit per Lesson that must happen
  unsigned forbids = 0;  // bit per Lesson that must not happen yet
};

// The plan of level `index` (0-based); a level past the teaching ones needs nothing.
LessonPlan LessonPlanFor(int index);

// One line per broken rule of the plan, empty when the level keeps it.
std::vector<std::string> LessonFaults(int index, const Lessons& seen);

}  // namespace levelgen
