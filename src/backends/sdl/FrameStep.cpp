#include "backends/sdl/FrameStep.h"

#include <algorithm>
#include <cmath>

namespace digitfit::sdl {

int FrameStep::SleepMillis() const {
  auto next = engine_.SecondsToNextRoutine();
  if (!next) return -1;
  return static_cast<int>(std::clamp(std::ceil(*next * 1000.0), 0.0, 3600.0 * 1000.0));
}

std::optional<int64_t> FrameStep::NextDeadline() const {
  auto next = engine_.SecondsToNextRoutine();
  if (!next) return std::nullopt;
  return engine_.nowMicros() + std::llround(*next * 1e6);
}

}  // namespace digitfit::sdl
