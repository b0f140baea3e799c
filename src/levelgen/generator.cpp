#include "levelgen/generator.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdlib>
#include <limits>
#include <memory>

#include "levelgen/grid.h"
#include "levelgen/prng.h"
#include "levelgen/puzzle.h"
#include "levelgen/shape.h"
#include "levelgen/solver.h"

namespace levelgen {

namespace {

std::size_t U(int i) { return static_cast<std::size_t>(i); }

struct Board {
  int rows = 0;
  int cols = 0;
  std::vector<Slot> slots;
  std::vector<int> digit;  // per cell, -1 for black
  std::vector<std::uint8_t> leads;  // per cell, 1 where a slot starts: never a 0 there
  int given = 0;

  int& At(Cell c) { return digit[U(c.row * cols + c.col)]; }
  int At(Cell c) const { return digit[U(c.row * cols + c.col)]; }
  bool Leads(Cell c) const { return leads[U(c.row * cols + c.col)] != 0; }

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

// A digit for a cell, with 0 drawn more often where it may stand, so that over the board it is as
// common as any other digit although no number starts with it.
int DrawDigit(Pcg32& rng, bool leads, int zeroPermille) {
  if (!leads && rng.Chance(zeroPermille)) return 0;
  return rng.Range(1, 9);
}

int ZeroPermille(const Board& b) {
  int cells = 0, free = 0;
  for (std::size_t i = 0; i < b.digit.size(); ++i)
    if (b.digit[i] >= 0) {
      ++cells;
      free += b.leads[i] ? 0 : 1;
    }
  return free > 0 ? std::min(1000, 100 * cells / free) : 0;
}

// Digits with built-in look-alikes: slots of one length form families that share a
// template, and each cell takes its digit from one of its two slots, so family members differ
// mostly where they cross other numbers.
void Fill(Pcg32& rng, Board& b, const Target& t) {
  const int zero = ZeroPermille(b);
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
        for (int i = 0; i < len; ++i) base += static_cast<char>('0' + DrawDigit(rng, i == 0, zero));
        familySize = 0;
      }
      ++familySize;
      std::string mine = base;
      for (int i = 0; i < len; ++i)
        if (familySize > 1 && rng.Chance(150)) mine[U(i)] = static_cast<char>('0' + DrawDigit(rng, i == 0, zero));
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
    if (b.leads[cell] && b.digit[cell] == 0) b.digit[cell] = rng.Range(1, 9);
  }
}

struct Eval {
  bool valid = false;
  Grade grade;
  long cost = 0;
  bool harder = false;  // what the next change should aim at
};

// How far a board is from its target, 0 when on it: an unsound board costs most, then each broken
// promise of the plan (a fault of TargetFaults: 1000 each, so that a cost under 1000 keeps them
// all), then the effort's distance from the aim and digits spread unevenly.
// A board whose effort passes effortLimit is rejected before its grade is finished.
Eval Evaluate(const Board& b, Model& model, const Target& t, int effortLimit = std::numeric_limits<int>::max()) {
  Eval e;
  const std::vector<std::string> numbers = b.Numbers();
  model.SetNumbers(numbers);
  long dups = 0;
  for (std::size_t i = 1; i < model.numbers.size(); ++i) dups += model.numbers[i] == model.numbers[i - 1] ? 1 : 0;
  model.SetGiven(b.slots[U(b.given)], numbers[U(b.given)]);
  e.grade = GradePuzzle(model, nullptr, effortLimit);
  e.valid = dups == 0 && e.grade.solved;
  if (e.grade.overLimit) {
    e.cost = std::numeric_limits<long>::max();
    return e;
  }
  if (!e.valid) {
    e.cost = 1'000'000 + dups * 50'000 + 1000L * (model.slotCount - e.grade.filled);
    return e;
  }
  const Grade& g = e.grade;
  long faults = 0, off = 0;
  bool tooHard = false, tooEasy = false;
  // Toward a technique of tier T4 not yet needed, more of the look-ahead that comes before it is nearer.
  const long lookAheadShort = 900 - std::min(900, 20 * g.lookAheadWork);
  for (int k = 0; k < kTechniqueCount; ++k) {
    const unsigned f = Flag(static_cast<Technique>(k));
    if ((g.used & f) && !(t.allowed & f)) {
      ++faults;
      tooHard = true;
    }
    if (!(g.used & f) && (t.required & f)) {
      ++faults;
      if (TierOf(static_cast<Technique>(k)) == 4) off += lookAheadShort;
      tooEasy = true;
    }
  }
  if (t.visibleStart && g.firstTier > 2) {
    ++faults;
    tooHard = true;
  }
  if (t.minHardest >= 0 && (g.hardest < 0 || HarderThan(static_cast<Technique>(t.minHardest), static_cast<Technique>(g.hardest)))) {
    ++faults;
    off += lookAheadShort;
    tooEasy = true;
  }
  if (g.tierMoves[4] < t.minLookAhead) {
    ++faults;
    off += 50L * (t.minLookAhead - g.tierMoves[4]);
    tooEasy = true;
  }
  off += g.effort < t.aimLo ? t.aimLo - g.effort : g.effort > t.aimHi ? g.effort - t.aimHi : 0;
  // Every digit about a tenth of the cells.
  std::array<int, 10> seen{};
  int cells = 0;
  for (int d : b.digit)
    if (d >= 0) {
      ++seen[U(d)];
      ++cells;
    }
  const int slack = std::max(1, cells / 40);
  for (int n : seen) off += std::max(0, std::abs(n * 10 - cells) / 10 - slack);
  e.cost = 1000L * faults + off;
  e.harder = tooEasy || (!tooHard && g.effort < t.aimLo);
  return e;
}

// What a change replaced, to take it back.
struct Change {
  int given = -1;
  Cell cell{-1, -1};
  int digit = -1;

  void Undo(Board& b) const {
    if (given >= 0) b.given = given;
    if (digit >= 0) b.At(cell) = digit;
  }
};

// One change to a board: a digit copied between two same-length numbers to make them alike (harder;
// mostly where a slot was filled by the crossing digits or as a number's only slot, to take that
// easy move away), a digit drawn afresh, or another given number.
Change Mutate(Pcg32& rng, Board& b, bool harder, std::uint64_t easy, int zero) {
  Change change;
  const int kind = rng.Below(100);
  if (kind < 8) {
    change.given = b.given;
    b.given = rng.Below(static_cast<int>(b.slots.size()));
    return change;
  }
  int s = rng.Below(static_cast<int>(b.slots.size()));
  if (harder && easy && kind < 60) {
    int pick = rng.Below(Count(easy));
    for (std::uint64_t e = easy;; e &= e - 1)
      if (pick-- == 0) {
        s = std::countr_zero(e);
        break;
      }
  }
  const Slot& slot = b.slots[U(s)];
  const int pos = rng.Below(slot.length);
  if (harder && kind < 85) {
    std::vector<int> mates;
    for (int o = 0; o < static_cast<int>(b.slots.size()); ++o)
      if (o != s && b.slots[U(o)].length == slot.length) mates.push_back(o);
    if (!mates.empty()) {
      const Slot& mate = b.slots[U(mates[U(rng.Below(static_cast<int>(mates.size())))])];
      Cell from = slot.At(pos), to = mate.At(pos);
      if (rng.Chance(500)) std::swap(from, to);
      if (b.At(from) != 0 || !b.Leads(to)) {
        change.cell = to;
        change.digit = b.At(to);
        b.At(to) = b.At(from);
        return change;
      }
    }
  }
  change.cell = slot.At(pos);
  change.digit = b.At(change.cell);
  b.At(change.cell) = DrawDigit(rng, b.Leads(change.cell), zero);
  return change;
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

// The generation's state between steps: the search over grids, and the grid being climbed.
struct Generation::State {
  enum class Phase { NextGrid, Grow, Fill, Climb, Finish, Done };
  // Tries at a grid's shape before it is taken as it came out.
  static constexpr int kGrowTries = 16;

  State(std::uint64_t s, const Target& target)
      : seed(s),
        t(target),
        index(std::max(0, target.index)),
        spread(index < kTeachingLevels ? 1 : 2),
        fewest(std::max(kMinSlot, target.numbers - 2 * spread)),
        most(target.numbers + 2 * spread),
        base(target.numbers),
        levelSeed(MixSeed(s, static_cast<std::uint64_t>(index))),
        rng(0) {}

  // Sets out for the next grid. Grids grow to the planned size and the sizes next to it in turn. A
  // grid that keeps every promise but the effort moves the sizes tried next toward the effort (the
  // moves, and so the effort, grow with the numbers), within a few numbers of the plan, so that
  // neighbours stay alike in size.
  void StartGrid() {
    if (attempt >= t.attempts || bestCost == 0) {
      phase = Phase::Finish;
      return;
    }
    const int step = explore++ % (2 * spread + 1);
    numbers = std::clamp(base + (step + 1) / 2 * (step % 2 == 1 ? 1 : -1), fewest, most);
    rng = Pcg32(MixSeed(levelSeed, static_cast<std::uint64_t>(attempt)));
    grow = 0;
    phase = Phase::Grow;
  }

  // One try at growing the grid's shape, until one has about the planned cells.
  void GrowOnce() {
    mask = Centre(GrowShape(rng, t, numbers));
    int cells = 0;
    for (std::uint8_t w : mask.white) cells += w;
    if (++grow >= kGrowTries || (cells * 10 >= t.cells * 9 && cells * 10 <= t.cells * 11)) phase = Phase::Fill;
  }

  // The grid's digits and its first grade; a grid that breaks the rules is passed by.
  void FillGrid() {
    b = Board{};
    b.rows = mask.rows;
    b.cols = mask.cols;
    b.slots = ExtractRuns(mask);
    slotCount = static_cast<int>(b.slots.size());
    if (slotCount < numbers - 1 || slotCount > kMaxNumbers || !CheckGrid(mask).empty() || mask.rows > kMaxRows ||
        mask.cols > kMaxCols) {
      ++attempt;
      phase = Phase::NextGrid;
      return;
    }
    b.digit.assign(mask.white.size(), -1);
    b.leads.assign(mask.white.size(), 0);
    for (const Slot& s : b.slots) b.leads[U(s.row * b.cols + s.col)] = 1;
    for (const Slot& s : b.slots)
      for (int i = 0; i < s.length; ++i) b.At(s.At(i)) = 0;
    Fill(rng, b, t);
    zero = ZeroPermille(b);
    b.given = rng.Below(slotCount);
    Puzzle shape;
    shape.slots = b.slots;
    shape.numbers = b.Numbers();
    model = Model::Build(shape);
    cur = Evaluate(b, model, t);
    it = 0;
    phase = Phase::Climb;
  }

  // One change of the hill climb; the grid's end once its changes run out or it is on target.
  void ClimbOnce() {
    if (it < t.iterations && cur.cost != 0) {
      const Change change = Mutate(rng, b, cur.valid && cur.harder, cur.grade.easySlots, zero);
      // Past the aim by more than the current board's whole cost, a board can only cost more.
      const bool settled = cur.valid && cur.cost < 1000;
      const long limit = settled ? t.aimHi + cur.cost : std::numeric_limits<int>::max();
      Eval e = Evaluate(b, model, t, static_cast<int>(std::min<long>(limit, std::numeric_limits<int>::max())));
      if (e.cost <= cur.cost) cur = std::move(e);
      else change.Undo(b);
      ++it;
      return;
    }
    out.attempts = attempt + 1;
    ++attempt;
    phase = Phase::NextGrid;
    if (!cur.valid) return;
    if (cur.cost < 1000 && cur.cost > 0) {
      const int e = cur.grade.effort;
      const int shift = e > t.aimHi ? -std::max(1, (e - t.effort) * slotCount / std::max(1, e))
                        : e < t.aimLo ? std::max(1, (t.effort - e) * slotCount / std::max(1, e))
                                      : 0;
      if (shift != 0) {
        base = std::clamp(slotCount + shift, fewest, most);
        explore = 0;
      }
    }
    if (bestCost < 0 || cur.cost < bestCost) {
      bestCost = cur.cost;
      best = b;
      out.grade = cur.grade;
    }
  }

  void Finish() {
    phase = Phase::Done;
    if (bestCost < 0) return;  // text stays empty: nothing valid came out
    Pcg32 order(MixSeed(seed ^ 0x5bd1e995u, static_cast<std::uint64_t>(index)));
    out.level = ToLevel(order, best);
    out.text = FormatLevel(out.level);
    out.onTarget = TargetFaults(t, out.grade).empty();
    // The grader proved uniqueness on the way; the exact count guards the grader itself.
    if (CountSolutions(PuzzleOf(out.level), 2) != 1 || !ValidateLevel(out.level).empty()) out.text.clear();
  }

  const std::uint64_t seed;
  const Target t;
  const int index;
  const int spread;
  const int fewest;
  const int most;
  int base;
  int explore = 0;
  const std::uint64_t levelSeed;
  int attempt = 0;
  long bestCost = -1;
  Board best;
  Generated out;
  Phase phase = Phase::NextGrid;
  // The grid being grown and climbed.
  int numbers = 0;
  int grow = 0;
  Mask mask;
  Pcg32 rng;
  Board b;
  int slotCount = 0;
  int zero = 0;
  Model model;
  Eval cur;
  int it = 0;
};

Generation::Generation(std::uint64_t seed, const Target& target) : state_(std::make_unique<State>(seed, target)) {}

Generation::~Generation() = default;
Generation::Generation(Generation&&) noexcept = default;
Generation& Generation::operator=(Generation&&) noexcept = default;

bool Generation::Step(long budget) {
  // Fixed budgets, never time limits: a clock would make the output machine-dependent.
  for (long spent = 0; state_->phase != State::Phase::Done && spent < budget;) {
    switch (state_->phase) {
      case State::Phase::NextGrid:
        state_->StartGrid();
        break;
      case State::Phase::Grow:
        state_->GrowOnce();
        spent += kGrowWork;
        break;
      case State::Phase::Fill:
        state_->FillGrid();
        spent += kFillWork;
        break;
      case State::Phase::Climb:
        state_->ClimbOnce();
        spent += 1;
        break;
      case State::Phase::Finish:
        state_->Finish();
        spent += kFinishWork;
        break;
      case State::Phase::Done:
        break;
    }
  }
  return done();
}

bool Generation::done() const { return state_->phase == State::Phase::Done; }

const Generated& Generation::result() const { return state_->out; }

Generated Generate(std::uint64_t seed, const Target& t) {
  Generation generation(seed, t);
  generation.Step(std::numeric_limits<long>::max());
  return generation.result();
}

Generated GenerateLevel(std::uint64_t seed, int index) { return Generate(seed, TargetFor(index)); }

}  // namespace levelgen
