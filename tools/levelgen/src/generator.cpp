#include "levelgen/generator.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <atomic>
#include <cmath>
#include <mutex>
#include <set>
#include <thread>

#include "levelgen/grid.h"
#include "levelgen/lessons.h"
#include "levelgen/prng.h"
#include "levelgen/puzzle.h"
#include "levelgen/solver.h"

namespace levelgen {

namespace {

std::size_t U(int i) { return static_cast<std::size_t>(i); }

// Integer-only curve pieces: floating point could round differently across compilers
// and the levels must not.
int Lerp(int a, int b, int index, int last) { return a + (b - a) * index / last; }

}  // namespace

Target TargetFor(int index) {
  Target t;
  const int last = kLevelCount - 1;
  // Every seventh level after the teaching ones rests: fewer numbers, an easier tier, a
  // lower score.
  t.rest = index >= kTeachingLevels && index % 7 == 6;
  t.rows = std::min(kMaxRows, Lerp(12, 17, index, last));
  t.cols = std::min(kMaxCols, Lerp(12, 16, index, last));
  if (index < kTeachingLevels) {
    // One new thing per level (LessonPlanFor), on boards small enough to see it. A score
    // is the placements (one less per automatic fill) plus the weight of each deduction.
    struct Teach {
      int numbers, tier, score;
    };
    static constexpr Teach teach[kTeachingLevels] = {
        {7, 0, 6},   {9, 0, 7},   {14, 0, 11}, {12, 1, 12}, {14, 1, 15},
        {19, 2, 25}, {19, 2, 26}, {14, 3, 26}, {15, 3, 27}, {15, 3, 28},
    };
    const Teach& l = teach[index];
    t.numbers = l.numbers;
    t.tierLo = t.tierHi = l.tier;
    t.score = l.score;
  } else {
    struct Band {
      int from, tier, scoreFrom, scoreTo, numbersFrom, numbersTo;
    };
    // The bands join up, so the curve climbs without steps; within the top tier the score
    // keeps rising with longer, wider and more numerous trials.
    static constexpr Band bands[] = {
        {kTeachingLevels, 1, 28, 38, 20, 27},
        {90, 2, 40, 56, 24, 30},
        {160, 3, 58, 220, 26, 36},
    };
    constexpr int kBands = static_cast<int>(std::size(bands));
    int b = 0;
    while (b + 1 < kBands && index >= bands[b + 1].from) ++b;
    const int bandEnd = b + 1 < kBands ? bands[b + 1].from - 1 : last;
    const Band& band = bands[b];
    const int span = std::max(1, bandEnd - band.from);
    t.tierLo = t.tierHi = band.tier;
    t.score = Lerp(band.scoreFrom, band.scoreTo, index - band.from, span);
    t.numbers = Lerp(band.numbersFrom, band.numbersTo, index - band.from, span);
    if (t.rest) {
      t.numbers -= 3;
      t.tierLo = std::max(0, t.tierLo - 1);
      t.score = t.score * 4 / 5;
    }
  }
  t.scoreLo = t.score - t.score / 20;
  t.scoreHi = t.score + t.score / 20;
  // Look-alike numbers make subsets and trials; the teaching levels that bring those in
  // need them too.
  t.familyPermille = index < 5                 ? 0
                     : index < kTeachingLevels ? 500
                     : index < 20              ? 0
                                               : std::min(850, Lerp(200, 1000, index, last));
  return t;
}

std::vector<std::string> TargetFaults(int index, const Grade& grade) {
  std::vector<std::string> faults;
  const Target t = TargetFor(index);
  if (grade.tier < t.tierLo || grade.tier > t.tierHi)
    faults.push_back("needs " + TierName(grade.tier) + ", its aim is " + TierName(t.tierLo) +
                     (t.tierLo == t.tierHi ? "" : " to " + TierName(t.tierHi)));
  if (grade.score < t.scoreLo || grade.score > t.scoreHi)
    faults.push_back("scores " + std::to_string(grade.score) + ", outside " + std::to_string(t.scoreLo) + " to " +
                     std::to_string(t.scoreHi) + " (5% about its aim of " + std::to_string(t.score) + ")");
  return faults;
}

namespace {

struct Board {
  int rows = 0;
  int cols = 0;
  std::vector<Slot> slots;
  std::vector<int> digit;  // per cell, -1 for black
  int given = 0;

  int& At(Cell c) { return digit[U(c.row * cols + c.col)]; }
  int At(Cell c) const { return digit[U(c.row * cols + c.col)]; }

  std::vector<std::string> Numbers() const {
    std::vector<std::string> out;
    out.reserve(slots.size());
    for (const Slot& s : slots) {
      std::string n;
      for (int i = 0; i < s.length; ++i) n += static_cast<char>('0' + At(s.At(i)));
      out.push_back(std::move(n));
    }
    return out;
  }
};

bool RunsOk(const std::vector<Slot>& runs) {
  for (const Slot& s : runs)
    if (s.length < kMinSlot || s.length > kMaxSlot) return false;
  return true;
}

// Slots that other slots cross at every cell: the game fills such a slot by itself once
// its crossings are placed.
int ClosedSlots(const Mask& mask, const std::vector<Slot>& runs) {
  std::vector<std::uint8_t> uses(mask.white.size(), 0);
  for (const Slot& s : runs)
    for (int i = 0; i < s.length; ++i) ++uses[U(s.At(i).row * mask.cols + s.At(i).col)];
  int closed = 0;
  for (const Slot& s : runs) {
    bool all = true;
    for (int i = 0; i < s.length && all; ++i) all = uses[U(s.At(i).row * mask.cols + s.At(i).col)] > 1;
    closed += all ? 1 : 0;
  }
  return closed;
}

// A slot of 3 or 4 cells crossed at every cell, its crossings stepping to one side and
// the other so that neighbours touch only on it: the smallest shape that fills itself.
void SeedStaircase(Pcg32& rng, Mask& mask) {
  const int len = rng.Range(3, 4);
  const bool down = rng.Chance(500);  // direction of the closed slot
  const bool flip = rng.Chance(500);
  const int along = down ? mask.rows : mask.cols, across = down ? mask.cols : mask.rows;
  const int a0 = along / 2 - len / 2, b0 = across / 2 + rng.Range(-1, 1);
  auto set = [&](int a, int b) { down ? mask.Set(a, b, true) : mask.Set(b, a, true); };
  for (int i = 0; i < len; ++i) {
    const int arm = rng.Range(3, 5);
    const bool before = (i % 2 == 0) != flip;
    for (int k = 0; k < arm; ++k) set(a0 + i, before ? b0 - k : b0 + k);
  }
}

int PickLength(Pcg32& rng, int index) {
  // Late levels lean on 4 to 6 so that each length holds many numbers; so do the teaching
  // levels past the first three, where a length needs several candidates to show anything.
  static constexpr int early[5] = {3, 3, 3, 2, 1};
  static constexpr int late[5] = {1, 4, 5, 4, 1};
  // Subsets need four slots of one length.
  static constexpr int teaching[5] = {3, 5, 4, 1, 0};
  static constexpr int subsets[5] = {2, 7, 3, 0, 0};
  int w[5];
  int total = 0;
  for (int i = 0; i < 5; ++i) {
    w[i] = index >= 5 && index < kTeachingLevels ? subsets[i]
           : index >= 2 && index < kTeachingLevels ? teaching[i]
                                                   : early[i] * (kLevelCount - index) + late[i] * index;
    total += w[i];
  }
  int r = rng.Below(total);
  for (int i = 0; i < 5; ++i) {
    if (r < w[i]) return kMinSlot + i;
    r -= w[i];
  }
  return kMaxSlot;
}

// Grows a grid slot by slot, each new slot crossing a cell that so far lies in one slot
// only, and keeps only steps after which every run is still a legal slot.
Mask GrowShape(Pcg32& rng, const Target& t, int index) {
  Mask mask(t.rows, t.cols);
  // Level 1 shows placing alone, so no slot of it may fill itself; the other teaching
  // levels start from one that does.
  const bool noClosed = index == 0;
  if (index > 0 && index < kTeachingLevels) {
    SeedStaircase(rng, mask);
  } else {
    const int len = std::max(4, PickLength(rng, index));
    const int r = rng.Range(t.rows / 3, t.rows - 1 - t.rows / 3);
    const int c = rng.Range(0, t.cols - len);
    for (int i = 0; i < len; ++i) mask.Set(r, c + i, true);
  }
  int slots = static_cast<int>(ExtractRuns(mask).size());
  // Small levels spread out; large ones fill the board anyway.
  const int spreadWeight = std::max(0, 3 - index / 60);
  std::vector<std::uint8_t> usedRow(U(t.rows)), usedCol(U(t.cols));
  auto markUsed = [&] {
    for (int r = 0; r < t.rows; ++r)
      for (int c = 0; c < t.cols; ++c)
        if (mask.At(r, c)) usedRow[U(r)] = usedCol[U(c)] = 1;
  };
  markUsed();
  for (int stall = 0; slots < t.numbers && stall < 60;) {
    std::vector<Cell> open;
    for (int r = 0; r < t.rows; ++r)
      for (int c = 0; c < t.cols; ++c) {
        if (!mask.At(r, c)) continue;
        const bool h = mask.At(r, c - 1) || mask.At(r, c + 1);
        const bool v = mask.At(r - 1, c) || mask.At(r + 1, c);
        if (h != v) open.push_back({r, c});
      }
    if (open.empty()) break;
    int bestScore = -1;
    Mask best;
    for (int k = 0; k < 12; ++k) {
      const Cell at = open[U(rng.Below(static_cast<int>(open.size())))];
      const bool across = mask.At(at.row - 1, at.col) || mask.At(at.row + 1, at.col);
      const int len = PickLength(rng, index);
      const int off = rng.Below(len);
      Slot s{across ? at.row : at.row - off, across ? at.col - off : at.col, across ? Dir::Across : Dir::Down, len};
      const Cell end = s.At(len - 1);
      if (!mask.In(s.row, s.col) || !mask.In(end.row, end.col)) continue;
      const int dr = across ? 0 : 1, dc = across ? 1 : 0;
      if (mask.At(s.row - dr, s.col - dc) || mask.At(end.row + dr, end.col + dc)) continue;
      int crossings = 0;
      bool merges = false;
      for (int i = 0; i < len; ++i) {
        const Cell c = s.At(i);
        if (!mask.At(c.row, c.col)) continue;
        ++crossings;
        if (i > 0 && mask.At(c.row - dr, c.col - dc)) merges = true;
      }
      if (merges) continue;
      Mask next = mask;
      for (int i = 0; i < len; ++i) next.Set(s.At(i).row, s.At(i).col, true);
      const std::vector<Slot> runs = ExtractRuns(next);
      if (!RunsOk(runs) || (noClosed && ClosedSlots(next, runs) > 0)) continue;
      // Crossings knit the grid; reaching into empty rows and columns spreads a small
      // level over the board instead of leaving a clump in its middle.
      int reach = 0;
      for (int i = 0; i < len; ++i) {
        const Cell c = s.At(i);
        if (!usedRow[U(c.row)]) ++reach;
        if (!usedCol[U(c.col)]) ++reach;
      }
      const int score = crossings * 4 + std::min(reach, 4) * spreadWeight + rng.Below(6);
      if (score > bestScore) {
        bestScore = score;
        best = std::move(next);
      }
    }
    if (bestScore < 0) {
      ++stall;
      continue;
    }
    mask = std::move(best);
    markUsed();
    slots = static_cast<int>(ExtractRuns(mask).size());
  }
  return mask;
}

// Moves the shape to the middle of the smallest grid that holds it and meets the minimum size.
Mask Centre(const Mask& in) {
  int r0 = in.rows, r1 = -1, c0 = in.cols, c1 = -1;
  for (int r = 0; r < in.rows; ++r)
    for (int c = 0; c < in.cols; ++c)
      if (in.At(r, c)) {
        r0 = std::min(r0, r);
        r1 = std::max(r1, r);
        c0 = std::min(c0, c);
        c1 = std::max(c1, c);
      }
  const int h = r1 - r0 + 1, w = c1 - c0 + 1;
  Mask out(std::max(kMinRows, h), std::max(kMinCols, w));
  const int dr = (out.rows - h) / 2 - r0, dc = (out.cols - w) / 2 - c0;
  for (int r = r0; r <= r1; ++r)
    for (int c = c0; c <= c1; ++c)
      if (in.At(r, c)) out.Set(r + dr, c + dc, true);
  return out;
}

// Digits with built-in look-alikes: slots of one length form families that share a
// template, and each cell takes its digit from one of its two slots, so members agree
// where they own the cell and differ mostly at crossings.
void Fill(Pcg32& rng, Board& b, const Target& t) {
  std::vector<std::string> tmpl(b.slots.size());
  for (int len = kMinSlot; len <= kMaxSlot; ++len) {
    std::vector<int> group;
    for (int s = 0; s < static_cast<int>(b.slots.size()); ++s)
      if (b.slots[U(s)].length == len) group.push_back(s);
    rng.Shuffle(group);
    std::string base;
    int familySize = 0;
    for (int s : group) {
      if (familySize == 0 || familySize >= 4 || !rng.Chance(t.familyPermille)) {
        base.clear();
        for (int i = 0; i < len; ++i) base += static_cast<char>('0' + (i == 0 ? rng.Range(1, 9) : rng.Below(10)));
        familySize = 0;
      }
      ++familySize;
      std::string mine = base;
      for (int i = 0; i < len; ++i)
        if (familySize > 1 && rng.Chance(150)) mine[U(i)] = static_cast<char>('0' + (i == 0 ? rng.Range(1, 9) : rng.Below(10)));
      tmpl[U(s)] = mine;
    }
  }
  std::vector<std::vector<std::pair<int, int>>> owners(b.digit.size());
  for (int s = 0; s < static_cast<int>(b.slots.size()); ++s)
    for (int i = 0; i < b.slots[U(s)].length; ++i) {
      const Cell c = b.slots[U(s)].At(i);
      owners[U(c.row * b.cols + c.col)].push_back({s, i});
    }
  for (std::size_t cell = 0; cell < owners.size(); ++cell) {
    if (owners[cell].empty()) continue;
    const auto [s, i] = owners[cell][U(rng.Below(static_cast<int>(owners[cell].size())))];
    b.digit[cell] = tmpl[U(s)][U(i)] - '0';
  }
  for (const Slot& s : b.slots)
    if (b.At(s.At(0)) == 0) b.At(s.At(0)) = rng.Range(1, 9);
}

struct Eval {
  bool valid = false;
  Grade grade;
  long cost = 0;
};

Eval Evaluate(const Board& b, Model& model, const Target& t, int index) {
  Eval e;
  const std::vector<std::string> numbers = b.Numbers();
  std::set<std::string> distinct(numbers.begin(), numbers.end());
  long dups = static_cast<long>(numbers.size() - distinct.size());
  for (const std::string& n : numbers) dups += n[0] == '0' ? 1 : 0;
  model.SetNumbers(numbers);
  model.SetGiven(b.slots[U(b.given)], numbers[U(b.given)]);
  const bool teaching = index < kTeachingLevels;
  std::vector<GradeStep> path;
  e.grade = GradePuzzle(model, teaching ? &path : nullptr);
  e.valid = dups == 0 && e.grade.solved;
  if (!e.valid) {
    e.cost = 1'000'000 + dups * 50'000 + 1000L * (model.slotCount - e.grade.filled);
    return e;
  }
  const int score = e.grade.score;
  long off = score < t.scoreLo ? t.scoreLo - score : score > t.scoreHi ? score - t.scoreHi : 0;
  // Copying digits between look-alikes drifts toward a board of one digit; keep every
  // digit under a fifth of the cells.
  std::array<int, 10> seen{};
  int cells = 0;
  for (int d : b.digit)
    if (d >= 0) {
      ++seen[U(d)];
      ++cells;
    }
  const int most = *std::max_element(seen.begin(), seen.end());
  off += 3L * std::max(0, most - cells / 5);
  const int tier = e.grade.tier;
  long broken = tier < t.tierLo ? t.tierLo - tier : tier > t.tierHi ? tier - t.tierHi : 0;
  // Too hard by fewer steps of the tier above is nearer the aim.
  if (tier > t.tierHi) off += 20L * e.grade.steps[U(tier)];
  // The lessons are looked at once the tier is right; until then every one counts as missed.
  if (teaching)
    broken += broken > 0 ? kLessonCount : static_cast<long>(LessonFaults(index, FindLessons(model, path)).size());
  e.cost = 1000L * broken + off;
  return e;
}

bool LeadsASlot(const Board& b, Cell c) {
  for (const Slot& s : b.slots)
    if (s.At(0) == c) return true;
  return false;
}

void Mutate(Pcg32& rng, Board& b, bool harder) {
  const int kind = rng.Below(100);
  if (kind < 8) {
    b.given = rng.Below(static_cast<int>(b.slots.size()));
    return;
  }
  const int s = rng.Below(static_cast<int>(b.slots.size()));
  const Slot& slot = b.slots[U(s)];
  const int pos = rng.Below(slot.length);
  const Cell cell = slot.At(pos);
  if (harder && kind < 80) {
    // Copy a digit from a same-length slot: the two numbers grow alike.
    std::vector<int> mates;
    for (int o = 0; o < static_cast<int>(b.slots.size()); ++o)
      if (o != s && b.slots[U(o)].length == slot.length) mates.push_back(o);
    if (!mates.empty()) {
      const int o = mates[U(rng.Below(static_cast<int>(mates.size())))];
      const int d = b.At(b.slots[U(o)].At(pos));
      if (d != 0 || !LeadsASlot(b, cell)) {
        b.At(cell) = d;
        return;
      }
    }
  }
  b.At(cell) = LeadsASlot(b, cell) ? rng.Range(1, 9) : rng.Below(10);
}

Level ToLevel(Pcg32& rng, const Board& b) {
  // Lines go out in a shuffled order: the panel keeps much of the file's order, and
  // reading order would hint where each number goes.
  std::vector<int> order(b.slots.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
  rng.Shuffle(order);
  const std::vector<std::string> numbers = b.Numbers();
  Level level;
  level.rows = b.rows;
  level.cols = b.cols;
  for (int s : order) {
    if (s == b.given) level.given = static_cast<int>(level.slots.size());
    level.slots.push_back(b.slots[U(s)]);
    level.digits.push_back(numbers[U(s)]);
  }
  return level;
}

}  // namespace

Generated GenerateLevel(std::uint64_t seed, int index) {
  const Target t = TargetFor(index);
  Generated out;
  long bestCost = -1;
  Board best;
  // Fixed budgets, never time limits: a clock would make the output machine-dependent.
  // Teaching levels are small and must show their lessons, which some grids cannot: they
  // try more of them.
  const int kAttempts = index < kTeachingLevels ? 100 : 16;
  const int kIterations = index < kTeachingLevels ? 4000 : 8000 + 80 * index;
  // Grids are grown to a size around `base`, which follows the scores the climbs reach:
  // each placement is worth a point. Until a grid shows the tier and the lessons, the
  // sizes next to it are tried in turn; a teaching level stays small enough to see its
  // lesson in, and no level drifts far from the size of its neighbours.
  const int most = t.numbers + (index < kTeachingLevels ? 4 : 6);
  const int fewest = std::max(6, t.numbers - (index < kTeachingLevels ? 3 : 6));
  int base = t.numbers;
  int explore = 0;
  Target grow = t;
  for (int attempt = 0; attempt < kAttempts && bestCost != 0; ++attempt) {
    const int offset = (explore + 1) / 2 * (explore % 2 == 1 ? 1 : -1);
    grow.numbers = std::clamp(base + offset, fewest, most);
    ++explore;
    Pcg32 rng(MixSeed(MixSeed(seed, static_cast<std::uint64_t>(index)), static_cast<std::uint64_t>(attempt)));
    const Mask mask = Centre(GrowShape(rng, grow, index));
    Board b;
    b.rows = mask.rows;
    b.cols = mask.cols;
    b.slots = ExtractRuns(mask);
    const int slotCount = static_cast<int>(b.slots.size());
    if (slotCount < std::max(6, grow.numbers - 3) || slotCount > kMaxNumbers || !CheckGrid(mask).empty() ||
        mask.rows > kMaxRows || mask.cols > kMaxCols)
      continue;
    b.digit.assign(mask.white.size(), -1);
    Fill(rng, b, t);
    b.given = rng.Below(slotCount);
    Puzzle shape;
    shape.slots = b.slots;
    shape.numbers = b.Numbers();
    Model model = Model::Build(shape);
    Eval cur = Evaluate(b, model, t, index);
    for (int it = 0; it < kIterations && cur.cost != 0; ++it) {
      Board next = b;
      const bool harder = !cur.valid ? false
                          : cur.grade.tier < t.tierLo ? true
                          : cur.grade.tier > t.tierHi ? false
                                                      : cur.grade.score < t.scoreLo;
      Mutate(rng, next, harder);
      const Eval e = Evaluate(next, model, t, index);
      if (e.cost <= cur.cost) {
        b = std::move(next);
        cur = e;
      }
    }
    if (!cur.valid) continue;
    if (bestCost < 0 || cur.cost < bestCost) {
      bestCost = cur.cost;
      best = b;
      out.grade = cur.grade;
    }
    out.attempts = attempt + 1;
    if (cur.cost >= 1000) continue;
    const int score = cur.grade.score;
    int shift = score < t.scoreLo || score > t.scoreHi ? t.score - score : 0;
    // Past T1 the deductions grow with the board as well.
    if (t.tierLo >= 2) shift /= 2;
    base = std::clamp(slotCount + shift, fewest, most);
    explore = 0;
  }
  if (bestCost < 0) return out;  // text stays empty: nothing valid came out
  Pcg32 order(MixSeed(seed ^ 0x5bd1e995u, static_cast<std::uint64_t>(index)));
  out.level = ToLevel(order, best);
  out.text = FormatLevel(out.level);
  out.onTarget = bestCost == 0;
  // The grader proved uniqueness on the way; the exact count guards the grader itself.
  if (CountSolutions(PuzzleOf(out.level), 2) != 1 || !ValidateLevel(out.level).empty()) out.text.clear();
  return out;
}

std::vector<Generated> GenerateLevels(std::uint64_t seed, int first, int count, int threads,
                                      const std::function<void(int, int)>& progress) {
  std::vector<Generated> out(U(count));
  std::atomic<int> next{0};
  std::atomic<int> done{0};
  std::mutex report;
  auto work = [&] {
    for (int i = next++; i < count; i = next++) {
      out[U(i)] = GenerateLevel(seed, first + i);
      const int d = ++done;
      if (progress) {
        std::lock_guard<std::mutex> lock(report);
        progress(d, count);
      }
    }
  };
  std::vector<std::thread> pool;
  for (int k = 1; k < std::max(1, threads); ++k) pool.emplace_back(work);
  work();
  for (auto& th : pool) th.join();
  return out;
}

}  // namespace levelgen
