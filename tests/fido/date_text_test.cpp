/*
 * Tests display formatting of dates and times: two-digit day, a three-character month name chosen
 * by a 0-based month index, and the year modulo 100 (126 gives "26", 0 gives "00").
 */
#include "fido/date_text.h"

#include <gtest/gtest.h>

namespace vt {
namespace {

BrokenDownTime at(int day, int month, int year, int hour = 0, int minute = 0, int second = 0) {
  BrokenDownTime t;
  t.day = day;
  t.month = month;
  t.year = year;
  t.hour = hour;
  t.minute = minute;
  t.second = second;
  return t;
}

TEST(DateText, DisplayDate) {
  struct Case {
    BrokenDownTime time;
    const char* expected;
  };
  const Case cases[] = {
      {at(5, 0, 99), "05 Jan 99"}, {at(31, 2, 0), "31 M\x84r 00"}, {at(1, 11, 126), "01 Dez 26"},
      {at(1, 12, 5), "01 ??? 05"}, {at(1, -1, 5), "01 ??? 05"},
  };
  for (const Case& c : cases) EXPECT_EQ(formatDisplayDate(c.time), c.expected);
}

TEST(DateText, ConfiguredMonthNames) {
  MonthNames english{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                     "Jul", "Aug", "Sep", "Oct", "Nov", "December"};
  // Configured names are cut to three characters: "December" prints as "Dec".
  EXPECT_EQ(formatDisplayDate(at(24, 11, 25), english), "24 Dec 25");
  EXPECT_EQ(formatDisplayDate(at(2, 4, 25), english), "02 May 25");
}

TEST(DateText, DisplayTime) {
  // Each part is zero-padded to two digits.
  EXPECT_EQ(formatDisplayTime(at(1, 0, 0, 13, 7, 2)), "13:07:02");
  EXPECT_EQ(formatDisplayTime(at(1, 0, 0, 0, 0, 0)), "00:00:00");
}

}  // namespace
}  // namespace vt
