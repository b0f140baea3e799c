/*
 * Turns the system clock into a local calendar date; a failed clock or conversion yields a
 * value-initialized date.
 */
#include "platform/LocalCalendar.h"

#include <ctime>

namespace platform {

engine::CalendarDate LocalCalendar::Today() const {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  if (now == static_cast<std::time_t>(-1) || localtime_r(&now, &local) == nullptr) return {};
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

}  // namespace platform
