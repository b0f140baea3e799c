#include <gtest/gtest.h>

#include <stdexcept>

#include "levelgen/solver.h"
#include "picture.h"

namespace levelgen {
namespace {

using testing::FromPicture;

// Given 515 across the top; both down numbers start with 5 and cross nothing else, so
// they can trade places.
const std::vector<std::string> kTwins = {
    "515",
    "2#3",
    "7#8",
};

TEST(CountSolutions, TwoInterchangeableSlotsGiveTwo) {
  EXPECT_EQ(CountSolutions(FromPicture(kTwins, 0, 0)), 2);
  EXPECT_EQ(CountSolutions(FromPicture(kTwins, 0, 0), 1), 1) << "stops at the limit";
}

TEST(CountSolutions, GivenNumberThatForcesEverythingGivesOne) {
  // 516 sends the 5... number down the left and the 6... number down the right.
  EXPECT_EQ(CountSolutions(FromPicture({"516", "2#3", "7#8"}, 0, 0)), 1);
}

TEST(CountSolutions, NoSolutionWhenTheGivenFitsNothing) {
  // Given 519: no down number starts with 9.
  Puzzle p = FromPicture(kTwins, 0, 0);
  p.numbers[0] = "519";
  EXPECT_EQ(CountSolutions(p), 0);
  // More slots of a length than numbers of it: no bijection.
  p = FromPicture(kTwins, 0, 0);
  p.numbers[1] = "5271";
  EXPECT_EQ(CountSolutions(p), 0);
}

TEST(CountSolutions, WithoutAGivenCountsEveryArrangement) {
  // Three 3-digit numbers: 515 across, 527 and 538 down; 527 or 538 across would need
  // two down numbers starting with its digits.
  EXPECT_EQ(CountSolutions(FromPicture(kTwins)), 2);
}

TEST(CountSolutions, CrossingsDeepInTheGridDecide) {
  // All six numbers have five digits and the given only fixes the first digit of each
  // down slot; the middle and bottom rows are told apart by their crossings alone.
  const Puzzle p = FromPicture({
                                   "13121",
                                   "2#3#2",
                                   "32323",
                                   "3#3#3",
                                   "13213",
                               },
                               0, 0);
  EXPECT_EQ(CountSolutions(p), 1);
}

TEST(Model, RejectsPuzzlesItCannotHold) {
  Puzzle p = FromPicture(kTwins, 0, 0);
  p.numbers[1] = "5x7";
  EXPECT_THROW(Model::Build(p), std::invalid_argument);
  p = FromPicture(kTwins, 0, 0);
  p.givenNumber = 1;
  p.numbers[1] = "5277";
  EXPECT_THROW(Model::Build(p), std::invalid_argument) << "given number longer than its slot";
}

}  // namespace
}  // namespace levelgen
