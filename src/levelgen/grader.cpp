#include "levelgen/grader.h"

#include <algorithm>
#include <array>
#include <bit>
#include <vector>

namespace levelgen {

namespace {

std::size_t U(int i) { return static_cast<std::size_t>(i); }
std::uint64_t Bit(int n) { return std::uint64_t{1} << n; }
int Lowest(std::uint64_t set) { return std::countr_zero(set); }

using Candidates = std::array<std::uint64_t, kMaxNumbers>;

// The board as the player sees it: which numbers each empty slot could still take by the digits
// on the board, and what is placed.
struct State {
  Candidates cand{};
  std::array<int, kMaxNumbers> placed{};  // number in the slot, -1 while empty
  std::uint64_t used = 0;
  std::uint64_t open = 0;  // bit per empty slot
  int empty = 0;
  bool broken = false;
};

// Placements that one way of reasoning forces, and the first of them.
struct Forced {
  int slot = -1;
  int number = -1;
  int offers = 0;
  bool contradiction = false;
};

class Grader {
 public:
  Grader(const Model& m, int effortLimit) : m_(m), limit_(effortLimit), closed_(U(m.slotCount)) {
    // A cell lies in at most two slots, so a slot with a crossing at every cell is one
    // whose cells can all be written by other numbers.
    for (int s = 0; s < m_.slotCount; ++s) {
      closed_[U(s)] = static_cast<int>(m_.crossings[U(s)].size()) == m_.slotLength[U(s)];
      for (const auto& c : m_.crossings[U(s)]) crossers_[U(s)] |= Bit(c.other);
    }
  }

  Grade Run(std::vector<GradeStep>* path) {
    State st;
    st.placed.fill(-1);
    st.empty = m_.slotCount;
    st.open = m_.slotCount == 64 ? ~std::uint64_t{0} : Bit(m_.slotCount) - 1;
    for (int s = 0; s < m_.slotCount; ++s) st.cand[U(s)] = m_.byLength[U(m_.slotLength[U(s)])];
    // The given number is on the board before the first tap.
    if (m_.givenSlot >= 0) Place(st, m_.givenSlot, m_.givenNumber, nullptr);

    Grade g;
    while (st.empty > 0 && !st.broken) {
      GradeStep step;
      step.empty = st.empty;
      if (!NextMove(st, step)) break;
      Place(st, step.slot, step.number, &step.autoFilled);
      const int tier = TierOf(step.technique);
      if (g.firstTier < 0) g.firstTier = tier;
      Tally(g, step.technique);
      ++g.tierMoves[U(tier)];
      if (tier == 2 || tier == 3) g.easySlots |= Bit(step.slot);
      for (std::size_t k = 0; k < step.autoFilled.size(); ++k) {
        Tally(g, Technique::AutoFill);
        ++g.tierMoves[0];
      }
      g.effort += step.effort;
      if (g.effort > limit_) {
        g.overLimit = true;
        break;
      }
      g.longestChain = std::max(g.longestChain, step.links);
      g.lookAheadWork += step.links + 2 * step.pairs + 3 * step.triples;
      if (path) path->push_back(std::move(step));
    }
    g.solved = st.empty == 0 && !st.broken && !g.overLimit;
    g.filled = m_.slotCount - st.empty;
    return g;
  }

 private:
  static void Tally(Grade& g, Technique t) {
    ++g.techniqueMoves[U(static_cast<int>(t))];
    g.used |= Flag(t);
    if (g.hardest < 0 || HarderThan(t, static_cast<Technique>(g.hardest))) g.hardest = static_cast<int>(t);
  }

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
    st.open &= ~Bit(s);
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
    for (std::uint64_t o = st.open & m_.slotMaskOfLength[U(m_.slotLength[U(s)])]; o; o &= o - 1) {
      std::uint64_t& d = st.cand[U(Lowest(o))];
      d &= ~Bit(n);
      if (d == 0) st.broken = true;
    }
    // Crossings come in the order of this slot's cells, the order the game judges them in.
    for (const auto& c : m_.crossings[U(s)]) {
      if (st.broken) return;
      if (st.placed[U(c.other)] >= 0 || !Complete(st, c.other)) continue;
      // Every digit is written, so at most one unplaced number fits; none breaks the board.
      if (Count(st.cand[U(c.other)]) != 1) {
        st.broken = true;
        return;
      }
      const int filled = Lowest(st.cand[U(c.other)]);
      if (autoFilled) autoFilled->push_back({c.other, filled});
      Place(st, c.other, filled, autoFilled);
    }
  }

  // The easiest move the board offers, with its effort; false when reasoning runs out.
  bool NextMove(State& st, GradeStep& step) const {
    auto take = [&](Technique t, int slot, int number, int offers, int weight) {
      step.technique = t;
      step.slot = slot;
      step.number = number;
      step.offers = offers;
      step.effort = MoveEffort(weight, st.empty, offers);
      return true;
    };
    // T1: the panel shows one number left of a length that has one slot left.
    int offers = 0, slot = -1;
    for (int len = kMinSlot; len <= kMaxSlot; ++len) {
      const std::uint64_t left = st.open & m_.slotMaskOfLength[U(len)];
      if (left == 0 || (left & (left - 1)) != 0) continue;
      if (offers++ == 0) slot = Lowest(left);
    }
    if (offers > 0) {
      const std::uint64_t left = m_.byLength[U(m_.slotLength[U(slot)])] & ~st.used;
      if (!(st.cand[U(slot)] & left)) {
        st.broken = true;
        return false;
      }
      return take(Technique::LastSlot, slot, Lowest(left), offers, kWeight[0]);
    }
    // T2 and T3 on the digits the board shows.
    const Forced shown = FindForced(st, st.cand, st.open);
    if (shown.contradiction) {
      st.broken = true;
      return false;
    }
    if (shown.offers > 0) {
      const std::uint64_t d = st.cand[U(shown.slot)];
      const bool naked = (d & (d - 1)) == 0;
      const Technique t = naked ? Technique::CrossingDigits : Technique::OnlySlot;
      return take(t, shown.slot, shown.number, shown.offers, kWeight[U(static_cast<int>(t))]);
    }
    // T4: look ahead over the crossings, one link further each pass; when that says nothing
    // more, a pair, then a triple, and on again.
    Candidates c = st.cand;
    // Slots whose numbers changed since their crossings last looked at them: nothing has looked yet.
    std::uint64_t changed = st.open;
    for (;;) {
      std::uint64_t narrowed = 0;
      if ((narrowed = Pass(st, c, changed)) != 0) {
        ++step.links;
      } else if ((narrowed = Subset(st, c, 2)) != 0) {
        ++step.pairs;
      } else if ((narrowed = Subset(st, c, 3)) != 0) {
        ++step.triples;
      } else {
        return false;
      }
      changed = narrowed;
      // Nothing was forced before this round, so only what it narrowed can be now.
      const Forced f = FindForced(st, c, narrowed);
      if (f.contradiction) {
        st.broken = true;
        return false;
      }
      if (f.offers == 0) continue;
      const Technique t = step.triples > 0 ? Technique::Triple
                          : step.pairs > 0 ? Technique::Pair
                          : step.links > 1 ? Technique::Chain
                                           : Technique::LookAhead;
      const int weight = kWeight[U(static_cast<int>(t))] + kLinkWeight * std::max(0, step.links - 1) +
                         kPairWeight * step.pairs + kTripleWeight * step.triples;
      return take(t, f.slot, f.number, f.offers, weight);
    }
  }

  // Slots left with one number, and numbers left with one slot, among the slots of `scope` and the
  // numbers of their lengths; the first in canonical order.
  Forced FindForced(const State& st, const Candidates& c, std::uint64_t scope) const {
    Forced f;
    std::uint64_t slots = 0;  // each slot counts once, however it is forced
    for (std::uint64_t o = scope; o; o &= o - 1) {
      const int s = Lowest(o);
      const std::uint64_t d = c[U(s)];
      if (d == 0) {
        f.contradiction = true;
        return f;
      }
      if (d & (d - 1)) continue;
      if (f.slot < 0) {
        f.slot = s;
        f.number = Lowest(d);
      }
      slots |= Bit(s);
    }
    for (int len = kMinSlot; len <= kMaxSlot; ++len) {
      const std::uint64_t ofLength = st.open & m_.slotMaskOfLength[U(len)];
      if (!(ofLength & scope)) continue;
      std::uint64_t once = 0, twice = 0;
      for (std::uint64_t o = ofLength; o; o &= o - 1) {
        const std::uint64_t d = c[U(Lowest(o))];
        twice |= once & d;
        once |= d;
      }
      const std::uint64_t free = m_.byLength[U(len)] & ~st.used;
      if (free & ~once) {
        f.contradiction = true;
        return f;
      }
      for (std::uint64_t single = free & ~twice; single; single &= single - 1) {
        const int n = Lowest(single);
        for (std::uint64_t o = ofLength; o; o &= o - 1)
          if (c[U(Lowest(o))] & Bit(n)) {
            const int s = Lowest(o);
            if (f.slot < 0) {
              f.slot = s;
              f.number = n;
            }
            slots |= Bit(s);
            break;
          }
      }
    }
    f.offers = Count(slots);
    return f;
  }

  // One link further: every empty slot keeps the numbers whose digits its empty crossing slots
  // could still show, all slots judged on what they could take before this pass. A slot already
  // holds to what its other crossings allowed when they last changed, so only the crossings
  // `changed` since (all empty slots at first) are looked at again. Returns the slots that lost
  // numbers.
  std::uint64_t Pass(const State& st, Candidates& c, std::uint64_t changed) const {
    changed &= st.open;
    std::uint64_t look = 0;
    for (std::uint64_t o = changed; o; o &= o - 1) look |= crossers_[U(Lowest(o))];
    look &= st.open;
    Candidates next;
    std::uint64_t narrowed = 0;
    for (std::uint64_t o = look; o; o &= o - 1) {
      const int s = Lowest(o);
      std::uint64_t d = c[U(s)];
      for (const auto& x : m_.crossings[U(s)])
        if (changed & Bit(x.other)) d &= Filter(s, x, c[U(x.other)]);
      if (d != c[U(s)]) narrowed |= Bit(s);
      next[U(s)] = d;
    }
    for (std::uint64_t o = narrowed; o; o &= o - 1) c[U(Lowest(o))] = next[U(Lowest(o))];
    return narrowed;
  }

  // The numbers of s that agree with what crossing x could show, x could take `set`. Between moves
  // most slots keep what they could take, so the answer is kept for the set it was made for.
  std::uint64_t Filter(int s, const Model::Crossing& x, std::uint64_t set) const {
    Memo& memo = memo_[U(s)][U(x.pos)];
    if (memo.grade != grade_ || memo.set != set) {
      memo.grade = grade_;
      memo.set = set;
      memo.numbers = m_.WithDigits(m_.DigitsAt(set, x.otherPos), x.pos);
    }
    return memo.numbers;
  }

  // One subset of size k within a length, naked (k slots share k numbers: no other slot takes
  // them) or hidden (k numbers fit only k slots: those slots take nothing else). Returns the slots
  // that lost numbers: none when no subset of that size narrows anything.
  std::uint64_t Subset(const State& st, Candidates& c, int k) const {
    for (int len = kMinSlot; len <= kMaxSlot; ++len) {
      std::vector<int> slots;
      for (int s : m_.slotsOfLength[U(len)])
        if (st.placed[U(s)] < 0) slots.push_back(s);
      const int count = static_cast<int>(slots.size());
      if (count <= k) continue;
      std::vector<int> nums;
      for (std::uint64_t f = m_.byLength[U(len)] & ~st.used; f; f &= f - 1) nums.push_back(Lowest(f));
      std::uint64_t narrowed = 0;
      ForEachSubset(count, k, [&](const std::vector<int>& pick) {
        std::uint64_t inside = 0, uni = 0;
        for (int i : pick) {
          inside |= Bit(i);
          uni |= c[U(slots[U(i)])];
        }
        if (Count(uni) != k) return false;
        for (int i = 0; i < count; ++i) {
          std::uint64_t& d = c[U(slots[U(i)])];
          if (!(inside & Bit(i)) && (d & uni)) {
            d &= ~uni;
            narrowed |= Bit(slots[U(i)]);
          }
        }
        return narrowed != 0;
      });
      if (narrowed) return narrowed;
      ForEachSubset(static_cast<int>(nums.size()), k, [&](const std::vector<int>& pick) {
        std::uint64_t set = 0;
        for (int i : pick) set |= Bit(nums[U(i)]);
        int holders = 0;
        for (int s : slots) holders += (c[U(s)] & set) ? 1 : 0;
        if (holders != k) return false;
        for (int s : slots) {
          std::uint64_t& d = c[U(s)];
          if ((d & set) && (d & ~set)) {
            d &= set;
            narrowed |= Bit(s);
          }
        }
        return narrowed != 0;
      });
      if (narrowed) return narrowed;
    }
    return 0;
  }

  template <typename F>
  static void ForEachSubset(int n, int k, F&& visit) {
    if (n < k) return;
    std::vector<int> pick(U(k));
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

  const Model& m_;
  int limit_;
  std::vector<bool> closed_;
  std::array<std::uint64_t, kMaxNumbers> crossers_{};  // per slot, a bit per slot crossing it
  // Kept for the thread, not for the grade: the generator grades tens of thousands of boards, and
  // clearing the memo for each would cost more than the memo saves. A memo is good for its grade.
  struct Memo {
    std::uint64_t grade = 0;
    std::uint64_t set = 0;
    std::uint64_t numbers = 0;
  };
  static thread_local std::array<std::array<Memo, kMaxSlot>, kMaxNumbers> memo_;
  static thread_local std::uint64_t grades_;
  std::uint64_t grade_ = ++grades_;
};

thread_local std::array<std::array<Grader::Memo, kMaxSlot>, kMaxNumbers> Grader::memo_{};
thread_local std::uint64_t Grader::grades_ = 0;

}  // namespace

bool HarderThan(Technique a, Technique b) {
  return TierOf(a) != TierOf(b) ? TierOf(a) > TierOf(b) : static_cast<int>(a) > static_cast<int>(b);
}

int TierOf(Technique t) {
  switch (t) {
    case Technique::AutoFill: return 0;
    case Technique::LastSlot: return 1;
    case Technique::CrossingDigits: return 2;
    case Technique::OnlySlot: return 3;
    default: return 4;
  }
}

std::string TechniqueName(Technique t) {
  switch (t) {
    case Technique::LastSlot: return "one slot of a length left";
    case Technique::CrossingDigits: return "the crossing digits leave one number";
    case Technique::AutoFill: return "the game fills a slot itself";
    case Technique::OnlySlot: return "a number that fits only one slot";
    case Technique::LookAhead: return "look-ahead over a crossing";
    case Technique::Chain: return "look-ahead over a chain of crossings";
    case Technique::Pair: return "a pair within one length";
    case Technique::Triple: return "a triple within one length";
  }
  return "?";
}

std::string TierName(int tier) {
  std::string name(1, 'T');  // not "T" + ...: g++ 12 warns falsely (-Wrestrict) on that
  name += std::to_string(tier);
  return name;
}

int MoveEffort(int weight, int emptySlots, int offers) {
  return weight * (2 + std::min(4, emptySlots / (3 * std::max(1, offers))));
}

Grade GradePuzzle(const Model& model, std::vector<GradeStep>* path, int effortLimit) {
  return Grader(model, effortLimit).Run(path);
}

Grade GradePuzzle(const Puzzle& puzzle, std::vector<GradeStep>* path) { return GradePuzzle(Model::Build(puzzle), path); }

}  // namespace levelgen
