#pragma once

#include "engine/Services.h"

namespace platform {

// The system's calendar where it runs: today's date in its local time zone (localtime_r; the
// browser's own time zone in the web build).
class LocalCalendar : public engine::ICalendar {
 public:
  engine::CalendarDate Today() const override;
};

}  // namespace platform
