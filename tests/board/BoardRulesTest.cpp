#include "board/BoardRules.h"

#include <gtest/gtest.h>

namespace {

using namespace digitfit;
namespace Rules = digitfit::BoardRules;

// A ring of four slots on a 3 x 3 grid with a blank middle:
//   1 2 3     A (0) across the top, B (1) down the left,
//   4 . 6     C (2) down the right, D (3) across the bottom.
//   7 8 9
enum : int { A, B, C, D };
std::vector<NumberEntry> Ring() {
  return {{{{0, 0}, {0, 1}, {0, 2}}, HOR, "123"},
          {{{0, 0}, {1, 0}, {2, 0}}, VER, "147"},
          {{{0, 2}, {1, 2}, {2, 2}}, VER, "369"},
          {{{2, 0}, {2, 1}, {2, 2}}, HOR, "789"}};
}

TEST(BoardRules, FindSlotGivesTheFirstSlotOfTheDirectionThroughTheCell) {
  const auto ring = Ring();
  struct Case {
    Coord cell;
    int direction;
    int skip;
    int expected;
  } cases[] = {
      {{0, 0}, HOR, -1, A}, {{0, 0}, VER, -1, B}, {{2, 2}, VER, -1, C}, {{2, 1}, HOR, -1, D},
      {{1, 0}, HOR, -1, -1},  // in a vertical slot only
      {{1, 1}, HOR, -1, -1},  // the blank middle
      {{0, 0}, VER, B, -1},   // the only vertical slot there is passed over
  };
  for (const auto& c : cases)
    EXPECT_EQ(Rules::FindSlot(ring, c.cell, c.direction, c.skip), c.expected)
        << c.cell.row << "," << c.cell.col << " dir " << c.direction << " skip " << c.skip;
}

TEST(BoardRules, OnlyACrossingPlacedToItsFullLengthHoldsACell) {
  auto ring = Ring();
  ring[B].filledStr = "147";
  ring[C].filledStr = "36";  // shorter than its slot, as no placement makes it
  struct Case {
    Coord cell;
    int direction;
    bool held;
  } cases[] = {
      {{0, 0}, VER, true},   // B
      {{2, 0}, VER, true},   // B, from the other end
      {{0, 2}, VER, false},  // C is short
      {{2, 1}, HOR, false},  // D is empty
      {{0, 0}, HOR, false},  // A is empty, whatever B holds
      {{1, 1}, VER, false},  // no slot
  };
  for (const auto& c : cases)
    EXPECT_EQ(Rules::IsHeldByCrossing(ring, c.cell.row, c.cell.col, c.direction), c.held)
        << c.cell.row << "," << c.cell.col << " dir " << c.direction;
}

TEST(BoardRules, ANumberFitsWhereEveryBoundDigitAgrees) {
  struct Case {
    const char* pattern;
    const char* number;
    bool fits;
  } cases[] = {
      {"---", "123", true},  {"1-3", "143", true}, {"1-3", "243", false}, {"1-3", "144", false},
      {"1-", "123", true},   // a pattern that a blank cell shortened binds nothing past its end
      {"", "123", true},
  };
  for (const auto& c : cases) EXPECT_EQ(Rules::FitsPattern(c.pattern, c.number), c.fits) << c.pattern << " " << c.number;
}

TEST(BoardRules, ANumberExistsUntilItIsPlacedAnywhere) {
  auto ring = Ring();
  ring[A].filledStr = "123";
  ring[B].filledStr = "369";  // C's number in B's slot
  struct Case {
    const char* text;
    Existence expected;
  } cases[] = {
      {"789", Existence::ExistentAndUnFilled},
      {"123", Existence::ExistentButFilled},  // in its own slot
      {"369", Existence::ExistentButFilled},  // in another slot, though its own is empty
      {"147", Existence::ExistentButFilled},  // its slot holds another number
      {"999", Existence::NoExistence},
  };
  for (const auto& c : cases) EXPECT_EQ(Rules::FindExistence(ring, c.text), c.expected) << c.text;
}

TEST(BoardRules, ASlotLosesTheCellsThatNoPlacedCrossingHolds) {
  const std::vector<Coord> bottom = Ring()[D].cells;
  struct Case {
    const char* name;
    std::vector<int> placed;
    int skip;
    std::vector<Coord> cleared;
  } cases[] = {
      {"no crossing placed", {}, D, bottom},
      {"B holds the left end", {B}, D, {{2, 1}, {2, 2}}},
      {"B and C hold both ends", {B, C}, D, {{2, 1}}},
      {"the holder itself is passed over", {B, C}, B, {{2, 0}, {2, 1}}},
  };
  for (const auto& c : cases) {
    auto ring = Ring();
    for (int i : c.placed) ring[static_cast<size_t>(i)].filledStr = ring[static_cast<size_t>(i)].digits;
    EXPECT_EQ(Rules::CellsToClear(ring, bottom, VER, c.skip), c.cleared) << c.name;
  }

  // A broken level with two vertical slots through one cell: the first one decides.
  auto ring = Ring();
  ring.push_back({{{2, 0}}, VER, "7"});
  ring.back().filledStr = "7";
  EXPECT_EQ(Rules::CellsToClear(ring, bottom, VER, D), bottom);
}

TEST(BoardRules, OnlyHiddenCellsBecomeThePlayers) {
  Grid grid(1, 4);
  const int before[] = {HIDDEN, EXPOSED_INITIALLY, EXPOSED_BY_PLAYER, EXPOSED_BY_HINT};
  const int after[] = {EXPOSED_BY_PLAYER, EXPOSED_INITIALLY, EXPOSED_BY_PLAYER, EXPOSED_BY_HINT};
  std::vector<Coord> cells;
  for (int c = 0; c < 4; ++c) {
    grid(0, c).state = before[c];
    cells.emplace_back(0, c);
  }
  Rules::MarkExposedByPlayer(grid, cells);
  for (int c = 0; c < 4; ++c) EXPECT_EQ(grid(0, c).state, after[c]) << c;
}

TEST(BoardRules, AFullBoardCompletesAndTheScanNamesEveryPlacedSlotNotItsOwn) {
  auto ring = Ring();
  EXPECT_TRUE(Rules::WrongSlots(ring).empty()) << "empty slots are never wrong";
  ring[A].filledStr = "123";
  ring[B].filledStr = "369";
  ring[C].filledStr = "147";
  EXPECT_EQ(Rules::WrongSlots(ring), (std::vector<int>{B, C}));
  EXPECT_FALSE(Rules::LevelComplete(ring));
  ring[D].filledStr = "789";
  EXPECT_TRUE(Rules::LevelComplete(ring)) << "wrong numbers complete the level too";
  EXPECT_FALSE(Rules::LevelComplete({})) << "a list with no numbers is no level";
}

}  // namespace
