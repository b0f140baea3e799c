#include <gtest/gtest.h>

#include "levelgen/grader.h"
#include "levelgen/solver.h"
#include "picture.h"

namespace levelgen {
namespace {

using testing::FromPicture;
using testing::kStaircase;
using testing::kStaircaseGiven;

// One ladder shape throughout: three across and three down numbers of five digits, the
// top row given. Its digits only fix the first digit of each down slot, so how far the
// player has to reason depends on how alike the numbers are.
struct TierCase {
  const char* name;
  std::vector<std::string> picture;
  int tier;
};

class GradeTier : public ::testing::TestWithParam<TierCase> {};

TEST_P(GradeTier, NeedsExactlyThatTier) {
  const Puzzle p = FromPicture(GetParam().picture, 0, 0);
  ASSERT_EQ(CountSolutions(p), 1);
  const Grade g = GradePuzzle(p);
  EXPECT_TRUE(g.solved);
  EXPECT_EQ(g.tier, GetParam().tier);
  EXPECT_GT(g.steps[static_cast<std::size_t>(g.tier)], 0);
  EXPECT_EQ(g.steps[0], 5) << "every empty slot is filled by one placement";
  EXPECT_EQ(g.autoFilled, 0) << "every slot has a cell of its own";
  int score = g.trialPoints;
  for (int t = 0; t < 3; ++t) score += g.steps[static_cast<std::size_t>(t)] * kTierWeight[static_cast<std::size_t>(t)];
  EXPECT_EQ(g.score, score);
  EXPECT_GE(g.trialPoints, g.steps[3] * kTierWeight[3]);
}

INSTANTIATE_TEST_SUITE_P(
    Ladder, GradeTier,
    ::testing::Values(
        // Down numbers start 3, 3, 1 and only one 5-digit number starts with 1: a single,
        // then each placement leaves one fit for the next slot.
        TierCase{"T0", {"33311", "3#3#3", "31331", "3#3#3", "32222"}, 0},
        // Every down slot starts with 1 and four numbers do: no single until the digits
        // the across rows could hold at the crossings are ruled out.
        TierCase{"T1", {"13121", "2#3#2", "32323", "3#3#3", "13213"}, 1},
        // After the crossing passes, two numbers still fit only the same two slots (a
        // hidden pair), so those slots can hold nothing else.
        TierCase{"T2", {"31212", "2#1#2", "23213", "1#2#3", "33232"}, 2},
        // Nothing narrows without trying a number and watching a crossing break.
        TierCase{"T3", {"23322", "3#2#1", "22313", "1#3#3", "33232"}, 3}),
    [](const ::testing::TestParamInfo<TierCase>& p) { return std::string(p.param.name); });

TEST(Grade, TwoSolutionsLeaveTheGraderStuckRatherThanGuessing) {
  const Grade g = GradePuzzle(FromPicture({"515", "2#3", "7#8"}, 0, 0));
  EXPECT_FALSE(g.solved);
  EXPECT_EQ(g.filled, 1) << "only the given number is placed";
}

TEST(Grade, APlacementThatCompletesACrossingSlotFillsItWithoutAStep) {
  const Model m = Model::Build(FromPicture(kStaircase, kStaircaseGiven.row, kStaircaseGiven.col));
  std::vector<GradeStep> path;
  const Grade g = GradePuzzle(m, &path);
  ASSERT_TRUE(g.solved);
  EXPECT_EQ(g.autoFilled, 1);
  EXPECT_EQ(g.steps[0], m.slotCount - 1 - 1) << "one placement per slot but the given and the filled one";
  ASSERT_EQ(static_cast<int>(path.size()), g.steps[0]);
  int filledAt = -1;
  for (std::size_t i = 0; i < path.size(); ++i)
    if (!path[i].autoFilled.empty()) filledAt = static_cast<int>(i);
  ASSERT_GE(filledAt, 0);
  const GradeStep& step = path[static_cast<std::size_t>(filledAt)];
  EXPECT_EQ(m.numbers[static_cast<std::size_t>(step.number)], "121");
  ASSERT_EQ(step.autoFilled.size(), 1u);
  EXPECT_EQ(m.slots[static_cast<std::size_t>(step.autoFilled[0].slot)], (Slot{0, 2, Dir::Down, 3}));
  EXPECT_EQ(m.numbers[static_cast<std::size_t>(step.autoFilled[0].number)], "211");
}

TEST(TrialPoints, GrowWithTheWorkOfATrialUpToTheirCaps) {
  const int least = TrialPoints({1, 0, 2});
  EXPECT_EQ(least, kTierWeight[3]);
  EXPECT_GT(TrialPoints({1, 3, 2}), least) << "deeper propagation";
  EXPECT_GT(TrialPoints({1, 0, 4}), least) << "more candidates in the slot";
  EXPECT_GT(TrialPoints({5, 0, 2}), least) << "assumptions that led nowhere first";
  EXPECT_EQ(TrialPoints({100, 100, 60}), TrialPoints({13, 8, 7})) << "each part has a cap";
}

TEST(Grade, GivenNumberIsNotCountedAsAStep) {
  const Grade g = GradePuzzle(FromPicture({"516", "2#3", "7#8"}, 0, 0));
  EXPECT_TRUE(g.solved);
  EXPECT_EQ(g.tier, 0);
  EXPECT_EQ(g.steps[0], 2);
  EXPECT_EQ(g.score, 2);
}

}  // namespace
}  // namespace levelgen
