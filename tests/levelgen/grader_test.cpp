/*
 * Checks how a puzzle is graded: which technique its hardest move needs, what the moves cost
 * together, and when the grader gives up. Puzzles are drawn as pictures of their solution, where #
 * separates the slots, and the two numbers after a picture place the given number. CountSolutions
 * serves as an independent witness, so that a puzzle the grader cannot finish can be told from one
 * with several answers. The last tests take the cost formula and the order of techniques on their
 * own.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "levelgen/grader.h"
#include "levelgen/solver.h"
#include "picture.h"

namespace levelgen {
namespace {

using testing::FromPicture;
using testing::kStaircase;
using testing::kStaircaseGiven;

// Each picture has exactly one solution from its top row, and the grader's hardest move is the
// technique named. The ladders hold three across and three down numbers of five digits, the combs
// four and four of seven: all of one length, so how far a person must reason depends on how alike
// the numbers are.
struct TechniqueCase {
  // Also becomes the suffix of the test's name through the lambda at the end of the instantiation,
  // so it must be unique and made of letters, digits or underscores.
  const char* name;
  std::vector<std::string> picture;
  Technique hardest;
};

// Needs no state of its own; it only carries the picture and the expected technique to the test
// body.
class GradeHardest : public ::testing::TestWithParam<TechniqueCase> {};

TEST_P(GradeHardest, NeedsExactlyThatTechnique) {
  const Puzzle p = FromPicture(GetParam().picture, 0, 0);
  // Stops here if the picture is ambiguous, because a grade would then say nothing about the
  // technique.
  ASSERT_EQ(CountSolutions(p), 1);
  std::vector<GradeStep> path;
  const Grade g = GradePuzzle(Model::Build(p), &path);
  ASSERT_TRUE(g.solved);
  EXPECT_EQ(g.hardest, static_cast<int>(GetParam().hardest)) << TechniqueName(static_cast<Technique>(g.hardest));
  EXPECT_EQ(g.tier(), TierOf(GetParam().hardest));
  // Every move is its technique's weight times how hard it was to find, and they add up.
  int effort = 0, lookAheads = 0;
  for (const GradeStep& s : path) {
    int weight = kWeight[static_cast<std::size_t>(static_cast<int>(s.technique))];
    // Only look-ahead moves pay for the length of their reasoning. The base weight covers the
    // first link, so 3 links and 1 pair add 2 * kLinkWeight + kPairWeight.
    if (TierOf(s.technique) == 4) {
      ++lookAheads;
      EXPECT_GE(s.links, 1) << "look-ahead starts with a crossing";
      weight += kLinkWeight * std::max(0, s.links - 1) + kPairWeight * s.pairs + kTripleWeight * s.triples;
    }
    EXPECT_EQ(s.effort, MoveEffort(weight, s.empty, s.offers));
    effort += s.effort;
  }
  EXPECT_EQ(g.effort, effort);
  EXPECT_EQ(g.tierMoves[4], lookAheads);
  // Holds because no move in these pictures completes a crossing slot; such a fill gets no step of
  // its own and would make the path shorter. A picture of 8 slots gives 7 moves.
  EXPECT_EQ(static_cast<int>(path.size()), static_cast<int>(p.slots.size()) - 1) << "one move a slot but the given";
}

// A slot needs at least two cells in a row. The first picture thus holds 123 across, 1456 down and
// 67890 across, of lengths 3, 4 and 5, and no two numbers compete for a slot.
INSTANTIATE_TEST_SUITE_P(
    Pictures, GradeHardest,
    ::testing::Values(
        // Three lengths, one slot each: the panel alone says where each number goes.
        TechniqueCase{"LastSlot", {"123##", "4####", "5####", "67890"}, Technique::LastSlot},
        TechniqueCase{"CrossingDigits", {"21221", "2#3#3", "22322", "3#3#1", "23123"}, Technique::CrossingDigits},
        TechniqueCase{"OnlySlot", {"32131", "1#2#3", "23121", "2#1#2", "13332"}, Technique::OnlySlot},
        TechniqueCase{"LookAhead", {"22211", "1#3#1", "11231", "3#2#3", "12333"}, Technique::LookAhead},
        TechniqueCase{"Chain", {"11131", "1#1#1", "23231", "1#1#2", "13233"}, Technique::Chain},
        TechniqueCase{"Pair", {"11311", "1#3#2", "33221", "1#2#1", "31321"}, Technique::Pair},
        TechniqueCase{"Triple",
                      {"1332133", "2#1#1#3", "2111132", "2#1#2#1", "3322132", "1#2#1#2", "1323221"},
                      Technique::Triple}),
    [](const ::testing::TestParamInfo<TechniqueCase>& p) { return std::string(p.param.name); });

// The single solution proves that the puzzle itself is sound, so the stop comes from the limits of
// the grader's techniques.
TEST(Grade, OneSolutionThatReasoningCannotReachNeedsATrialAndIsNotSolved) {
  const Puzzle p = FromPicture({"33323", "2#1#2", "33133", "3#2#3", "11113"}, 0, 0);
  ASSERT_EQ(CountSolutions(p), 1);
  const Grade g = GradePuzzle(p);
  EXPECT_FALSE(g.solved);
  EXPECT_LT(g.filled, static_cast<int>(p.slots.size()));
}

// The two down slots both start with the 5 of 515 and have length 3, so 527 and 538 fit either way
// round. No deduction can choose between them.
TEST(Grade, TwoSolutionsLeaveTheGraderStuckRatherThanGuessing) {
  const Grade g = GradePuzzle(FromPicture({"515", "2#3", "7#8"}, 0, 0));
  EXPECT_FALSE(g.solved);
  EXPECT_EQ(g.filled, 1) << "only the given number is placed";
}

TEST(Grade, APlacementThatCompletesACrossingSlotFillsItAsAFreeMoveOfTierT0) {
  const Model m = Model::Build(FromPicture(kStaircase, kStaircaseGiven.row, kStaircaseGiven.col));
  std::vector<GradeStep> path;
  const Grade g = GradePuzzle(m, &path);
  ASSERT_TRUE(g.solved);
  EXPECT_EQ(g.tierMoves[0], 1);
  EXPECT_TRUE(g.used & Flag(Technique::AutoFill));
  // The filled slot is recorded inside the step that caused it, so it is taken off the path's
  // length although tierMoves counts it.
  EXPECT_EQ(static_cast<int>(path.size()), m.slotCount - 1 - 1) << "one move a slot but the given and the filled one";
  const auto filling = std::find_if(path.begin(), path.end(), [](const GradeStep& s) { return !s.autoFilled.empty(); });
  // Must stop the test when no step filled a slot, since the lines below read through the
  // iterator.
  ASSERT_NE(filling, path.end());
  EXPECT_EQ(m.numbers[static_cast<std::size_t>(filling->number)], "121");
  ASSERT_EQ(filling->autoFilled.size(), 1u);
  EXPECT_EQ(m.slots[static_cast<std::size_t>(filling->autoFilled[0].slot)], (Slot{0, 2, Dir::Down, 3}));
  EXPECT_EQ(m.numbers[static_cast<std::size_t>(filling->autoFilled[0].number)], "211");
}

TEST(Grade, DoesNotDependOnTheOrderOfTheLevelsLines) {
  Puzzle p = FromPicture({"1332133", "2#1#1#3", "2111132", "2#1#2#1", "3322132", "1#2#1#2", "1323221"}, 0, 0);
  const Grade before = GradePuzzle(p);
  std::reverse(p.slots.begin(), p.slots.end());
  std::reverse(p.numbers.begin(), p.numbers.end());
  // Reversing moves index i to size - 1 - i, so in a list of 8 index 0 becomes 7. One value serves
  // both fields only because the given number has the same index as its slot before the reversal.
  p.givenSlot = p.givenNumber = static_cast<int>(p.slots.size()) - 1 - p.givenSlot;
  const Grade after = GradePuzzle(p);
  EXPECT_EQ(after.effort, before.effort);
  EXPECT_EQ(after.tierMoves, before.tierMoves);
  EXPECT_EQ(after.techniqueMoves, before.techniqueMoves);
}

TEST(Grade, StopsOnceTheEffortPassesItsLimit) {
  const Model m = Model::Build(FromPicture({"11311", "1#3#2", "33221", "1#2#1", "31321"}, 0, 0));
  const Grade whole = GradePuzzle(m);
  // One below the full effort is the tightest limit that must cut the grading short. A limit equal
  // to the effort must not, so the limit itself is still allowed.
  const Grade cut = GradePuzzle(m, nullptr, whole.effort - 1);
  EXPECT_TRUE(cut.overLimit);
  EXPECT_FALSE(cut.solved);
  EXPECT_FALSE(GradePuzzle(m, nullptr, whole.effort).overLimit);
}

// The rows fit a factor of 2 plus the whole part of log2(empty / offers), at most 6, times the
// weight of 3. So 30 / 10 gives 2 + 1, 30 / 3 gives 2 + 3, and 60 / 1 would reach 7 but stays at
// 6.
TEST(MoveEffort, AMoveFewPlacesOfferIsHarderToFind) {
  struct Case {
    int empty, offers, effort;
  } cases[] = {
      {1, 1, 2 * 3},    // the last slot: nothing to search
      {30, 30, 2 * 3},  // offered everywhere
      {30, 10, 3 * 3},
      {30, 3, 5 * 3},
      {30, 1, 6 * 3},   // one place among thirty: the most a search costs
      {60, 1, 6 * 3},
  };
  for (const Case& c : cases) EXPECT_EQ(MoveEffort(3, c.empty, c.offers), c.effort) << c.empty << " " << c.offers;
}

TEST(Technique, TiersAndOrder) {
  EXPECT_EQ(TierOf(Technique::AutoFill), 0);
  EXPECT_EQ(TierOf(Technique::LastSlot), 1);
  EXPECT_EQ(TierOf(Technique::CrossingDigits), 2);
  EXPECT_EQ(TierOf(Technique::OnlySlot), 3);
  // These four share a tier, so only HarderThan can rank them against each other.
  for (Technique t : {Technique::LookAhead, Technique::Chain, Technique::Pair, Technique::Triple}) EXPECT_EQ(TierOf(t), 4);
  EXPECT_TRUE(HarderThan(Technique::LastSlot, Technique::AutoFill)) << "the game's own fill is the easiest";
  EXPECT_TRUE(HarderThan(Technique::Triple, Technique::Pair));
  EXPECT_TRUE(HarderThan(Technique::Chain, Technique::LookAhead));
  // The order is strict: a technique is not harder than itself, so a negated HarderThan also
  // accepts equals.
  EXPECT_FALSE(HarderThan(Technique::OnlySlot, Technique::OnlySlot));
}

}  // namespace
}  // namespace levelgen
