/*
 * Holds the difficulty plan to its promises at three scales: one level's target through TargetFor,
 * one graded level against its target through TargetFaults, and the whole set through CurveFaults
 * and MeasureCurve. Indexes count from 0 while messages and reported levels count from 1, so index
 * 13 is level 14. The tests of the whole set start from OnTheCurve, which fills in grades by hand
 * from the targets; no level is generated or solved here.
 */
#include <gtest/gtest.h>

#include <functional>

#include "levelgen/check.h"
#include "levelgen/curve.h"

namespace levelgen {
namespace {

TEST(TargetFor, ClimbsFromTheSimplestLevelToTheLastWithARestEverySeventh) {
  int previous = 0;  // the curve's effort off the rest levels
  for (int i = 0; i < kLevelCount; ++i) {
    const Target t = TargetFor(i);
    EXPECT_EQ(t.rest, (i + 1) % 7 == 0) << "level " << i + 1;
    // 5% either side, rounded toward the curve.
    EXPECT_EQ(t.effortLo, t.effort - t.effort / 20) << "level " << i + 1;
    EXPECT_EQ(t.effortHi, t.effort + t.effort / 20) << "level " << i + 1;
    // Whole division drops the remainder on both sides, so the band never grows wider than a
    // tenth: an effort of 130 gives 124 to 136, a width of 12 against 13.
    EXPECT_LE(t.effortHi - t.effortLo, t.effort / 10);
    if (t.rest) {
      // The rest share is in thousandths and is multiplied in before the division, so that no
      // precision is lost early. The continue leaves previous alone; otherwise the next level
      // would be compared with an eased effort.
      EXPECT_EQ(t.effort, CurveEffort(i) * kRestPermille / 1000) << "level " << i + 1;
      continue;
    }
    EXPECT_EQ(t.effort, CurveEffort(i));
    EXPECT_GE(t.effort, previous) << "level " << i + 1;
    if (i >= 10) {
      // Neighbours may tie where the curve rounds to whole numbers, so a strict rise is asked only
      // over ten levels. CurveEffort carries no rest cut, so it does not matter whether the
      // earlier level is a rest.
      EXPECT_GT(t.effort, CurveEffort(i - 10)) << "level " << i + 1;
    }
    previous = t.effort;
  }
  EXPECT_GT(TargetFor(kLevelCount - 1).effort, 5 * TargetFor(kTeachingLevels).effort);
}

TEST(TargetFor, PastTheShippedLevelsStaysAtTheTopOnTheSameRhythm) {
  const Target last = TargetFor(kLevelCount - 1);
  // With 300 shipped levels, index 300 is level 301, a multiple of 7 and so a rest, while 511 and
  // 100,000 are not: both arms of the expectations run.
  for (int i : {kLevelCount, 511, 100'000}) {
    const Target t = TargetFor(i);
    EXPECT_EQ(t.rest, (i + 1) % 7 == 0);
    EXPECT_EQ(t.effort, t.rest ? last.effort * kRestPermille / 1000 : last.effort);
    EXPECT_EQ(t.numbers, last.numbers - (t.rest ? 1 : 0));
    EXPECT_EQ(t.required, 0u);
    EXPECT_EQ(t.allowed, last.allowed);
  }
}

TEST(TargetFor, BringsInEachTechniqueAtItsLevelThenPractisesItTwice) {
  // Below index 0, so that a technique brought in at the very first level passes the strict
  // comparison.
  int before = -1;
  for (int k = 0; k < kTechniqueCount; ++k) {
    const auto tech = static_cast<Technique>(k);
    const int intro = IntroIndex(tech);
    EXPECT_GT(intro, before) << TechniqueName(tech) << ": one new idea a level, in order";
    EXPECT_FALSE(TargetFor(intro).rest) << TechniqueName(tech);
    if (k + 1 < kTechniqueCount) {
      // The next technique may arrive at intro + 2, where this one is still required. Two flags
      // can then be set in one target, which is why the checks below test single flags rather than
      // the whole mask.
      EXPECT_GE(IntroIndex(static_cast<Technique>(k + 1)), intro + 2) << TechniqueName(tech) << " is practised first";
    }
    before = intro;
    if (intro > 0) {
      EXPECT_FALSE(TargetFor(intro - 1).allowed & Flag(tech));
    }
    for (int i : {intro, intro + 1, intro + 2}) {
      EXPECT_TRUE(TargetFor(i).allowed & Flag(tech));
      EXPECT_TRUE(TargetFor(i).required & Flag(tech)) << TechniqueName(tech) << " at level " << i + 1;
    }
    EXPECT_FALSE(TargetFor(intro + 3).required & Flag(tech));
  }
  for (int i = 0; i < kLevelCount; ++i) EXPECT_EQ(TargetFor(i).visibleStart, i < kTeachingLevels);
}

TEST(TargetFor, OncePractisedAChainAndAPairComeBackAndTheLastLevelsNeedOne) {
  for (Technique tech : {Technique::Chain, Technique::Pair}) {
    int last = IntroIndex(tech) + 2;  // the last level that asked for it
    for (int i = last + 1; i < kLevelCount; ++i) {
      const Target t = TargetFor(i);
      // A demand for something harder counts too, as the gap closes unless tech is harder than
      // what is asked. The sign is tested first because -1 stands for no demand and names no
      // technique.
      if (t.minHardest >= 0 && !HarderThan(tech, static_cast<Technique>(t.minHardest))) last = i;
      // Every tenth level, or the next but one when a rest level falls on it.
      EXPECT_LE(i - last, 20) << TechniqueName(tech) << " is not asked for from level " << last + 2 << " to " << i + 1;
    }
  }
  // Runs from 30 levels before the end of the shipped set to 20 past it, so the demand must hold
  // across the join.
  for (int i = kLevelCount - 30; i < kLevelCount + 20; ++i) {
    const Target t = TargetFor(i);
    if (t.rest) {
      EXPECT_EQ(t.minHardest, -1) << "level " << i + 1;
    } else {
      EXPECT_GE(t.minHardest, static_cast<int>(Technique::Chain)) << "level " << i + 1;
    }
  }
}

// The base grade meets its target, and each case spoils one thing in a fresh copy. Exactly one
// fault must come back, so a change that trips a second check fails as well.
TEST(TargetFaults, NameEveryBrokenPromise) {
  const Target t = TargetFor(IntroIndex(Technique::OnlySlot));  // a teaching level that brings one in
  Grade g;
  g.effort = t.effort;
  g.used = Flag(Technique::LastSlot) | Flag(Technique::OnlySlot);
  g.firstTier = 1;
  EXPECT_TRUE(TargetFaults(t, g).empty());
  struct Case {
    const char* fault;
    std::function<void(Grade&)> change;
  } cases[] = {
      {"outside", [&](Grade& x) { x.effort = t.effortHi + 1; }},
      {"never needs a number that fits only one slot, which it brings in",
       [](Grade& x) { x.used &= ~Flag(Technique::OnlySlot); }},
      {"needs look-ahead over a crossing, which comes in at level 10", [](Grade& x) { x.used |= Flag(Technique::LookAhead); }},
      {"opens with no move a new player can see", [](Grade& x) { x.firstTier = 3; }},
  };
  for (const Case& c : cases) {
    Grade broken = g;
    c.change(broken);
    const auto faults = TargetFaults(t, broken);
    ASSERT_EQ(faults.size(), 1u) << c.fault;
    EXPECT_NE(faults[0].find(c.fault), std::string::npos) << faults[0];
  }
}

// A set of levels exactly on the curve, sizes on the plan, every digit a tenth of the cells.
std::vector<LevelCheck> OnTheCurve() {
  std::vector<LevelCheck> levels(kLevelCount);
  for (int i = 0; i < kLevelCount; ++i) {
    const Target t = TargetFor(i);
    LevelCheck& l = levels[static_cast<std::size_t>(i)];
    l.ok = true;
    l.grade.solved = true;
    l.grade.effort = t.effort;
    l.cells = t.cells;
    // The first cells % 10 digits take the remainder, so the counts add up to the cells: 57 cells
    // give digits 0 to 6 six each and 7 to 9 five each.
    for (int d = 0; d < 10; ++d) l.digits[static_cast<std::size_t>(d)] = t.cells / 10 + (d < t.cells % 10 ? 1 : 0);
  }
  return levels;
}

TEST(CurveFaults, HoldTheWholeSetToItsShape) {
  EXPECT_TRUE(CurveFaults(OnTheCurve()).empty());
  struct Case {
    const char* fault;
    std::function<void(std::vector<LevelCheck>&)> change;
  } cases[] = {
      {"levels 151 to 180: rank correlation", [](auto& l) {
         // Mirrors the efforts of levels 151 to 180 around their middle, 150 with 179 up to 164
         // with 165, so the band falls where it should climb.
         for (int i = 150; i < 165; ++i) std::swap(l[static_cast<std::size_t>(i)].grade.effort, l[static_cast<std::size_t>(329 - i)].grade.effort);
       }},
      {"level 14 rests at 0.9", [](auto& l) { l[13].grade.effort = (l[12].grade.effort + l[14].grade.effort) * 95 / 200; }},
      {"level 101 (effort", [](auto& l) { l[100].grade.effort = l[99].grade.effort * 8 / 10; }},
      {"level 60 has 100 cells after", [](auto& l) { l[59].cells = 100; }},
      {"digit 0 makes", [](auto& l) {
         for (auto& x : l) {
           // Digit 1 must gain before digit 0 shrinks, since both lines halve the same count: from
           // 9, four move and five stay. The total stays equal to the cells.
           x.digits[1] += x.digits[0] / 2;
           x.digits[0] -= x.digits[0] / 2;
         }
       }},
      {"the last level is not among the 10 hardest", [](auto& l) { l[299].grade.effort = l[250].grade.effort; }},
  };
  for (const Case& c : cases) {
    auto levels = OnTheCurve();
    c.change(levels);
    const auto faults = CurveFaults(levels);
    bool named = false;
    // One change may break several rules of the set, so the expected fault only has to be among
    // those reported, unlike in the test of TargetFaults.
    for (const auto& f : faults) named |= f.find(c.fault) != std::string::npos;
    EXPECT_TRUE(named) << "expected \"" << c.fault << "\", got " << (faults.empty() ? "nothing" : faults[0]);
  }
}

TEST(MeasureCurve, ReadsTheFiguresOfTheReport) {
  auto levels = OnTheCurve();
  levels[36].grade.used = Flag(Technique::Chain);
  levels[200].grade.used = Flag(Technique::Chain);
  const CurveStats st = MeasureCurve(levels);
  EXPECT_GT(st.rank, 0.999) << "the curve's own efforts repeat only where it rounds";
  for (double r : st.bandRank) EXPECT_GT(r, 0.99);
  EXPECT_GE(st.restLow, kRestLow);
  EXPECT_LE(st.restHigh, kRestHigh);
  EXPECT_EQ(st.lastRank, 0);
  // The first use counts, at index 36, and the later one at index 200 must not replace it. A
  // technique that no level uses reads 0, which is free because levels count from 1.
  EXPECT_EQ(st.firstLevel[static_cast<std::size_t>(Technique::Chain)], 37);
  EXPECT_EQ(st.firstLevel[static_cast<std::size_t>(Technique::Pair)], 0);
  // Digit 0 gets a spare cell whenever the count is no multiple of ten, so its share lies slightly
  // above a tenth; 57 cells would give 6/57, about 0.105.
  EXPECT_NEAR(st.digitShare[0], 0.1, 0.01);
}

}  // namespace
}  // namespace levelgen
