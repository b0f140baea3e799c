/*
 * Feeds level texts to the parser and checks the numbers, the grid and the error it gives back.
 * The first line holds the rows and columns, and each later line is one number, its cells parted
 * by bars and written as row, column, digit and state. Most tests go through Parse, which gathers
 * the outputs in one Loaded so that a success and a failure are read in the same way. The last
 * test takes the text from the test resources instead.
 */
#include <gtest/gtest.h>

#include "TestEnv.h"
#include "data/Common.h"

namespace Common = digitfit::Common;
using digitfit::Coord;
using digitfit::Grid;
using digitfit::NumberEntry;

namespace {

// The first number runs along row 2 from column 4 and reads 519, the second down column 6 from row
// 1 and reads 793. They share (2, 6), where both lines say 9.
const char* kExample =
    "12,12\n"
    "2,4,5,0|2,5,1,0|2,6,9,0\n"
    "1,6,7,0|2,6,9,0|3,6,3,0";

// The size starts at 11 by 11, which no text here declares, so a load that wrote the size before
// failing would show.
struct Loaded {
  std::optional<std::vector<NumberEntry>> numbers;
  Grid grid;
  int rows = 11;
  int cols = 11;
  std::string error;
};

Loaded Parse(const std::string& text) {
  Loaded l;
  l.numbers = Common::ParseLevelText(text, "Data/lst_0", l.grid, l.rows, l.cols, &l.error);
  return l;
}

TEST(LevelLoader, WorkedExampleGivesTheGridAndTheNumbersInLineOrder) {
  Loaded l = Parse(kExample);
  ASSERT_TRUE(l.numbers) << l.error;
  EXPECT_EQ(l.rows, 12);
  EXPECT_EQ(l.cols, 12);
  ASSERT_EQ(l.numbers->size(), 2u);
  const NumberEntry& h = (*l.numbers)[0];
  EXPECT_EQ(h.digits, "519");
  EXPECT_EQ(h.direction, digitfit::HOR);
  EXPECT_EQ(h.cells, (std::vector<Coord>{{2, 4}, {2, 5}, {2, 6}}));
  EXPECT_EQ(h.filledStr, "");
  EXPECT_FALSE(h.isFilled);
  const NumberEntry& v = (*l.numbers)[1];
  EXPECT_EQ(v.digits, "793");
  EXPECT_EQ(v.direction, digitfit::VER);
  EXPECT_EQ(l.grid(2, 6).digit, 9);
  // Two numbers of three cells with one shared cell give 3 + 3 - 1 = 5 cells with a digit; the
  // others keep a negative one.
  int set = 0;
  for (int r = 0; r < 12; ++r)
    for (int c = 0; c < 12; ++c) {
      if (l.grid(r, c).digit >= 0) ++set;
      EXPECT_EQ(l.grid(r, c).state, digitfit::HIDDEN);
      EXPECT_EQ(l.grid(r, c).cellBtn, nullptr);
    }
  EXPECT_EQ(set, 5);
}

TEST(LevelLoader, CarriageReturnsReadAsBareLineFeeds) {
  Loaded plain = Parse(kExample);
  // The last line ends in a carriage return without a line feed, so stripping pairs alone would
  // not be enough.
  Loaded crlf = Parse("12,12\r\n2,4,5,0|2,5,1,0|2,6,9,0\r\n1,6,7,0|2,6,9,0|3,6,3,0\r");
  ASSERT_TRUE(crlf.numbers) << crlf.error;
  ASSERT_EQ(crlf.numbers->size(), plain.numbers->size());
  for (size_t i = 0; i < plain.numbers->size(); ++i) {
    EXPECT_EQ((*crlf.numbers)[i].digits, (*plain.numbers)[i].digits);
    EXPECT_EQ((*crlf.numbers)[i].cells, (*plain.numbers)[i].cells);
  }
}

TEST(LevelLoader, LaterLinesWinOnSharedCellsAndExtraFieldsAreIgnored) {
  // Cell (0, 0) comes twice, first with digit 1 and state 1, then with digit 4 and state 0. The
  // grid keeps the second, while the first number still spells 12 from its own line. The third
  // field of the size and the fifth of a cell are passed over.
  Loaded l = Parse("12,12,junk\n0,0,1,1,extra|0,1,2,1\n0,0,4,0|1,0,5,0");
  ASSERT_TRUE(l.numbers) << l.error;
  EXPECT_EQ(l.grid(0, 0).digit, 4);
  EXPECT_EQ(l.grid(0, 0).state, digitfit::HIDDEN);
  EXPECT_EQ((*l.numbers)[0].digits, "12") << "the digit string is read as written";
}

TEST(LevelLoader, BrokenTextsFailCleanlyNamingTheLine) {
  struct Case {
    const char* text;
    const char* expect;  // the start of the error
  } cases[] = {
      {"", "Data/lst_0, line 1: empty line"},
      {"12", "Data/lst_0, line 1: the size needs"},
      {"12,x", "Data/lst_0, line 1: the size is not"},
      {"0,12", "Data/lst_0, line 1: the size must be positive"},
      {"12,-3", "Data/lst_0, line 1: the size must be positive"},
      {"101,12", "Data/lst_0, line 1: the size is too large"},
      {"12,12\n", "Data/lst_0, line 2: empty line (the text must not end"},
      {"12,12\n\n0,0,1,0|0,1,2,0", "Data/lst_0, line 2: empty line"},
      {"12,12\n0,0,1,0", "Data/lst_0, line 2: a number needs at least two cells"},
      {"12,12\n0,0,1|0,1,2,0", "Data/lst_0, line 2: cell 1 needs four fields"},
      {"12,12\n0,0,1,0|0,q,2,0", "Data/lst_0, line 2: cell 2 has a field that is not"},
      {"12,12\n0,0,12,0|0,1,2,0", "Data/lst_0, line 2: cell 1 has a digit that is not"},
      {"12,12\n0,0,-1,0|0,1,2,0", "Data/lst_0, line 2: cell 1 has a digit that is not"},
      {"12,12\n0,0,1,2|0,1,2,0", "Data/lst_0, line 2: cell 1 has a state other than 0 or 1"},
      {"12,12\n0,0,1,0|0,12,2,0", "Data/lst_0, line 2: cell 2 lies outside the grid"},
      {"12,12\n-1,0,1,0|0,1,2,0", "Data/lst_0, line 2: cell 1 lies outside the grid"},
      {"12,12\n0,0,1,0|0,1,2,0\n0,0,1,0|99999999999,1,2,0", "Data/lst_0, line 3: cell 2 has a field"},
  };
  for (const auto& c : cases) {
    Loaded l = Parse(c.text);
    EXPECT_FALSE(l.numbers) << c.text;
    // Searching backwards from position 0 can match at the start and nowhere else, so this
    // compares a prefix and leaves the rest of the wording free.
    EXPECT_EQ(l.error.rfind(c.expect, 0), 0u) << "text: " << c.text << "\nerror: " << l.error;
    EXPECT_EQ(l.rows, 11) << "nothing is changed by a failed load";
  }
}

TEST(LevelLoader, GetLevelInfoReadsTheResourceByPath) {
  TestEnv env;
  env.resources.Put("Data/lst_3", kExample);
  Grid grid;
  int rows = 0;
  int cols = 0;
  std::string error;
  auto numbers = Common::GetLevelInfo("Data/lst_3", grid, rows, cols, &error);
  ASSERT_TRUE(numbers);
  EXPECT_EQ(numbers->size(), 2u);
  EXPECT_FALSE(Common::GetLevelInfo("Data/lst_4", grid, rows, cols, &error));
  // A missing resource has no line to blame, so the message names the path alone.
  EXPECT_EQ(error, "Data/lst_4: the level text is missing");
}

}  // namespace
