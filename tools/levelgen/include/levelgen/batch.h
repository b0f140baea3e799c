#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "levelgen/generator.h"

namespace levelgen {

// Levels [first, first + count) on `threads` threads, in index order: each level depends on the seed
// and its index alone, so the thread count changes nothing but the time.
std::vector<Generated> GenerateLevels(std::uint64_t seed, int first, int count, int threads,
                                      const std::function<void(int done, int total)>& progress = {});

}  // namespace levelgen
