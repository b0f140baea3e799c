/*
 * Checks the level text in both directions and the two layers of checks above it. Parsing refuses
 * text that breaks the format or contradicts itself, validation looks for faults in a level
 * already held in memory, and the full check also solves the puzzle and counts cells and digits.
 * Most tests start from one small sound level and break it in a single way, then look for the
 * expected words in the message.
 */
#include <gtest/gtest.h>

#include "levelgen/check.h"
#include "levelgen/level.h"
#include "picture.h"

namespace levelgen {
namespace {

// 12 x 12 board with 519 across at row 2 and 793 down column 6, crossing at (2, 6).
Level Small() {
  Level l;
  l.rows = 12;
  l.cols = 12;
  // The third cell of the across slot and the second of the down slot are both (2, 6), and both
  // numbers have a 9 there.
  l.slots = {{2, 4, Dir::Across, 3}, {1, 6, Dir::Down, 3}};
  l.digits = {"519", "793"};
  // An index into the slots, and so into the digits, which run in the same order.
  l.given = 0;
  return l;
}

// A cell is written as row, column, digit and state. The crossing cell 2,6,9 appears in both lines
// and has state 1 in the down line too, because the given number shows it.
TEST(FormatLevel, WritesCellsInReadingOrderWithTheGivenShownInBothLines) {
  EXPECT_EQ(FormatLevel(Small()), "12,12\n2,4,5,1|2,5,1,1|2,6,9,1\n1,6,7,0|2,6,9,1|3,6,3,0");
}

TEST(ParseLevel, ReadsBackWhatFormatWrote) {
  const ParseResult r = ParseLevel(FormatLevel(Small()));
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.level.rows, 12);
  EXPECT_EQ(r.level.slots, Small().slots);
  EXPECT_EQ(r.level.digits, Small().digits);
  EXPECT_EQ(r.level.given, 0);
}

TEST(ParseLevel, CarriageReturnsReadAsBareLineFeeds) {
  const ParseResult r = ParseLevel("12,12\r\n2,4,5,1|2,5,1,1|2,6,9,1\r\n1,6,7,0|2,6,9,1|3,6,3,0");
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.level.digits, Small().digits);
}

// The error is a part of the message, so a case can name the line, the reason or both.
struct BrokenText {
  const char* name;
  const char* text;
  const char* error;
};

class ParseLevelRejects : public ::testing::TestWithParam<BrokenText> {};

TEST_P(ParseLevelRejects, SaysWhere) {
  const ParseResult r = ParseLevel(GetParam().text);
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.error.find(GetParam().error), std::string::npos) << r.error;
}

INSTANTIATE_TEST_SUITE_P(
    Table, ParseLevelRejects,
    ::testing::Values(
        BrokenText{"FinalLineFeed", "12,12\n2,4,5,1|2,5,1,1|2,6,9,1\n", "line 3: empty line"},
        BrokenText{"EmptyLine", "12,12\n\n2,4,5,1|2,5,1,1|2,6,9,1", "line 2: empty line"},
        BrokenText{"BadSize", "12\n2,4,5,1|2,5,1,1|2,6,9,1", "line 1: the size needs rows and columns"},
        BrokenText{"OneCell", "12,12\n2,4,5,1", "at least two cells"},
        BrokenText{"ShortCell", "12,12\n2,4,5,1|2,5,1,1|2,6,9", "line 2: cell 3 needs four fields"},
        BrokenText{"OutsideGrid", "12,12\n2,10,5,1|2,11,1,1|2,12,9,1", "outside the grid"},
        BrokenText{"TwoCharDigit", "12,12\n2,4,15,1|2,5,1,1|2,6,9,1", "one character"},
        BrokenText{"BadState", "12,12\n2,4,5,2|2,5,1,2|2,6,9,2", "state other than 0 or 1"},
        BrokenText{"Gap", "12,12\n2,4,5,1|2,6,1,1|2,7,9,1", "straight run in reading order"},
        BrokenText{"Backwards", "12,12\n2,6,5,1|2,5,1,1|2,4,9,1", "straight run in reading order"},
        BrokenText{"CrossingDisagrees", "12,12\n2,4,5,1|2,5,1,1|2,6,9,1\n1,6,7,0|2,6,8,1|3,6,3,0", "disagrees"},
        BrokenText{"NothingShown", "12,12\n2,4,5,0|2,5,1,0|2,6,9,0", "no number has all its cells shown"},
        BrokenText{"TwoShown", "12,12\n2,4,5,1|2,5,1,1|2,6,9,1\n5,4,5,1|5,5,1,1|5,6,8,1", "second number"},
        BrokenText{"NoNumbers", "12,12", "line 1: no numbers follow"},
        BrokenText{"ShownOffTheGiven", "12,12\n2,4,5,1|2,5,1,1|2,6,9,1\n1,6,7,1|2,6,9,1|3,6,3,0", "outside the given"}),
    [](const ::testing::TestParamInfo<BrokenText>& p) { return std::string(p.param.name); });

TEST(ValidateLevel, FlagsSizeDigitsAndGridFaults) {
  struct Case {
    const char* fault;
    // A plain function pointer is enough, since the lambdas below capture nothing.
    void (*breakIt)(Level&);
  };
  // One change may cause several faults. Turning 793 into 783, for example, puts an 8 at (2, 6)
  // where 519 has a 9.
  const Case cases[] = {
      {"smaller than 12x12", [](Level& l) { l.rows = 11; }},
      {"does not fit a phone", [](Level& l) { l.cols = 16; }},
      {"does not fit a phone", [](Level& l) { l.rows = 2'000'000'000; }},
      {"starts with 0", [](Level& l) { l.digits[1] = "093"; }},
      {"appears twice", [](Level& l) {
         // The two new slots cross at (8, 1), where both numbers have a 1, so the repeated 519
         // brings no disagreement with it.
         l.slots.push_back({8, 0, Dir::Across, 3});
         l.slots.push_back({7, 1, Dir::Down, 3});
         l.digits.push_back("519");
         l.digits.push_back("818");
       }},
      {"is not a whole run", [](Level& l) {
         // These are the first two cells of 519 with matching digits, so the slot is wrong only in
         // stopping short of its run.
         l.slots.push_back({2, 4, Dir::Across, 2});
         l.digits.push_back("51");
       }},
      {"disagrees", [](Level& l) { l.digits[1] = "783"; }},
      {"not connected", [](Level& l) {
         // Row 8 touches neither of the two slots already there.
         l.slots.push_back({8, 0, Dir::Across, 3});
         l.digits.push_back("444");
       }},
  };
  EXPECT_TRUE(ValidateLevel(Small()).empty());
  for (const Case& c : cases) {
    // A fresh copy each time keeps one case's damage out of the next.
    Level l = Small();
    c.breakIt(l);
    const auto faults = ValidateLevel(l);
    bool named = false;
    // The expected fault may stand anywhere in the list, as other faults can come with it.
    for (const auto& f : faults) named |= f.find(c.fault) != std::string::npos;
    EXPECT_TRUE(named) << "expected \"" << c.fault << "\", got " << (faults.empty() ? "nothing" : faults[0]);
  }
}

// A level on a 12 x 12 board from a picture in its top-left corner, given its top row.
Level LevelOf(const std::vector<std::string>& picture) {
  // The zeros name the cell where the given run starts; its direction is across by default.
  const Puzzle p = testing::FromPicture(picture, 0, 0);
  Level l;
  l.rows = 12;
  l.cols = 12;
  l.slots = p.slots;
  l.digits = p.numbers;
  l.given = p.givenSlot;
  return l;
}

TEST(CheckLevelText, ReportsAmbiguityAndAcceptsAForcedLevel) {
  EXPECT_TRUE(CheckLevelText(FormatLevel(Small())).ok);
  // Given 515 across the top: 527 and 538 both start with 5 and can trade places.
  Level twins;
  twins.rows = 12;
  twins.cols = 12;
  // Both down slots hang from a 5, the first and the last digit of 515.
  twins.slots = {{0, 0, Dir::Across, 3}, {0, 0, Dir::Down, 3}, {0, 2, Dir::Down, 3}};
  twins.digits = {"515", "527", "538"};
  twins.given = 0;
  const LevelCheck c = CheckLevelText(FormatLevel(twins));
  EXPECT_FALSE(c.ok);
  EXPECT_EQ(c.solutions, 2);
  bool named = false;
  for (const auto& f : c.faults) named |= f.find("more than one solution") != std::string::npos;
  EXPECT_TRUE(named);
}

TEST(CheckLevelText, ALevelWithOneSolutionThatNeedsATrialIsFaulty) {
  const LevelCheck c = CheckLevelText(FormatLevel(LevelOf({"33323", "2#1#2", "33133", "3#2#3", "11113"})));
  // One solution is not enough for a level to pass: it must also be reachable without trying a
  // number out.
  EXPECT_EQ(c.solutions, 1);
  EXPECT_FALSE(c.ok);
  bool named = false;
  for (const auto& f : c.faults) named |= f.find("needs a trial") != std::string::npos;
  EXPECT_TRUE(named) << (c.faults.empty() ? "no fault" : c.faults[0]);
}

TEST(CheckLevelText, CountsCellsAndDigitsOnce) {
  const LevelCheck c = CheckLevelText(FormatLevel(Small()));
  ASSERT_TRUE(c.ok);
  // Two numbers of three cells share one, which leaves 3 + 3 - 1 = 5 cells. The shared 9 likewise
  // counts once among the digits.
  EXPECT_EQ(c.cells, 5) << "the crossing cell counts once";
  EXPECT_EQ(c.digits[9], 1);
  EXPECT_EQ(c.digits[7], 1);
}

}  // namespace
}  // namespace levelgen
