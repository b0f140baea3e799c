#include <gtest/gtest.h>

#include "levelgen/grid.h"

namespace levelgen {
namespace {

Mask Draw(const std::vector<std::string>& rows) {
  Mask m(static_cast<int>(rows.size()), static_cast<int>(rows[0].size()));
  for (int r = 0; r < m.rows; ++r)
    for (int c = 0; c < m.cols; ++c) m.Set(r, c, rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] == 'x');
  return m;
}

struct BrokenGrid {
  const char* name;
  std::vector<std::string> rows;
  const char* fault;  // part of the expected message
};

class CheckGridRejects : public ::testing::TestWithParam<BrokenGrid> {};

TEST_P(CheckGridRejects, NamesTheFault) {
  const auto faults = CheckGrid(Draw(GetParam().rows));
  ASSERT_FALSE(faults.empty());
  bool named = false;
  for (const auto& f : faults) named |= f.find(GetParam().fault) != std::string::npos;
  EXPECT_TRUE(named) << "first fault: " << faults[0];
}

INSTANTIATE_TEST_SUITE_P(
    Table, CheckGridRejects,
    ::testing::Values(
        BrokenGrid{"RunOfTwoAcross", {"xxx..", "x....", "xx..."}, "across run at row 2, col 0 has only 2"},
        // Two parallel slots side by side make runs of two in the other direction.
        BrokenGrid{"SideBySide", {"xxx", "xxx", "..."}, "down run at row 0, col 1 has only 2"},
        BrokenGrid{"RunOverSeven", {"xxxxxxxx", "x.......", "x......."}, "has 8 cells, over 7"},
        BrokenGrid{"CellInNoSlot", {"xxx.x", ".....", "....."}, "lies in no slot"},
        BrokenGrid{"TwoPieces", {"xxx.xxx", ".......", "......."}, "not connected"},
        BrokenGrid{"Empty", {"...", "..."}, "no white cell"}),
    [](const ::testing::TestParamInfo<BrokenGrid>& p) { return std::string(p.param.name); });

TEST(CheckGrid, AcceptsCrossingSlotsWithLoneCells) {
  // Cells of a slot that cross nothing are runs of one the other way, which is fine.
  EXPECT_TRUE(CheckGrid(Draw({"xxxxx", "x.x.x", "xxxxx", "..x..", "..x.."})).empty());
}

TEST(ExtractRuns, FindsEveryMaximalRunAcrossThenDown) {
  const auto runs = ExtractRuns(Draw({"xxxx", "x...", "x..."}));
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0], (Slot{0, 0, Dir::Across, 4}));
  EXPECT_EQ(runs[1], (Slot{0, 0, Dir::Down, 3}));
}

}  // namespace
}  // namespace levelgen
