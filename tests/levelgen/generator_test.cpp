#include <gtest/gtest.h>

#include <utility>

#include "levelgen/check.h"
#include "levelgen/generator.h"

namespace levelgen {
namespace {

// Levels that come out at their first grids, teaching ones and later ones, so this stays quick.
TEST(Generator, SameSeedSameBytesWhateverTheThreadCount) {
  for (const auto& [first, count] : {std::pair{0, 2}, std::pair{10, 4}}) {
    const auto one = GenerateLevels(kDefaultSeed, first, count, 1);
    const auto three = GenerateLevels(kDefaultSeed, first, count, 3);
    ASSERT_EQ(one.size(), static_cast<std::size_t>(count));
    for (std::size_t i = 0; i < one.size(); ++i) {
      const int index = first + static_cast<int>(i);
      EXPECT_FALSE(one[i].text.empty()) << "level " << index;
      EXPECT_EQ(one[i].text, three[i].text) << "level " << index;
      EXPECT_EQ(one[i].text, GenerateLevel(kDefaultSeed, index).text) << "level " << index;
    }
  }
  EXPECT_NE(GenerateLevel(kDefaultSeed + 1, 0).text, GenerateLevel(kDefaultSeed, 0).text);
}

TEST(Generator, LevelPassesTheShippedCheckAndMatchesItsGrade) {
  // A teaching level, with its lessons, and one past them.
  for (int index : {1, 12}) {
    const Generated g = GenerateLevel(kDefaultSeed, index);
    EXPECT_TRUE(g.onTarget) << "level " << index;
    const LevelCheck c = CheckShippedLevel(g.text, index);
    EXPECT_TRUE(c.ok) << "level " << index << ": " << (c.faults.empty() ? "" : c.faults[0]);
    EXPECT_EQ(c.grade.score, g.grade.score);
    EXPECT_EQ(c.grade.tier, g.grade.tier);
  }
}

TEST(TargetFor, ClimbsFromTheSimplestLevelToTheLastWithRests) {
  const Target first = TargetFor(0), last = TargetFor(kLevelCount - 1);
  EXPECT_EQ(first.tierHi, 0);
  EXPECT_EQ(last.tierLo, 3);
  EXPECT_GE(last.numbers, 25);
  int rests = 0;
  int previous = -1;  // the last score aimed at off a rest level
  for (int i = 0; i < kLevelCount; ++i) {
    const Target t = TargetFor(i);
    EXPECT_LE(t.cols, kMaxCols);
    EXPECT_LE(t.rows, kMaxRows);
    // The band is 5% either side, rounded toward the aim.
    EXPECT_EQ(t.scoreLo, t.score - t.score / 20) << "level " << i + 1;
    EXPECT_EQ(t.scoreHi, t.score + t.score / 20) << "level " << i + 1;
    if (i > 0) {
      EXPECT_GT(t.score, first.score) << "level 1 stays the simplest";
      EXPECT_GE(t.numbers, first.numbers) << "level 1 stays the simplest";
    }
    if (t.rest) {
      ++rests;
      EXPECT_LT(t.score, previous) << "level " << i + 1 << " rests below the curve";
      continue;
    }
    EXPECT_GE(t.score, previous) << "level " << i + 1;
    previous = t.score;
  }
  EXPECT_GT(rests, 20);
  EXPECT_GT(last.score, TargetFor(kLevelCount - 30).score + 15) << "the top tier keeps climbing";
}

}  // namespace
}  // namespace levelgen
