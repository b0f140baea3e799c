#pragma once

#include <cstdint>
#include <functional>

#include "engine/Engine.h"

namespace digitfit::sdl {

// The engine's clock in a front end's loop. It follows a real clock, counted from the loop's start so
// that rounding never adds up, and every input event is handled at the moment it arrived: a loop that
// slept through a quiet spell reads the clock when it wakes, before it hands the engine anything, so a
// routine that the event starts is not already seconds old.
class LoopClock {
 public:
  // realMicros: a monotonic real clock in microseconds from any fixed origin.
  explicit LoopClock(std::function<int64_t()> realMicros);

  // Microseconds since the loop's start.
  int64_t Elapsed() const;
  // Brings the engine up to now: the routines due meanwhile run, in order.
  void CatchUp(engine::Engine& engine) const;
  // Brings the engine up to the moment an event arrived (microseconds since the start), never past
  // now and never back.
  void CatchUpTo(engine::Engine& engine, int64_t arrivedMicros) const;

 private:
  std::function<int64_t()> realMicros_;
  int64_t start_;
};

}  // namespace digitfit::sdl
