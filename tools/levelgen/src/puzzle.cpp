/*
 * Turns a level into a puzzle, and a puzzle into a model with lookup tables for its numbers, slots
 * and crossings. Sets of numbers are 64-bit masks, which caps how many numbers there can be. Input
 * outside the limits throws std::invalid_argument.
 */
#include "levelgen/puzzle.h"

#include <map>
#include <stdexcept>

namespace levelgen {

// In a level, number i is the solution of slot i, so one index serves as both given slot and given
// number.
Puzzle PuzzleOf(const Level& level) {
  Puzzle p;
  p.slots = level.slots;
  p.numbers = level.digits;
  p.givenSlot = level.given;
  p.givenNumber = level.given;
  return p;
}

void Model::SetNumbers(const std::vector<std::string>& digits) {
  numbers = digits;
  numberCount = static_cast<int>(numbers.size());
  // Must come before the shifts below: number n is bit n, and shifting a 64-bit value by 64 or
  // more is undefined.
  if (numberCount > kMaxNumbers) throw std::invalid_argument("more than 64 numbers");
  byDigit = {};
  byLength = {};
  for (int n = 0; n < numberCount; ++n) {
    const std::string& s = numbers[static_cast<std::size_t>(n)];
    if (s.size() < static_cast<std::size_t>(kMinSlot) || s.size() > static_cast<std::size_t>(kMaxSlot))
      throw std::invalid_argument("number " + s + " is not 3 to 7 digits");
    for (std::size_t p = 0; p < s.size(); ++p) {
      if (s[p] < '0' || s[p] > '9') throw std::invalid_argument("number " + s + " has a non-digit");
      // If number 3 is 407, bit 3 is set in byDigit[0][4], byDigit[1][0] and byDigit[2][7], and
      // then in byLength[3].
      byDigit[p][static_cast<std::size_t>(s[p] - '0')] |= std::uint64_t{1} << n;
    }
    byLength[s.size()] |= std::uint64_t{1} << n;
  }
}

Model Model::Build(const Puzzle& puzzle) {
  Model m;
  m.slotCount = static_cast<int>(puzzle.slots.size());
  m.SetNumbers(puzzle.numbers);
  std::map<std::pair<int, int>, std::vector<std::pair<int, int>>> at;
  for (int s = 0; s < m.slotCount; ++s) {
    const Slot& slot = puzzle.slots[static_cast<std::size_t>(s)];
    if (slot.length < kMinSlot || slot.length > kMaxSlot) throw std::invalid_argument("slot is not 3 to 7 cells");
    m.slotLength.push_back(slot.length);
    m.slotsOfLength[static_cast<std::size_t>(slot.length)].push_back(s);
    for (int i = 0; i < slot.length; ++i) {
      const Cell c = slot.At(i);
      at[{c.row, c.col}].push_back({s, i});
    }
  }
  m.crossings.resize(static_cast<std::size_t>(m.slotCount));
  // Both orders of a pair are visited, so a crossing is stored on both sides: a cell at position 2
  // of slot 0 and position 0 of slot 5 adds {5, 2, 0} to slot 0 and {0, 0, 2} to slot 5.
  for (const auto& [cell, users] : at)
    for (const auto& [s, i] : users)
      for (const auto& [t, j] : users)
        if (s != t) m.crossings[static_cast<std::size_t>(s)].push_back({t, i, j});
  if (puzzle.givenSlot >= 0) {
    if (puzzle.givenSlot >= m.slotCount || puzzle.givenNumber < 0 || puzzle.givenNumber >= m.numberCount ||
        m.numbers[static_cast<std::size_t>(puzzle.givenNumber)].size() !=
            static_cast<std::size_t>(m.slotLength[static_cast<std::size_t>(puzzle.givenSlot)]))
      throw std::invalid_argument("the given number does not fit its slot");
    m.givenSlot = puzzle.givenSlot;
    m.givenNumber = puzzle.givenNumber;
  }
  return m;
}

}  // namespace levelgen
