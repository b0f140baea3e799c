// The virtual clock and the timed routines on it: by deadline, then by start; a routine started
// during an advance waits for the next one; the routines of objects that went never run.

#include "engine/Engine.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// A span in seconds on the clock, from none to the clock's end: a huge or odd span cannot wrap it.
int64_t ClockMicros(double seconds) {
  if (!(seconds > 0.0)) return 0;
  return seconds >= static_cast<double>(Engine::kClockEndMicros) / 1e6 ? Engine::kClockEndMicros
                                                                         : std::llround(seconds * 1e6);
}

}  // namespace

void Engine::StartRoutine(Component* owner, double seconds, std::function<void()> body) {
  int64_t wait = ClockMicros(seconds);
  routines_.push_back({now_ + wait, nextSeq_++, owner->object()->life_, owner, std::move(body)});
}

void Engine::Animate(Component* owner, double seconds, std::function<void(float t)> step) {
  const int64_t start = now_;
  const int64_t span = std::max<int64_t>(1, ClockMicros(seconds));
  step(0.0f);
  // Each frame is a routine of its own: the animation goes with its owner, and a clock that stands
  // still (nothing moves) wakes nobody.
  auto frame = std::make_shared<std::function<void()>>();
  *frame = [this, owner, start, span, step = std::move(step), weak = std::weak_ptr<std::function<void()>>(frame)] {
    const float t = static_cast<float>(std::min<double>(1.0, static_cast<double>(now_ - start) / static_cast<double>(span)));
    step(t);
    if (t < 1.0f)
      if (auto next = weak.lock()) StartRoutine(owner, kFrameSeconds, [next] { (*next)(); });
  };
  StartRoutine(owner, kFrameSeconds, [frame] { (*frame)(); });
}

void Engine::Advance(double seconds) { AdvanceMicros(ClockMicros(seconds)); }

void Engine::AdvanceMicros(int64_t micros) {
  Scope scope(*this);
  const int64_t target = now_ + std::clamp<int64_t>(micros, 0, kClockEndMicros - now_);
  const uint64_t eligibleBelow = nextSeq_;
  for (;;) {
    auto best = routines_.end();
    for (auto it = routines_.begin(); it != routines_.end(); ++it) {
      if (it->seq >= eligibleBelow || it->deadline > target) continue;
      if (best == routines_.end() || it->deadline < best->deadline ||
          (it->deadline == best->deadline && it->seq < best->seq))
        best = it;
    }
    if (best == routines_.end()) break;
    Routine routine = std::move(*best);
    routines_.erase(best);
    now_ = std::max(now_, routine.deadline);
    if (routine.ownerLife.expired() || routine.owner->object()->destroyedInHierarchy()) continue;
    RunEvent(routine.body);
  }
  // Routines of objects that went are dropped, so they cannot keep a front end awake.
  std::erase_if(routines_, [](const Routine& r) { return r.ownerLife.expired(); });
  now_ = target;
}

void Engine::AdvanceThrough(double seconds, int maxSteps) {
  const int64_t target = now_ + std::min(ClockMicros(seconds), kClockEndMicros - now_);
  for (int step = 0; step < maxSteps; ++step) {
    std::optional<int64_t> next;
    for (const auto& r : routines_)
      if (!r.ownerLife.expired() && (!next || r.deadline < *next)) next = r.deadline;
    if (!next || *next > target) break;
    AdvanceMicros(std::max<int64_t>(0, *next - now_));
  }
  AdvanceMicros(std::max<int64_t>(0, target - now_));
}

std::optional<double> Engine::SecondsToNextRoutine() const {
  std::optional<int64_t> best;
  for (const auto& r : routines_) {
    if (r.ownerLife.expired()) continue;
    if (!best || r.deadline < *best) best = r.deadline;
  }
  if (!best) return std::nullopt;
  return static_cast<double>(std::max<int64_t>(0, *best - now_)) / 1e6;
}

}  // namespace engine
