#include "backends/sdl/LoopClock.h"

#include <algorithm>

namespace digitfit::sdl {

LoopClock::LoopClock(std::function<int64_t()> realMicros)
    : realMicros_(std::move(realMicros)), start_(realMicros_()) {}

int64_t LoopClock::Elapsed() const { return realMicros_() - start_; }

void LoopClock::CatchUp(engine::Engine& engine) const { CatchUpTo(engine, Elapsed()); }

void LoopClock::CatchUpTo(engine::Engine& engine, int64_t arrivedMicros) const {
  const int64_t target = std::min(arrivedMicros, Elapsed());
  if (target > engine.nowMicros()) engine.AdvanceMicros(target - engine.nowMicros());
}

}  // namespace digitfit::sdl
