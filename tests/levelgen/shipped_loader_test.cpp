// The shipped levels read through the game's own loader, as the game scene reads them.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "data/Common.h"
#include "levelgen/generator.h"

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

}  // namespace
}  // namespace digitfit
