#include "levelgen/grader.h"

#include <algorithm>
#include <bit>
#include <vector>

namespace levelgen {

namespace {

std::uint64_t Bit(int n) { return std::uint64_t{1} << n; }
int Lowest(std::uint64_t set) { return std::countr_zero(set); }

// The player's view: which numbers each empty slot could still take, and what is placed.
struct State {
  std::vector<std::uint64_t> cand;
  std::vector<int> placed;  // number in the slot, -1 while empty
  std::uint64_t used = 0;
  int empty = 0;
  bool broken = false;
};

// What a T0 step did, for the path.
struct Placement {
  int slot = -1;
  int number = -1;
  std::vector<SlotNumber> autoFilled;
};

class Grader {
 public:
  explicit Grader(const Model& m) : m_(m), closed_(static_cast<std::size_t>(m.slotCount)) {
    // A cell lies in at most two slots, so a slot with a crossing at every cell is one
    // whose cells can all be written by other numbers.
    for (int s = 0; s < m_.slotCount; ++s)
      closed_[U(s)] = static_cast<int>(m_.crossings[U(s)].size()) == m_.slotLength[U(s)];
  }

  Grade Run(std::vector<GradeStep>* path) {
    State st;
    st.cand.resize(static_cast<std::size_t>(m_.slotCount));
    st.placed.assign(static_cast<std::size_t>(m_.slotCount), -1);
    st.empty = m_.slotCount;
    for (int s = 0; s < m_.slotCount; ++s) st.cand[U(s)] = m_.byLength[U(m_.slotLength[U(s)])];
    // The given number is on the board before the first tap; nothing is judged for it.
    if (m_.givenSlot >= 0) Place(st, m_.givenSlot, m_.givenNumber, nullptr);

    Grade g;
    while (st.empty > 0 && !st.broken) {
      GradeStep step;
      Placement placed;
      if (Singles(st, &placed)) {
        step.tier = 0;
        step.slot = placed.slot;
        step.number = placed.number;
        g.autoFilled += static_cast<int>(placed.autoFilled.size());
        step.autoFilled = std::move(placed.autoFilled);
      } else if ((step.narrowed = CrossFilter(st)) > 0) {
        step.tier = 1;
      } else if (Subsets(st, &step)) {
        step.tier = 2;
      } else if (Trial(st, step)) {
        step.tier = 3;
        step.points = TrialPoints(step.trial);
        g.trialPoints += step.points;
        g.deepestTrial = std::max(g.deepestTrial, step.trial.depth);
      } else {
        break;
      }
      if (step.tier < 3) step.points = kTierWeight[U(step.tier)];
      ++g.steps[U(step.tier)];
      g.tier = std::max(g.tier, step.tier);
      g.score += step.points;
      if (path) path->push_back(std::move(step));
    }
    g.solved = st.empty == 0 && !st.broken;
    g.filled = m_.slotCount - st.empty;
    return g;
  }

 private:
  static std::size_t U(int i) { return static_cast<std::size_t>(i); }

  bool Complete(const State& st, int s) const {
    if (!closed_[U(s)]) return false;
    for (const auto& c : m_.crossings[U(s)])
      if (st.placed[U(c.other)] < 0) return false;
    return true;
  }

  // Writing a number shows its digits in the crossing slots and takes it off the panel.
  // A crossing slot whose cells are then all written is read, as the game reads it: it
  // either spells an unplaced number, which goes in by itself, or it breaks the board.
  void Place(State& st, int s, int n, std::vector<SlotNumber>* autoFilled) const {
    st.placed[U(s)] = n;
    st.cand[U(s)] = Bit(n);
    st.used |= Bit(n);
    --st.empty;
    for (const auto& c : m_.crossings[U(s)]) {
      if (st.placed[U(c.other)] >= 0) {
        if (m_.DigitOf(st.placed[U(c.other)], c.otherPos) != m_.DigitOf(n, c.pos)) st.broken = true;
        continue;
      }
      std::uint64_t& d = st.cand[U(c.other)];
      d &= m_.byDigit[U(c.otherPos)][U(m_.DigitOf(n, c.pos))];
      if (d == 0) st.broken = true;
    }
    for (int t : m_.slotsOfLength[U(m_.slotLength[U(s)])]) {
      if (t == s || st.placed[U(t)] >= 0) continue;
      st.cand[U(t)] &= ~Bit(n);
      if (st.cand[U(t)] == 0) st.broken = true;
    }
    // Crossings come in the order of this slot's cells, the order the game judges them in.
    // A slot filled this way completes nothing further: its crossings are all placed.
    for (const auto& c : m_.crossings[U(s)]) {
      if (st.broken) return;
      if (st.placed[U(c.other)] >= 0 || !Complete(st, c.other)) continue;
      // Every digit is written, so at most one unplaced number fits; none breaks the board.
      if (std::popcount(st.cand[U(c.other)]) != 1) {
        st.broken = true;
        return;
      }
      const int filled = Lowest(st.cand[U(c.other)]);
      if (autoFilled) autoFilled->push_back({c.other, filled});
      Place(st, c.other, filled, autoFilled);
    }
  }

  // T0: one placement, from a slot with a single fitting number or a number with a
  // single slot left.
  bool Singles(State& st, Placement* placed = nullptr) const {
    auto put = [&](int s, int n) {
      if (placed) {
        placed->slot = s;
        placed->number = n;
      }
      Place(st, s, n, placed ? &placed->autoFilled : nullptr);
      return true;
    };
    for (int s = 0; s < m_.slotCount; ++s)
      if (st.placed[U(s)] < 0 && std::popcount(st.cand[U(s)]) == 1) return put(s, Lowest(st.cand[U(s)]));
    for (int len = kMinSlot; len <= kMaxSlot; ++len) {
      std::uint64_t once = 0, twice = 0;
      for (int s : m_.slotsOfLength[U(len)]) {
        if (st.placed[U(s)] >= 0) continue;
        twice |= once & st.cand[U(s)];
        once |= st.cand[U(s)];
      }
      const std::uint64_t free = m_.byLength[U(len)] & ~st.used;
      if (free & ~once) {
        st.broken = true;
        return false;
      }
      const std::uint64_t single = free & ~twice;
      if (!single) continue;
      const int n = Lowest(single);
      for (int s : m_.slotsOfLength[U(len)])
        if (st.placed[U(s)] < 0 && (st.cand[U(s)] & Bit(n))) return put(s, n);
    }
    return false;
  }

  // T1: one pass over the crossings of empty slots; returns how many slots lost numbers.
  int CrossFilter(State& st) const {
    int narrowed = 0;
    for (int s = 0; s < m_.slotCount; ++s) {
      if (st.placed[U(s)] >= 0) continue;
      std::uint64_t& d = st.cand[U(s)];
      const std::uint64_t before = d;
      for (const auto& c : m_.crossings[U(s)])
        if (st.placed[U(c.other)] < 0) d &= m_.WithDigits(m_.DigitsAt(st.cand[U(c.other)], c.otherPos), c.pos);
      if (d != before) ++narrowed;
      if (d == 0) {
        st.broken = true;
        return narrowed;
      }
    }
    return narrowed;
  }

  // T2: naked and hidden subsets of 2 to 4 within one length.
  bool Subsets(State& st, GradeStep* step) const {
    auto found = [&](int len, int k, bool hidden) {
      step->length = len;
      step->subset = k;
      step->hidden = hidden;
      return true;
    };
    for (int len = kMinSlot; len <= kMaxSlot; ++len) {
      std::vector<int> slots;
      for (int s : m_.slotsOfLength[U(len)])
        if (st.placed[U(s)] < 0) slots.push_back(s);
      const int count = static_cast<int>(slots.size());
      if (count < 3) continue;
      std::vector<int> nums;
      for (std::uint64_t f = m_.byLength[U(len)] & ~st.used; f; f &= f - 1) nums.push_back(Lowest(f));
      const int maxK = std::min(4, count - 1);
      for (int k = 2; k <= maxK; ++k) {
        bool progress = false;
        ForEachSubset(count, k, [&](const std::vector<int>& pick) {
          std::uint64_t inside = 0, uni = 0;
          for (int i : pick) {
            inside |= Bit(i);
            uni |= st.cand[U(slots[U(i)])];
          }
          if (std::popcount(uni) != k) return false;
          for (int i = 0; i < count; ++i) {
            if (inside & Bit(i)) continue;
            std::uint64_t& d = st.cand[U(slots[U(i)])];
            if (d & uni) {
              d &= ~uni;
              progress = true;
            }
          }
          return progress;
        });
        if (progress) return found(len, k, false);
        if (static_cast<int>(nums.size()) != count) continue;
        ForEachSubset(count, k, [&](const std::vector<int>& pick) {
          std::uint64_t set = 0;
          for (int i : pick) set |= Bit(nums[U(i)]);
          int holders = 0;
          for (int s : slots) holders += (st.cand[U(s)] & set) ? 1 : 0;
          if (holders != k) return false;
          for (int s : slots) {
            std::uint64_t& d = st.cand[U(s)];
            if ((d & set) && (d & ~set)) {
              d &= set;
              progress = true;
            }
          }
          return progress;
        });
        if (progress) return found(len, k, true);
      }
    }
    return false;
  }

  template <typename F>
  static void ForEachSubset(int n, int k, F&& visit) {
    std::vector<int> pick(static_cast<std::size_t>(k));
    for (int i = 0; i < k; ++i) pick[U(i)] = i;
    for (;;) {
      if (visit(pick)) return;
      int i = k - 1;
      while (i >= 0 && pick[U(i)] == n - k + i) --i;
      if (i < 0) return;
      ++pick[U(i)];
      for (int j = i + 1; j < k; ++j) pick[U(j)] = pick[U(j - 1)] + 1;
    }
  }

  // T3: assume one number in one slot, follow singles and crossings, and strike the
  // number if that ends in a contradiction. Slots with the fewest numbers are tried first,
  // as a person would; every assumption followed to no contradiction is work too.
  bool Trial(State& st, GradeStep& step) const {
    std::vector<int> order;
    for (int s = 0; s < m_.slotCount; ++s)
      if (st.placed[U(s)] < 0) order.push_back(s);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
      return std::popcount(st.cand[U(a)]) < std::popcount(st.cand[U(b)]);
    });
    int tried = 0;
    for (int s : order)
      for (std::uint64_t opts = st.cand[U(s)]; opts; opts &= opts - 1) {
        const int n = Lowest(opts);
        ++tried;
        State trial = st;
        Place(trial, s, n, nullptr);
        int depth = 0;
        while (!trial.broken && trial.empty > 0 && (Singles(trial) || CrossFilter(trial) > 0)) ++depth;
        if (trial.broken) {
          step.slot = s;
          step.number = n;
          step.trial = {tried, depth, std::popcount(st.cand[U(s)])};
          st.cand[U(s)] &= ~Bit(n);
          if (st.cand[U(s)] == 0) st.broken = true;
          return true;
        }
      }
    return false;
  }

  const Model& m_;
  std::vector<bool> closed_;
};

}  // namespace

int TrialPoints(const TrialCost& cost) {
  return kTierWeight[3] + 2 * std::min(cost.depth, 8) + 2 * std::clamp(cost.candidates - 2, 0, 5) +
         std::min(cost.tried - 1, 12);
}

Grade GradePuzzle(const Model& model, std::vector<GradeStep>* path) { return Grader(model).Run(path); }

Grade GradePuzzle(const Puzzle& puzzle, std::vector<GradeStep>* path) { return GradePuzzle(Model::Build(puzzle), path); }

std::string TierName(int tier) {
  std::string name(1, 'T');  // not "T" + ...: g++ 12 warns falsely (-Wrestrict) on that
  name += std::to_string(tier);
  return name;
}

}  // namespace levelgen
