#pragma once

#include <cstdint>
#include <optional>

#include "engine/Engine.h"
#include "backends/sdl/LoopClock.h"

namespace digitfit::sdl {

// One turn of an event-driven front end's loop, whatever waits between turns (SDL_WaitEventTimeout
// on the desktop, a paused browser loop and a timer in the page): catch the engine's clock up,
// draw only when something visible changed, then sleep until the next input or the next routine.
class FrameStep {
 public:
  // eventTicksNow: the count that events' timestamps use (SDL's milliseconds), read at the loop's
  // start together with the clock.
  FrameStep(engine::Engine& engine, LoopClock clock, int64_t eventTicksNow)
      : engine_(engine), clock_(std::move(clock)), ticksStart_(eventTicksNow) {}

  // Brings the engine up to now: the routines due meanwhile run, in order.
  void CatchUp() { clock_.CatchUp(engine_); }
  // Brings the engine up to the moment an event with that timestamp arrived, before it is handled.
  void Arrived(int64_t eventTicks) { clock_.CatchUpTo(engine_, (eventTicks - ticksStart_) * 1000); }

  // Whether the picture is out of date: a visible change since the last draw, or an invalidation.
  bool NeedsDraw() const { return redraw_ || engine_.changes() != drawnChanges_; }
  // The picture must be drawn again though the engine did not change (the window resized or showed).
  void Invalidate() { redraw_ = true; }
  // The picture now shows the engine as it is.
  void Drawn() {
    drawnChanges_ = engine_.changes();
    redraw_ = false;
  }

  // How long the loop may sleep before the next routine is due, in whole milliseconds rounded up
  // (at most an hour); -1 when no routine waits, so only input wakes it.
  int SleepMillis() const;
  // The engine's time of the next routine's deadline, in microseconds: unlike SleepMillis, it stays
  // put while time passes, so a loop can tell whether input moved it. Nothing when no routine waits.
  std::optional<int64_t> NextDeadline() const;

 private:
  engine::Engine& engine_;
  LoopClock clock_;
  int64_t ticksStart_;
  bool redraw_ = true;
  uint64_t drawnChanges_ = 0;
};

}  // namespace digitfit::sdl
