#include <gtest/gtest.h>

#include "levelgen/check.h"
#include "levelgen/generator.h"

namespace levelgen {
namespace {

// Early levels are small, so these stay quick.
TEST(Generator, SameSeedSameBytesWhateverTheThreadCount) {
  const auto one = GenerateLevels(kDefaultSeed, 0, 4, 1);
  const auto three = GenerateLevels(kDefaultSeed, 0, 4, 3);
  ASSERT_EQ(one.size(), 4u);
  for (std::size_t i = 0; i < one.size(); ++i) {
    EXPECT_FALSE(one[i].text.empty()) << "level " << i;
    EXPECT_EQ(one[i].text, three[i].text) << "level " << i;
    EXPECT_EQ(one[i].text, GenerateLevel(kDefaultSeed, static_cast<int>(i)).text) << "level " << i;
  }
  EXPECT_NE(GenerateLevel(kDefaultSeed + 1, 0).text, one[0].text);
}

TEST(Generator, LevelPassesTheCheckAndMatchesItsGrade) {
  for (int index : {0, 12}) {
    const Generated g = GenerateLevel(kDefaultSeed, index);
    const LevelCheck c = CheckLevelText(g.text);
    EXPECT_TRUE(c.ok) << "level " << index << ": " << (c.faults.empty() ? "" : c.faults[0]);
    EXPECT_EQ(c.grade.score, g.grade.score);
    EXPECT_EQ(c.grade.tier, g.grade.tier);
    EXPECT_LE(c.grade.tier, TargetFor(index).tierHi);
  }
}

TEST(TargetFor, GrowsFromGentleToDemandingWithRests) {
  const Target first = TargetFor(0), last = TargetFor(kLevelCount - 1);
  EXPECT_EQ(first.tierHi, 0);
  EXPECT_LE(first.numbers, 12);
  EXPECT_EQ(last.tierLo, 3);
  EXPECT_GE(last.numbers, 25);
  int rests = 0;
  for (int i = 1; i < kLevelCount; ++i) {
    const Target a = TargetFor(i - 1), b = TargetFor(i);
    EXPECT_LE(b.cols, kMaxCols);
    rests += b.rest ? 1 : 0;
    if (!a.rest && !b.rest) {
      EXPECT_GE(b.scoreLo, a.scoreLo - 12) << "level " << i;  // band seams may step back a little
    }
  }
  EXPECT_GT(rests, 20);
}

}  // namespace
}  // namespace levelgen
