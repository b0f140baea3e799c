/*
 * Checks how lessons are found in a puzzle and how the level curve holds a level to them. A
 * picture becomes a puzzle and then a model, grading fills a path of steps, and the finder reads
 * both to tell at which step each lesson first shows. The same lessons then feed the plan tests
 * and the fault tests. Shipped-level checks start from level text instead and add a score band.
 */
#include <gtest/gtest.h>

#include "levelgen/check.h"
#include "levelgen/lessons.h"
#include "picture.h"

namespace levelgen {
namespace {

using testing::FromPicture;
using testing::kStaircase;
using testing::kStaircaseGiven;

// The path must be filled by the grading before the finder can read it. Model and path belong to
// the same puzzle, and only the path is kept from the grading.
Lessons LessonsOf(const Puzzle& p) {
  const Model m = Model::Build(p);
  std::vector<GradeStep> path;
  GradePuzzle(m, &path);
  return FindLessons(m, path, true);
}

// A step of 0 stands for a lesson that the path never shows, so real steps count from 1.
const LessonSeen& Seen(const Lessons& l, Lesson lesson) { return l[static_cast<std::size_t>(lesson)]; }

TEST(FindLessons, TheStaircaseFillsItselfAndRejectsANumberThatFitsAtTheSameStep) {
  const Lessons l = LessonsOf(FromPicture(kStaircase, kStaircaseGiven.row, kStaircaseGiven.col));
  EXPECT_EQ(Seen(l, Lesson::Placing).step, 1);
  EXPECT_EQ(Seen(l, Lesson::AutoFill).step, 4);
  // Down column 2 takes its 2 from 232, its 1 from the new 121 and its last 1 from the given 221,
  // which together read 211.
  EXPECT_EQ(Seen(l, Lesson::AutoFill).detail,
            "placing 121 across at row 1, col 2 completes and fills 211 down at row 0, col 2");
  EXPECT_EQ(Seen(l, Lesson::Tempting).step, 4);
  EXPECT_NE(Seen(l, Lesson::Tempting).detail.find("211 fits across at row 1, col 2 but makes down at row 0, col 2 read 221, "
                                                  "a number already placed"),
            std::string::npos)
      << Seen(l, Lesson::Tempting).detail;
  for (Lesson later : {Lesson::Crossings, Lesson::Subset, Lesson::Trial}) EXPECT_EQ(Seen(l, later).step, 0);
}

TEST(FindLessons, NoCrossingCanBeCompletedWhenEverySlotHasACellOfItsOwn) {
  // The ladder of the tier tests: cells 1 and 3 of every slot cross nothing.
  const Lessons l = LessonsOf(FromPicture({"23322", "3#2#1", "22313", "1#3#3", "33232"}, 0, 0));
  // A slot fills itself only when crossings write its last open cell. Here two cells of each slot
  // have no crossing, so neither a completed slot nor a misread one can arise.
  EXPECT_EQ(Seen(l, Lesson::AutoFill).step, 0);
  EXPECT_EQ(Seen(l, Lesson::Tempting).step, 0);
  EXPECT_NE(Seen(l, Lesson::Trial).step, 0) << "that ladder needs a trial";
  EXPECT_NE(Seen(l, Lesson::Trial).detail.find("it is struck"), std::string::npos);
}

TEST(LessonPlan, EachTeachingLevelAddsOneLessonAndKeepsTheOnesBefore) {
  EXPECT_EQ(LessonPlanFor(0).teaches, Lesson::Placing);
  EXPECT_EQ(LessonPlanFor(1).teaches, Lesson::AutoFill);
  EXPECT_EQ(LessonPlanFor(2).teaches, Lesson::Tempting);
  EXPECT_EQ(LessonPlanFor(3).teaches, Lesson::Crossings);
  unsigned before = 0;
  for (int i = 0; i < kTeachingLevels; ++i) {
    const LessonPlan p = LessonPlanFor(i);
    // Lessons are compared as bit sets: the enumerator's value is the bit's position.
    const unsigned taught = 1u << static_cast<unsigned>(p.teaches);
    EXPECT_TRUE(p.needs & taught) << "level " << i + 1;
    EXPECT_EQ(p.needs & p.forbids, 0u) << "level " << i + 1;
    EXPECT_EQ(before & p.forbids, 0u) << "level " << i + 1 << " forbids what an earlier level taught";
    // Added after the checks, so that each level is compared with earlier levels only.
    before |= taught;
  }
  // The first level past the teaching ones neither needs nor forbids a lesson.
  EXPECT_EQ(LessonPlanFor(kTeachingLevels).needs | LessonPlanFor(kTeachingLevels).forbids, 0u);
}

TEST(LessonFaults, NameTheLessonMissingAndTheOneTooEarly) {
  const Lessons l = LessonsOf(FromPicture(kStaircase, kStaircaseGiven.row, kStaircaseGiven.col));
  // Level 1 must show placing alone; level 3 wants exactly what the staircase shows; level 4
  // wants a pass over the crossings besides.
  const auto first = LessonFaults(0, l);
  // Both lessons of step 4 are too early here; the filled slot is reported first.
  ASSERT_EQ(first.size(), 2u);
  EXPECT_EQ(first[0], "shows " + LessonName(Lesson::AutoFill) + " (step 4) before the level that teaches it");
  EXPECT_TRUE(LessonFaults(2, l).empty());
  EXPECT_EQ(LessonFaults(3, l), std::vector<std::string>{"never shows " + LessonName(Lesson::Crossings)});
}

TEST(CheckShippedLevel, HoldsALevelToItsScoreBandAndItsLessons) {
  // The staircase on a board of the shipped size: sound, but as level 1 it shows two
  // lessons too early, and as level 3 it scores 5 where the curve asks for more.
  const Puzzle p = FromPicture(kStaircase, kStaircaseGiven.row, kStaircaseGiven.col);
  Level level;
  // The picture is only five by five, but its slots keep their place in the corner of the larger
  // board.
  level.rows = 12;
  level.cols = 12;
  level.slots = p.slots;
  level.digits = p.numbers;
  level.given = p.givenSlot;
  const std::string text = FormatLevel(level);
  // The level is sound by itself, so the faults below come from its place in the curve.
  ASSERT_TRUE(CheckLevelText(text).ok);
  const LevelCheck asFirst = CheckShippedLevel(text, 0);
  EXPECT_FALSE(asFirst.ok);
  EXPECT_EQ(asFirst.faults.size(), 3u) << "a score below the aim and two lessons too early";
  const LevelCheck asThird = CheckShippedLevel(text, 2);
  // The lessons fit level 3, which leaves the score as the single fault.
  ASSERT_EQ(asThird.faults.size(), 1u);
  EXPECT_NE(asThird.faults[0].find("scores 5, outside"), std::string::npos) << asThird.faults[0];
}

}  // namespace
}  // namespace levelgen
