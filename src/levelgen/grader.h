#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "levelgen/puzzle.h"

namespace levelgen {

// How a person gets through a level: at every move, the easiest tier that offers a placement.
//   T0  the game fills a slot itself: a placement wrote its every cell (AutoFill)
//   T1  one slot of a length is left, and one number of it (LastSlot)
//   T2  the crossing digits already on the board leave one number for a slot (CrossingDigits)
//   T3  a number fits only one slot of its length (OnlySlot)
//   T4  look-ahead: the numbers an empty crossing slot could still take limit this slot, over one
//       crossing (LookAhead) or a chain of them (Chain); and, once the crossings say nothing more,
//       pairs and triples within one length: k slots that share k numbers, or k numbers that fit
//       only k slots (Pair, Triple)
// Trying a number to watch it fail is guessing: a level that needs it is not solved.
// Nothing is written down between moves (the game has no pencil marks): every move is found from
// what the board shows.
enum class Technique { LastSlot, CrossingDigits, AutoFill, OnlySlot, LookAhead, Chain, Pair, Triple };
inline constexpr int kTechniqueCount = 8;
inline constexpr int kTierCount = 5;

int TierOf(Technique t);
// By tier, and within one tier in the order the levels bring them in.
bool HarderThan(Technique a, Technique b);
std::string TechniqueName(Technique t);
std::string TierName(int tier);
inline constexpr unsigned Flag(Technique t) { return 1u << static_cast<unsigned>(t); }

// The effort of one move: its weight, times how hard it is to find. A move that many places offer is
// seen at once; one that a single slot among many offers is searched for.
inline constexpr std::array<int, kTechniqueCount> kWeight{1, 2, 0, 3, 8, 8, 8, 8};
inline constexpr int kLinkWeight = 4;     // each crossing of a chain past the first
inline constexpr int kPairWeight = 12;
inline constexpr int kTripleWeight = 20;
int MoveEffort(int weight, int emptySlots, int offers);

struct SlotNumber {
  int slot = -1;
  int number = -1;
};

// One move of the grader's way through a level, in model indices (Model's canonical order).
struct GradeStep {
  Technique technique = Technique::LastSlot;
  int effort = 0;
  int slot = -1;
  int number = -1;
  std::vector<SlotNumber> autoFilled;  // crossing slots the placement completed, in the order the game fills them
  int empty = 0;    // empty slots before the move
  int offers = 0;   // placements the same reasoning offered at that point
  int links = 0;    // T4: crossings of the longest chain followed
  int pairs = 0;    // T4: pairs used
  int triples = 0;  // T4: triples used
};

struct Grade {
  bool solved = false;  // the whole solution, by reasoning alone
  bool overLimit = false;  // stopped once the effort passed the limit it was given
  int effort = 0;
  std::array<int, kTierCount> tierMoves{};  // placements per tier (T0: slots the game filled)
  std::array<int, kTechniqueCount> techniqueMoves{};
  int hardest = -1;       // the hardest technique needed (HarderThan), -1 when none
  int longestChain = 0;   // most crossings one look-ahead followed
  int lookAheadWork = 0;  // crossings followed and subsets used, over all T4 moves
  int firstTier = -1;     // tier of the first move
  int filled = 0;         // slots filled when reasoning ran out (all of them when solved)
  unsigned used = 0;      // Flag(technique) of every technique needed
  std::uint64_t easySlots = 0;  // bit per slot filled by a move of tier T2 or T3

  int tier() const {
    for (int t = kTierCount - 1; t >= 0; --t)
      if (tierMoves[static_cast<std::size_t>(t)] > 0) return t;
    return 0;
  }
};

// With `path`, every move is also written there in order. Grading stops, unsolved, once the effort
// passes effortLimit.
Grade GradePuzzle(const Puzzle& puzzle, std::vector<GradeStep>* path = nullptr);
Grade GradePuzzle(const Model& model, std::vector<GradeStep>* path = nullptr,
                  int effortLimit = std::numeric_limits<int>::max());

}  // namespace levelgen
