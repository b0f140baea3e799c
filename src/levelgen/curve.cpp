#include "levelgen/curve.h"

#include <algorithm>
#include <cstdint>

#include "levelgen/level.h"

namespace levelgen {

namespace {

std::size_t U(int i) { return static_cast<std::size_t>(i); }

// Integer-only curve pieces: floating point could round differently across compilers
// and the levels must not.
int Lerp(int a, int b, int index, int last) { return a + (b - a) * index / last; }

constexpr int kLast = kLevelCount - 1;

// The teaching levels' efforts, then a steady climb: kEarlyGrowthPpm per level while the player
// is still quick to learn, kGrowthPpm from kLateFrom to the last.
constexpr int kTeachingEffort[kTeachingLevels] = {8, 10, 15, 20, 26, 33, 40, 48, 57, 68};
constexpr std::int64_t kEarlyGrowthPpm = 1'010'000;
constexpr std::int64_t kGrowthPpm = 1'006'250;
constexpr int kLateFrom = 60;

constexpr int kIntro[kTechniqueCount] = {
    0,    // LastSlot: level 1
    2,    // CrossingDigits: level 3
    4,    // AutoFill: level 5
    7,    // OnlySlot: level 8
    9,    // LookAhead: level 10
    36,   // Chain: level 37
    154,  // Pair: level 155
    245,  // Triple: level 246
};
constexpr int kPractice = 2;  // levels after its introduction that need a technique again
constexpr int kHardEnd = 30;  // the last levels, that each need a chain or a subset
// Once practised, a chain comes back every tenth level, every fifth from kChainOftenFrom (where a
// level's effort leaves room for chains among many numbers), and a pair every tenth, so that neither
// is forgotten before the end.
constexpr int kChainOftenFrom = 150;
constexpr int kPairEvery = 10;

}  // namespace

int IntroIndex(Technique t) { return kIntro[U(static_cast<int>(t))]; }

int CurveEffort(int index) {
  index = std::clamp(index, 0, kLast);
  if (index < kTeachingLevels) return kTeachingEffort[index];
  std::int64_t v = std::int64_t{kTeachingEffort[kTeachingLevels - 1]} << 20;
  for (int i = kTeachingLevels; i <= index; ++i) v = v * (i < kLateFrom ? kEarlyGrowthPpm : kGrowthPpm) / 1'000'000;
  return static_cast<int>((v + (std::int64_t{1} << 19)) >> 20);
}

Target TargetFor(int index) {
  Target t;
  index = std::max(0, index);
  t.index = index;
  const int at = std::min(index, kLast);  // past the last level, the top of the curve
  const bool shipped = index < kLevelCount;
  t.rest = index % kRestEvery == kRestEvery - 1;
  t.effort = CurveEffort(at);
  if (t.rest) t.effort = t.effort * kRestPermille / 1000;
  // 5% either side, rounded toward the curve. For the shipped levels the generator climbs toward
  // the middle 2%, so that neighbours keep their order; a level made on the device takes the first
  // grid in the band, to be ready sooner.
  t.effortLo = t.effort - t.effort / 20;
  t.effortHi = t.effort + t.effort / 20;
  t.aimLo = shipped ? t.effort - t.effort / 50 : t.effortLo;
  t.aimHi = shipped ? t.effort + t.effort / 50 : t.effortHi;

  // Sizes grow smoothly: a few numbers a level while teaching, then about one every nine levels,
  // then one every twenty. A rest level has one fewer.
  static constexpr int kTeachingNumbers[kTeachingLevels] = {5, 6, 7, 9, 10, 11, 11, 13, 14, 15};
  if (at < kTeachingLevels) t.numbers = kTeachingNumbers[at];
  else if (at < 100) t.numbers = Lerp(16, 26, at - kTeachingLevels, 100 - kTeachingLevels);
  else t.numbers = Lerp(26, 36, at - 100, kLast - 100);
  if (t.rest && at >= kTeachingLevels) t.numbers -= 1;
  // About three cells a number: a grid far off that is grown again, so that sizes grow smoothly.
  t.cells = t.numbers * (at < kTeachingLevels ? 16 : 15) / 5;
  t.rows = std::min(kMaxRows, Lerp(12, 17, at, kLast));
  t.cols = std::min(kMaxCols, Lerp(12, 16, at, kLast));

  for (int k = 0; k < kTechniqueCount; ++k) {
    const auto tech = static_cast<Technique>(k);
    if (kIntro[k] <= at) t.allowed |= Flag(tech);
    if (kIntro[k] <= index && index <= kIntro[k] + kPractice) t.required |= Flag(tech);
  }
  t.visibleStart = index < kTeachingLevels;
  // The last levels are hard by their technique too: each needs a chain of crossings or a subset.
  auto since = [&](Technique tech) { return at - IntroIndex(tech) - kPractice; };
  if (!t.rest && (at >= kLevelCount - kHardEnd || (since(Technique::Chain) > 0 && (at < kChainOftenFrom ? at % 10 == 3 : at % 5 == 0))))
    t.minHardest = static_cast<int>(Technique::Chain);
  if (!t.rest && since(Technique::Pair) > 0 && at % kPairEvery == kPairEvery / 2)
    t.minHardest = static_cast<int>(Technique::Pair);
  const int lookAhead = IntroIndex(Technique::LookAhead);
  if (at > lookAhead + kPractice) t.minLookAhead = Lerp(1, 10, at - lookAhead, kLast - lookAhead) * (t.rest ? 7 : 10) / 10;
  // Until the crossing digits come in, every move is the last slot of a length.
  t.oneSlotPerLength = index < IntroIndex(Technique::CrossingDigits);
  // Look-alike numbers make look-ahead, chains and subsets; the first levels need none.
  t.familyPermille = at < 3 ? 0 : at < kTeachingLevels ? 400 : std::min(850, Lerp(200, 1000, at, kLast));

  // Short numbers while teaching; later more of 4 to 6 cells, so that each length holds many numbers.
  // Subsets need many empty slots of one length at once (a triple, six: with fewer, a pair does
  // the same), so the levels that bring them in and practise them keep mostly to one length.
  static constexpr std::array<int, 5> kFirst{1, 1, 1, 1, 0}, kSecond{1, 1, 1, 1, 1}, kTeaching{3, 5, 4, 1, 0}, kEarly{3, 3, 3, 2, 1},
      kLate{1, 4, 5, 4, 1}, kSubsets{0, 1, 8, 1, 0};
  const bool subsets = (t.required & (Flag(Technique::Pair) | Flag(Technique::Triple))) != 0;
  for (int k = 0; k < 5; ++k)
    t.lengthWeights[U(k)] = t.oneSlotPerLength ? (index == 0 ? kFirst[U(k)] : kSecond[U(k)])
                            : subsets          ? kSubsets[U(k)]
                            : at < kTeachingLevels ? kTeaching[U(k)]
                                                   : kEarly[U(k)] * (kLevelCount - at) + kLate[U(k)] * at;
  // The levels that bring in or practise chains and subsets, and the last ones, search longest; on
  // the device a level past the shipped ones stops sooner, keeping the best grid it found.
  const bool deep = subsets || (t.required & Flag(Technique::Chain)) || t.minHardest >= 0;
  t.attempts = !deep ? 24 : shipped ? 64 : 8;
  t.iterations = deep ? 10'000 : 4'000;
  return t;
}

Target DeviceTarget(int index) {
  Target t = TargetFor(index);
  t.aimLo = t.effortLo;
  t.aimHi = t.effortHi;
  t.attempts = std::min(t.attempts, TargetFor(kLevelCount).attempts);
  return t;
}

std::vector<std::string> TargetFaults(const Target& t, const Grade& g) {
  std::vector<std::string> faults;
  if (g.effort < t.effortLo || g.effort > t.effortHi)
    faults.push_back("effort " + std::to_string(g.effort) + ", outside " + std::to_string(t.effortLo) + " to " +
                     std::to_string(t.effortHi) + " (5% about its curve's " + std::to_string(t.effort) + ")");
  for (int k = 0; k < kTechniqueCount; ++k) {
    const auto tech = static_cast<Technique>(k);
    const bool needed = (g.used & Flag(tech)) != 0;
    if (needed && !(t.allowed & Flag(tech)))
      faults.push_back("needs " + TechniqueName(tech) + ", which comes in at level " + std::to_string(kIntro[k] + 1));
    if (!needed && (t.required & Flag(tech)))
      faults.push_back("never needs " + TechniqueName(tech) + (kIntro[k] == t.index ? ", which it brings in"
                                                                                      : ", which it practises"));
  }
  if (g.tierMoves[4] < t.minLookAhead)
    faults.push_back("needs look-ahead " + std::to_string(g.tierMoves[4]) + " times, fewer than the " +
                     std::to_string(t.minLookAhead) + " its place on the curve asks for");
  if (t.minHardest >= 0 && (g.hardest < 0 || HarderThan(static_cast<Technique>(t.minHardest), static_cast<Technique>(g.hardest))))
    faults.push_back("its hardest technique is " + (g.hardest < 0 ? std::string("none") : TechniqueName(static_cast<Technique>(g.hardest))) +
                     ", where this level needs " + TechniqueName(static_cast<Technique>(t.minHardest)) + " or harder");
  if (t.visibleStart && g.firstTier > 2)
    faults.push_back("opens with no move a new player can see (its first move is " + TierName(g.firstTier) + ")");
  return faults;
}

}  // namespace levelgen
