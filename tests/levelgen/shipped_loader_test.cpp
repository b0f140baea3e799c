// The shipped levels read through the game's own loader, as the game scene reads them.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "data/Common.h"
#include "levelgen/generator.h"
#include "levelgen/level.h"

namespace digitfit {
namespace {

std::string ReadLevel(int index) {
  std::ifstream in(std::string(DIGITFIT_LEVELS_DIR) + "/lst_" + std::to_string(index) + ".txt", std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

TEST(ShippedLevels, LoadThroughTheGameAndShowExactlyTheGivenNumber) {
  for (int i = 0; i < levelgen::kLevelCount; ++i) {
    SCOPED_TRACE("lst_" + std::to_string(i));
    Grid grid;
    int rows = 0, cols = 0;
    std::string error;
    const auto entries = Common::ParseLevelText(ReadLevel(i), "lst_" + std::to_string(i), grid, rows, cols, &error);
    ASSERT_TRUE(entries.has_value()) << error;
    ASSERT_GE(rows, 12);
    ASSERT_GE(cols, 12);
    EXPECT_EQ(Common::GetLstInOrder(*entries).size(), entries->size()) << "a number the panel would drop";

    // The board finds the given number by reading the state-1 cells row by row.
    std::string shownDigits;
    int shownCells = 0;
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < cols; ++c)
        if (grid(r, c).state == EXPOSED_INITIALLY) {
          shownDigits += static_cast<char>('0' + grid(r, c).digit);
          ++shownCells;
        }
    int given = 0;
    for (const NumberEntry& e : *entries) {
      bool allShown = true;
      for (const Coord& c : e.cells) allShown = allShown && grid(c.row, c.col).state == EXPOSED_INITIALLY;
      if (!allShown) continue;
      ++given;
      EXPECT_EQ(e.digits, shownDigits);
      EXPECT_EQ(static_cast<int>(e.cells.size()), shownCells);
    }
    EXPECT_EQ(given, 1);
  }
}

// The generator reads the format through the game's tokenizer: a text the loader refuses, it
// refuses at the same line for the same reason; what it refuses on top, the loader accepts.
TEST(LevelFormat, TheGeneratorBreaksWhereTheLoaderDoesAndIsStricterOnTop) {
  struct Case {
    const char* text;
    bool loaderAccepts;
  } cases[] = {
      {"12,12\n2,4,5,1|2,5,1,1|2,6,9,1\n", false},
      {"12\n2,4,5,1|2,5,1,1|2,6,9,1", false},
      {"12, 12,junk\n2,4,5,1|2,5,1,1|2,6,x,1", false},
      {"12,12\n2,4,5,1|2,5,1,1|2,6,9,1\n1,6,7,0|2,6,9,1|3,6,3", false},
      {"12,12\n2,4,5,1|2,5,1,1|12,6,9,1", false},
      {"12,12\n2,4,5,2|2,5,1,1|2,6,9,1", false},
      {"12,12\n2,4,5,1|2,6,1,1|2,7,9,1", true},                                // not one run
      {"12,12\n2,4,5,1|2,5,1,1|2,6,9,1\n1,6,7,0|2,6,8,1|3,6,3,0", true},      // crossing disagrees
      {"12,12\n2,4,5,0|2,5,1,0|2,6,9,0", true},                                // nothing given
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Grid grid;
    int rows = 0, cols = 0;
    std::string error;
    const bool loaded = Common::ParseLevelText(c.text, "lst_0", grid, rows, cols, &error).has_value();
    const levelgen::ParseResult parsed = levelgen::ParseLevel(c.text);
    EXPECT_FALSE(parsed.ok);
    EXPECT_EQ(loaded, c.loaderAccepts);
    if (!loaded) {
      EXPECT_EQ(error, "lst_0, " + parsed.error);
    }
  }
}

}  // namespace
}  // namespace digitfit
