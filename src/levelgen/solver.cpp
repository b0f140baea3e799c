/*
 * Counts solutions by backtracking over candidate sets, one 64-bit mask of numbers per slot. Run
 * fills the masks from the slot lengths and the given number; Search narrows them with Propagate,
 * then tries each number left in the slot with the fewest. The whole recursion shares found_ and
 * stops when it reaches limit_, so a result equal to the limit means at least that many.
 */
#include "levelgen/solver.h"

#include <bit>
#include <cstdint>
#include <vector>

namespace levelgen {

namespace {

using Domains = std::vector<std::uint64_t>;

class Counter {
 public:
  Counter(const Model& m, int limit) : m_(m), limit_(limit) {}

  int Run() {
    Domains dom(static_cast<std::size_t>(m_.slotCount));
    for (int s = 0; s < m_.slotCount; ++s)
      dom[static_cast<std::size_t>(s)] = m_.byLength[static_cast<std::size_t>(m_.slotLength[static_cast<std::size_t>(s)])];
    if (m_.givenSlot >= 0) dom[static_cast<std::size_t>(m_.givenSlot)] = std::uint64_t{1} << m_.givenNumber;
    Search(dom);
    return found_;
  }

 private:
  // Singletons, numbers with one slot left, and arc consistency over crossings, to a
  // fixed point. False when some slot or number runs out of places.
  bool Propagate(Domains& dom) const {
    for (bool changed = true; changed;) {
      changed = false;
      for (int len = kMinSlot; len <= kMaxSlot; ++len) {
        const auto& group = m_.slotsOfLength[static_cast<std::size_t>(len)];
        const std::uint64_t all = m_.byLength[static_cast<std::size_t>(len)];
        // A length with numbers but no slots is not skipped: it fails the check below, as its
        // numbers have nowhere to go.
        if (group.empty() && all == 0) continue;
        std::uint64_t fixed = 0;
        for (int s : group) {
          const std::uint64_t d = dom[static_cast<std::size_t>(s)];
          if (Count(d) != 1) continue;
          if (fixed & d) return false;  // two slots claim one number
          fixed |= d;
        }
        // once collects numbers that some slot can take, twice those that two or more can. Masks
        // 011, 110 and 110 give once 111 and twice 110, so number 0 has one slot left and the
        // first slot must take it.
        std::uint64_t once = 0, twice = 0;
        for (int s : group) {
          std::uint64_t& d = dom[static_cast<std::size_t>(s)];
          if (Count(d) != 1 && (d & fixed)) {
            d &= ~fixed;
            if (d == 0) return false;
            changed = true;
          }
          twice |= once & d;
          once |= d;
        }
        if ((all & ~once) != 0) return false;  // a number fits no slot
        std::uint64_t single = once & ~twice & ~fixed;
        while (single) {
          const std::uint64_t bit = single & (~single + 1);
          single &= single - 1;
          // If two numbers share the same last slot, the first takes it and the second is then in
          // no mask, which fails the next pass.
          for (int s : group) {
            std::uint64_t& d = dom[static_cast<std::size_t>(s)];
            if (d & bit) {
              d = bit;
              changed = true;
              break;
            }
          }
        }
      }
      for (int s = 0; s < m_.slotCount; ++s) {
        std::uint64_t& d = dom[static_cast<std::size_t>(s)];
        for (const auto& c : m_.crossings[static_cast<std::size_t>(s)]) {
          // A number stays only if its digit at the shared cell is one that some candidate of the
          // crossing slot has there.
          const unsigned digits = m_.DigitsAt(dom[static_cast<std::size_t>(c.other)], c.otherPos);
          const std::uint64_t nd = d & m_.WithDigits(digits, c.pos);
          if (nd == d) continue;
          if (nd == 0) return false;
          d = nd;
          changed = true;
        }
      }
    }
    return true;
  }

  void Search(Domains& dom) {
    if (found_ >= limit_ || !Propagate(dom)) return;
    int best = -1, bestCount = 65;
    for (int s = 0; s < m_.slotCount; ++s) {
      const int n = Count(dom[static_cast<std::size_t>(s)]);
      if (n > 1 && n < bestCount) {
        best = s;
        bestCount = n;
      }
    }
    if (best < 0) {
      ++found_;
      return;
    }
    std::uint64_t options = dom[static_cast<std::size_t>(best)];
    while (options && found_ < limit_) {
      // Takes the lowest set bit: 1100 gives 0100 and leaves 1000. Branches differ in this slot's
      // number, so no solution is counted twice.
      const std::uint64_t bit = options & (~options + 1);
      options &= options - 1;
      // Propagate narrows the masks in place, so each branch needs its own copy.
      Domains next = dom;
      next[static_cast<std::size_t>(best)] = bit;
      Search(next);
    }
  }

  const Model& m_;
  int limit_;
  int found_ = 0;
};

}  // namespace

int CountSolutions(const Model& model, int limit) { return Counter(model, limit).Run(); }

// Counter keeps a reference to the model; the temporary lives until this call returns.
int CountSolutions(const Puzzle& puzzle, int limit) { return CountSolutions(Model::Build(puzzle), limit); }

}  // namespace levelgen
