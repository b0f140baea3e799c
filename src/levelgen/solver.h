#pragma once

#include "levelgen/puzzle.h"

namespace levelgen {

// Exact count of assignments of numbers to slots (a bijection within each length, every
// crossing agreeing, the given number in its slot), stopping once `limit` are found.
int CountSolutions(const Puzzle& puzzle, int limit = 2);
int CountSolutions(const Model& model, int limit = 2);

}  // namespace levelgen
