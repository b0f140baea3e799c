/*
 * Compiles a puzzle into the index tables that the solver reads. Build sorts the slots, hands the
 * panel to SetNumbers, links crossing slots through their shared cells and places the given number
 * last. An index into the sorted slots or numbers is also a bit position in a 64-bit mask, so both
 * lists stop at 64. SetNumbers can run again alone to change the panel, but givenNumber then
 * points into the old one until SetGiven is called.
 */
#include "levelgen/puzzle.h"

#include <algorithm>
#include <array>
#include <map>
#include <tuple>
#include <stdexcept>

namespace levelgen {

Puzzle PuzzleOf(const Level& level) {
  Puzzle p;
  p.slots = level.slots;
  p.numbers = level.digits;
  p.givenSlot = level.given;
  // digits[i] solves slots[i], so one index names both the given slot and its number, and -1
  // carries over as nothing given.
  p.givenNumber = level.given;
  return p;
}

void Model::SetNumbers(const std::vector<std::string>& digits) {
  // Sorted, so that the grader's choices (which move comes first) depend on the level and not on
  // the order of its lines. The generator swaps in thousands of panels a second, so the sort runs
  // on keys that order as the strings do: a digit to four bits, from the top, 0 past the end.
  numberCount = static_cast<int>(digits.size());
  if (numberCount > kMaxNumbers) throw std::invalid_argument("more than 64 numbers");
  std::array<std::pair<std::uint64_t, int>, kMaxNumbers> keys{};
  for (int n = 0; n < numberCount; ++n) {
    const std::string& s = digits[static_cast<std::size_t>(n)];
    if (s.size() < static_cast<std::size_t>(kMinSlot) || s.size() > static_cast<std::size_t>(kMaxSlot))
      throw std::invalid_argument("number " + s + " is not 3 to 7 digits");
    std::uint64_t key = 0;
    for (std::size_t p = 0; p < s.size(); ++p) {
      if (s[p] < '0' || s[p] > '9') throw std::invalid_argument("number " + s + " has a non-digit");
      // The first digit takes bits 60 to 63, each later one the four bits below. Adding 1 keeps a
      // digit 0 apart from the end of the string: "120" gives 2, 3, 1 and "1200" gives 2, 3, 1, 1,
      // so the shorter sorts first, as strings do.
      key |= static_cast<std::uint64_t>(s[p] - '0' + 1) << (60 - 4 * p);
    }
    keys[static_cast<std::size_t>(n)] = {key, n};
  }
  // Equal keys are equal numbers, so their order changes nothing.
  std::sort(keys.begin(), keys.begin() + numberCount,
            [](const auto& a, const auto& b) { return a.first < b.first; });
  numbers.resize(digits.size());
  // The masks are filled with |=, so the bits of an earlier panel must go first. digitOf is
  // overwritten in place, and its entries past a number's end mean nothing.
  byDigit = {};
  byLength = {};
  for (int n = 0; n < numberCount; ++n) {
    const std::string& s = digits[static_cast<std::size_t>(keys[static_cast<std::size_t>(n)].second)];
    numbers[static_cast<std::size_t>(n)] = s;
    for (std::size_t p = 0; p < s.size(); ++p) {
      byDigit[p][static_cast<std::size_t>(s[p] - '0')] |= std::uint64_t{1} << n;
      digitOf[static_cast<std::size_t>(n)][p] = static_cast<std::uint8_t>(s[p] - '0');
    }
    byLength[s.size()] |= std::uint64_t{1} << n;
  }
}

int Model::NumberIndex(const std::string& number) const {
  const auto it = std::lower_bound(numbers.begin(), numbers.end(), number);
  return it != numbers.end() && *it == number ? static_cast<int>(it - numbers.begin()) : -1;
}

int Model::SlotIndex(const Slot& slot) const {
  const auto it = std::lower_bound(slots.begin(), slots.end(), slot, SlotBefore);
  return it != slots.end() && *it == slot ? static_cast<int>(it - slots.begin()) : -1;
}

bool Model::SlotBefore(const Slot& a, const Slot& b) {
  // False sorts before true, which puts across first. Every field of Slot takes part, so slots
  // that tie are equal and SlotIndex can trust its binary search.
  return std::make_tuple(a.dir == Dir::Down, a.row, a.col, a.length) < std::make_tuple(b.dir == Dir::Down, b.row, b.col, b.length);
}

Model Model::Build(const Puzzle& puzzle) {
  Model m;
  m.slots = puzzle.slots;
  std::sort(m.slots.begin(), m.slots.end(), SlotBefore);
  m.slotCount = static_cast<int>(m.slots.size());
  if (m.slotCount > kMaxNumbers) throw std::invalid_argument("more than 64 slots");
  m.SetNumbers(puzzle.numbers);
  std::map<std::pair<int, int>, std::vector<std::pair<int, int>>> at;
  for (int s = 0; s < m.slotCount; ++s) {
    const Slot& slot = m.slots[static_cast<std::size_t>(s)];
    if (slot.length < kMinSlot || slot.length > kMaxSlot) throw std::invalid_argument("slot is not 3 to 7 cells");
    m.slotLength.push_back(slot.length);
    m.slotsOfLength[static_cast<std::size_t>(slot.length)].push_back(s);
    m.slotMaskOfLength[static_cast<std::size_t>(slot.length)] |= std::uint64_t{1} << s;
    for (int i = 0; i < slot.length; ++i) {
      const Cell c = slot.At(i);
      at[{c.row, c.col}].push_back({s, i});
    }
  }
  m.crossings.resize(static_cast<std::size_t>(m.slotCount));
  // Each pair of slots on a cell is met in both orders, so both sides get an entry: if cell 2 of
  // slot 0 is cell 0 of slot 5, slot 0 gets {5, 2, 0} and slot 5 gets {0, 0, 2}.
  for (const auto& [cell, users] : at)
    for (const auto& [s, i] : users)
      for (const auto& [t, j] : users)
        if (s != t) m.crossings[static_cast<std::size_t>(s)].push_back({t, i, j});
  if (puzzle.givenSlot >= 0) {
    if (puzzle.givenSlot >= m.slotCount || puzzle.givenNumber < 0 ||
        puzzle.givenNumber >= static_cast<int>(puzzle.numbers.size()))
      throw std::invalid_argument("the given number or slot does not exist");
    // The puzzle's indices count in its own order, which sorting has changed, so the given is
    // looked up again by value.
    m.SetGiven(puzzle.slots[static_cast<std::size_t>(puzzle.givenSlot)],
               puzzle.numbers[static_cast<std::size_t>(puzzle.givenNumber)]);
  }
  return m;
}

void Model::SetGiven(const Slot& slot, const std::string& number) {
  givenSlot = SlotIndex(slot);
  givenNumber = NumberIndex(number);
  if (givenSlot < 0 || givenNumber < 0 ||
      number.size() != static_cast<std::size_t>(slotLength[static_cast<std::size_t>(givenSlot)]))
    throw std::invalid_argument("the given number does not fit its slot");
}

}  // namespace levelgen
