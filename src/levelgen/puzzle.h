#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "levelgen/level.h"

namespace levelgen {

// What the player faces: the slots, the panel of numbers (any order) and which number
// sits in which slot from the start.
struct Puzzle {
  std::vector<Slot> slots;
  std::vector<std::string> numbers;
  int givenSlot = -1;    // -1: nothing given
  int givenNumber = -1;
};

Puzzle PuzzleOf(const Level& level);

inline constexpr int kMaxNumbers = 64;  // candidate sets are 64-bit masks

// Bits set in a mask. std::popcount is a library call on x86-64 builds without -mpopcnt, and this
// is among the grader's innermost operations.
inline int Count(std::uint64_t x) {
  x = x - ((x >> 1) & 0x5555555555555555ULL);
  x = (x & 0x3333333333333333ULL) + ((x >> 2) & 0x3333333333333333ULL);
  x = (x + (x >> 4)) & 0x0f0f0f0f0f0f0f0fULL;
  return static_cast<int>((x * 0x0101010101010101ULL) >> 56);
}

// The puzzle compiled for the solver and grader, slots and numbers in a canonical order
// (slots across before down, by position; numbers sorted). Throws std::invalid_argument on a
// puzzle that cannot be compiled (too many numbers, non-digit characters, bad given).
struct Model {
  struct Crossing {
    int other;     // the crossing slot
    int pos;       // index of the shared cell in this slot
    int otherPos;  // index of the shared cell in the other slot
  };

  int slotCount = 0;
  int numberCount = 0;
  std::vector<Slot> slots;
  std::vector<int> slotLength;
  std::vector<std::vector<Crossing>> crossings;
  std::vector<std::string> numbers;
  std::array<std::array<std::uint64_t, 10>, kMaxSlot> byDigit{};  // [pos][digit] -> numbers
  std::array<std::array<std::uint8_t, kMaxSlot>, kMaxNumbers> digitOf{};  // [number][pos] -> digit
  std::array<std::uint64_t, kMaxSlot + 1> byLength{};
  std::array<std::vector<int>, kMaxSlot + 1> slotsOfLength;
  std::array<std::uint64_t, kMaxSlot + 1> slotMaskOfLength{};  // bit per slot
  int givenSlot = -1;
  int givenNumber = -1;

  static Model Build(const Puzzle& puzzle);
  // Swaps in a new panel for the same slots, keeping the crossings: the generator
  // re-grades thousands of fillings of one grid. Call SetGiven after it.
  void SetNumbers(const std::vector<std::string>& digits);
  void SetGiven(const Slot& slot, const std::string& number);
  int NumberIndex(const std::string& number) const;  // -1 when absent
  int SlotIndex(const Slot& slot) const;             // -1 when absent
  static bool SlotBefore(const Slot& a, const Slot& b);

  int DigitOf(int number, int pos) const {
    return digitOf[static_cast<std::size_t>(number)][static_cast<std::size_t>(pos)];
  }
  // Digits that some number of `set` has at `pos`, as a 10-bit mask.
  unsigned DigitsAt(std::uint64_t set, int pos) const {
    unsigned out = 0;
    for (; set; set &= set - 1) out |= 1u << DigitOf(std::countr_zero(set), pos);
    return out;
  }
  // Numbers with one of `digits` at `pos`.
  std::uint64_t WithDigits(unsigned digits, int pos) const {
    std::uint64_t out = 0;
    for (; digits; digits &= digits - 1)
      out |= byDigit[static_cast<std::size_t>(pos)][static_cast<std::size_t>(std::countr_zero(digits))];
    return out;
  }
};

}  // namespace levelgen
