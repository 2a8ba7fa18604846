// Wall clock, local time and the monotonic tick count.
#include "platform/clock.h"

#include <cerrno>
#include <ctime>

namespace vt::platform {

int64_t secondsSince1970() {
  return static_cast<int64_t>(std::time(nullptr));
}

LocalTime localTime(int64_t secondsSince1970) {
  std::time_t when = static_cast<std::time_t>(secondsSince1970);
  struct tm parts {};
  LocalTime result;
  // When the time cannot be converted, a default LocalTime is answered.
  if (::localtime_r(&when, &parts) == nullptr) return result;
  result.second = parts.tm_sec;
  result.minute = parts.tm_min;
  result.hour = parts.tm_hour;
  result.day = parts.tm_mday;
  // The month stays zero-based as in struct tm (January is 0), which is what fromLocalTime expects
  // back.
  result.month = parts.tm_mon;
  result.year = parts.tm_year + 1900;
  result.weekday = parts.tm_wday;
  result.yearDay = parts.tm_yday;
  result.daylight = parts.tm_isdst > 0;
  result.utcOffsetSeconds = static_cast<int32_t>(parts.tm_gmtoff);
  return result;
}

int64_t fromLocalTime(const LocalTime& time) {
  struct tm parts {};
  parts.tm_sec = time.second;
  parts.tm_min = time.minute;
  parts.tm_hour = time.hour;
  parts.tm_mday = time.day;
  parts.tm_mon = time.month;
  parts.tm_year = time.year - 1900;
  parts.tm_isdst = -1;  // let the time zone rules decide
  // mktime normalises fields out of range, so day 32 of month 0 gives the first of February; it
  // answers -1 when the time cannot be represented.
  return static_cast<int64_t>(std::mktime(&parts));
}

uint64_t tickCountMs() {
  struct timespec now {};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  // The monotonic clock does not jump when the wall clock is set; tv_sec 5 and tv_nsec 250000000
  // give 5250.
  return static_cast<uint64_t>(now.tv_sec) * 1000u + static_cast<uint64_t>(now.tv_nsec) / 1000000u;
}

uint64_t coarseTickCountMs() {
  struct timespec now {};
  ::clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
  // Same arithmetic over the coarse clock, which is cheaper to read but coarser.
  return static_cast<uint64_t>(now.tv_sec) * 1000u + static_cast<uint64_t>(now.tv_nsec) / 1000000u;
}

void sleepMs(unsigned milliseconds) {
  struct timespec remaining {};
  remaining.tv_sec = milliseconds / 1000;
  remaining.tv_nsec = static_cast<long>(milliseconds % 1000) * 1000000L;
  // An interrupted nanosleep stores what is left in remaining, so the loop sleeps only the rest;
  // 1500 ms start as 1 s and 500000000 ns.
  while (::nanosleep(&remaining, &remaining) != 0 && errno == EINTR) {
  }
}

}  // namespace vt::platform
