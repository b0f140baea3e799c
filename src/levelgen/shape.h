#pragma once

#include "levelgen/curve.h"
#include "levelgen/grid.h"
#include "levelgen/prng.h"

namespace levelgen {

// Grows a grid slot by slot, each new slot crossing a cell that so far lies in one slot only, and
// keeps only steps after which every run is still a legal slot.
Mask GrowShape(Pcg32& rng, const Target& t, int numbers);

// Moves the shape to the middle of the smallest grid that holds it and meets the minimum size.
Mask Centre(const Mask& in);

}  // namespace levelgen
