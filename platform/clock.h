// Time: wall clock, local broken-down time and a monotonic tick count.
#pragma once

#include <cstdint>

namespace vt::platform {

struct LocalTime {
  int second = 0;
  int minute = 0;
  int hour = 0;
  int day = 1;      // day of month, 1-31
  int month = 0;    // 0-11
  int year = 1970;  // full year
  int weekday = 0;  // 0 = Sunday
  int yearDay = 0;  // 0-365
  bool daylight = false;
  int32_t utcOffsetSeconds = 0;  // east of UTC, daylight saving included
};

int64_t secondsSince1970();
LocalTime localTime(int64_t secondsSince1970);
// Seconds since 1970 of a local broken-down time (day, month, year, hour,
// minute, second are used; the rest is ignored).
int64_t fromLocalTime(const LocalTime& time);

// Milliseconds from a monotonic clock; only differences are meaningful.
uint64_t tickCountMs();
// The same clock read cheaply, to a few milliseconds (for deciding whether a
// pause was long, many times a second).
uint64_t coarseTickCountMs();
void sleepMs(unsigned milliseconds);

}  // namespace vt::platform
