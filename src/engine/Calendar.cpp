// Dates of the calendar as days, and as the text the game and its command lines write them in.

#include <charconv>
#include <cstdio>

#include "engine/Services.h"

namespace engine {

// Days from civil dates and back, as in Howard Hinnant's chrono algorithms: integer arithmetic only.
int DaysSinceEpoch(const CalendarDate& date) {
  const int y = date.year - (date.month <= 2 ? 1 : 0);
  const int era = (y >= 0 ? y : y - 399) / 400;
  const int yoe = y - era * 400;
  const int doy = (153 * (date.month + (date.month > 2 ? -3 : 9)) + 2) / 5 + date.day - 1;
  const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

CalendarDate DateOfDay(int days) {
  const int z = days + 719468;
  const int era = (z >= 0 ? z : z - 146096) / 146097;
  const int doe = z - era * 146097;
  const int yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int mp = (5 * doy + 2) / 153;
  const int day = doy - (153 * mp + 2) / 5 + 1;
  const int month = mp < 10 ? mp + 3 : mp - 9;
  return {yoe + era * 400 + (month <= 2 ? 1 : 0), month, day};
}

std::string IsoDate(const CalendarDate& date) {
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
  return text;
}

std::optional<CalendarDate> ParseIsoDate(const std::string& text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  auto number = [&text](size_t at, size_t length) -> std::optional<int> {
    int v = 0;
    for (size_t i = at; i < at + length; ++i)
      if (text[i] < '0' || text[i] > '9') return std::nullopt;
    std::from_chars(text.data() + at, text.data() + at + length, v);
    return v;
  };
  const auto y = number(0, 4), m = number(5, 2), d = number(8, 2);
  if (!y || !m || !d || *m < 1 || *m > 12 || *d < 1) return std::nullopt;
  const CalendarDate date{*y, *m, *d};
  // A day past the month's end comes back as another date.
  if (DateOfDay(DaysSinceEpoch(date)) != date) return std::nullopt;
  return date;
}

}  // namespace engine
