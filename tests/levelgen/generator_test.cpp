#include <gtest/gtest.h>

#include <utility>

#include "levelgen/batch.h"
#include "levelgen/check.h"
#include "levelgen/generator.h"

namespace levelgen {
namespace {

// Levels that come out at their first grids, teaching ones and later ones, so this stays quick.
TEST(Generator, SameSeedSameBytesWhateverTheThreadCount) {
  for (const auto& [first, count] : {std::pair{0, 3}, std::pair{10, 4}}) {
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

// A game makes a level between its frames: the steps' sizes change nothing of what comes out.
TEST(Generator, StepsOfAnySizeMakeTheSameLevel) {
  for (int index : {4, 12, 300}) {
    const std::string whole = GenerateLevel(kDefaultSeed, index).text;
    ASSERT_FALSE(whole.empty()) << "level " << index;
    for (long budget : {1L, 7L, 80L}) {
      Generation g(kDefaultSeed, TargetFor(index));
      int steps = 0;
      while (!g.Step(budget)) ++steps;
      EXPECT_GT(steps, 0) << "level " << index;
      EXPECT_EQ(g.result().text, whole) << "level " << index << " in steps of " << budget;
      EXPECT_TRUE(g.Step(budget)) << "a made level stays made";
    }
  }
}

TEST(Generator, LevelPassesTheShippedCheckAndMatchesItsGrade) {
  // A teaching level and one past them.
  for (int index : {4, 12}) {
    const Generated g = GenerateLevel(kDefaultSeed, index);
    EXPECT_TRUE(g.onTarget) << "level " << index;
    const LevelCheck c = CheckShippedLevel(g.text, index);
    EXPECT_TRUE(c.ok) << "level " << index << ": " << (c.faults.empty() ? "" : c.faults[0]);
    EXPECT_EQ(c.grade.effort, g.grade.effort);
    EXPECT_EQ(c.grade.used, g.grade.used);
  }
}

TEST(Generator, MakesALevelForATargetOfItsCaller) {
  // What a caller might ask of a daily puzzle: a point low on the curve, for another seed.
  Target t = TargetFor(40);
  const Generated g = Generate(20270105, t);
  ASSERT_FALSE(g.text.empty());
  EXPECT_TRUE(g.onTarget) << (TargetFaults(t, g.grade).empty() ? "" : TargetFaults(t, g.grade)[0]);
  EXPECT_TRUE(CheckLevelText(g.text).ok);
  EXPECT_NE(g.text, GenerateLevel(kDefaultSeed, 40).text);
}

}  // namespace
}  // namespace levelgen
