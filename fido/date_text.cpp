/*
 * Turns a header's broken-down time into display text. The date is built from the day, a month
 * name taken from a twelve-entry table and the two-digit year, and the time from hours, minutes
 * and seconds. Each is formatted with snprintf into a 64-byte buffer and returned as a string.
 */
#include "fido/date_text.h"

#include <cstdio>

namespace vt {

const MonthNames& defaultDisplayMonths() {
  static const MonthNames months{"Jan", "Feb", "M\x84r", "Apr", "Mai", "Jun",
                                 "Jul", "Aug", "Sep",    "Okt", "Nov", "Dez"};
  return months;
}

std::string formatDisplayDate(const BrokenDownTime& time, const MonthNames& months) {
  // The index is checked before the table is used, so a damaged month value never reads outside
  // the array.
  const char* month = (time.month >= 0 && time.month < 12)
                          ? months[static_cast<size_t>(time.month)].c_str()
                          : "???";
  char text[64];
  // Precision 2 pads each number with zeros: day 5, month 0 and year 99 give "05 Jan 99". %3.3s
  // cuts a longer configured month name to three characters.
  std::snprintf(text, sizeof text, "%2.2u %3.3s %2.2u", static_cast<unsigned>(time.day), month,
                static_cast<unsigned>(time.year) % 100u);
  return text;
}

std::string formatDisplayDate(const BrokenDownTime& time) {
  return formatDisplayDate(time, defaultDisplayMonths());
}

std::string formatDisplayTime(const BrokenDownTime& time) {
  char text[64];
  std::snprintf(text, sizeof text, "%2.2u:%2.2u:%2.2u", static_cast<unsigned>(time.hour),
                static_cast<unsigned>(time.minute), static_cast<unsigned>(time.second));
  return text;
}

}  // namespace vt
