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

class Grader {
 public:
  explicit Grader(const Model& m) : m_(m) {}

  Grade Run() {
    State st;
    st.cand.resize(static_cast<std::size_t>(m_.slotCount));
    st.placed.assign(static_cast<std::size_t>(m_.slotCount), -1);
    st.empty = m_.slotCount;
    for (int s = 0; s < m_.slotCount; ++s) st.cand[U(s)] = m_.byLength[U(m_.slotLength[U(s)])];
    if (m_.givenSlot >= 0) Place(st, m_.givenSlot, m_.givenNumber);

    Grade g;
    while (st.empty > 0 && !st.broken) {
      int tier = -1;
      if (Singles(st)) {
        tier = 0;
      } else if (CrossFilter(st) > 0) {
        tier = 1;
      } else if (Subsets(st)) {
        tier = 2;
      } else if (Trial(st)) {
        tier = 3;
      } else {
        break;
      }
      ++g.steps[U(tier)];
      g.tier = std::max(g.tier, tier);
    }
    g.solved = st.empty == 0 && !st.broken;
    g.filled = m_.slotCount - st.empty;
    for (int t = 0; t < kTierCount; ++t) g.score += g.steps[U(t)] * kTierWeight[U(t)];
    return g;
  }

 private:
  static std::size_t U(int i) { return static_cast<std::size_t>(i); }

  // Writing a number shows its digits in the crossing slots and takes it off the panel.
  void Place(State& st, int s, int n) const {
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
  }

  // T0: one placement, from a slot with a single fitting number or a number with a
  // single slot left.
  bool Singles(State& st) const {
    for (int s = 0; s < m_.slotCount; ++s)
      if (st.placed[U(s)] < 0 && std::popcount(st.cand[U(s)]) == 1) {
        Place(st, s, Lowest(st.cand[U(s)]));
        return true;
      }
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
        if (st.placed[U(s)] < 0 && (st.cand[U(s)] & Bit(n))) {
          Place(st, s, n);
          return true;
        }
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
  bool Subsets(State& st) const {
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
        if (progress) return true;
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
        if (progress) return true;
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
  // as a person would.
  bool Trial(State& st) const {
    std::vector<int> order;
    for (int s = 0; s < m_.slotCount; ++s)
      if (st.placed[U(s)] < 0) order.push_back(s);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
      return std::popcount(st.cand[U(a)]) < std::popcount(st.cand[U(b)]);
    });
    for (int s : order)
      for (std::uint64_t opts = st.cand[U(s)]; opts; opts &= opts - 1) {
        const int n = Lowest(opts);
        State trial = st;
        Place(trial, s, n);
        while (!trial.broken && trial.empty > 0 && (Singles(trial) || CrossFilter(trial) > 0)) {
        }
        if (trial.broken) {
          st.cand[U(s)] &= ~Bit(n);
          if (st.cand[U(s)] == 0) st.broken = true;
          return true;
        }
      }
    return false;
  }

  const Model& m_;
};

}  // namespace

Grade GradePuzzle(const Model& model) { return Grader(model).Run(); }

Grade GradePuzzle(const Puzzle& puzzle) { return GradePuzzle(Model::Build(puzzle)); }

std::string TierName(int tier) {
  std::string name(1, 'T');  // not "T" + ...: g++ 12 warns falsely (-Wrestrict) on that
  name += std::to_string(tier);
  return name;
}

}  // namespace levelgen
