/*
 * Checks that parseMsgDate reads both the "05 Jan 99  13:07:22" form and the weekday form "Mon  1
 * Jan 86 02:34" into a BrokenDownTime and reports text it cannot read. It also checks that
 * formatMsgDate writes the fixed 19-character form whatever the field values.
 */
#include "msgbase/msg_date.h"

#include <gtest/gtest.h>

namespace vt {
namespace {

TEST(MsgDate, ReadsBothForms) {
  struct Case {
    const char* text;
    bool known;
    int day, month, year, hour, minute, second;
  };
  // Months come back zero-based (Jan 0, Dec 11) and years as two digits (2024 gives 24). An
  // unknown month name reads as January, the case of the name does not matter, and a missing time
  // or missing seconds read as zero.
  const Case cases[] = {
      {"05 Jan 99  13:07:22", true, 5, 0, 99, 13, 7, 22},
      {"31 Dec 00  00:00:59", true, 31, 11, 0, 0, 0, 59},
      {"Mon  1 Jan 86 02:34", true, 1, 0, 86, 2, 34, 0},
      {"Thu 24 Oct 91 23:59", true, 24, 9, 91, 23, 59, 0},
      {"05 Xyz 99  13:07:22", true, 5, 0, 99, 13, 7, 22},
      {" 7 mAy 25  01:02:03", true, 7, 4, 25, 1, 2, 3},
      {"05 Jan 99", true, 5, 0, 99, 0, 0, 0},
      {"", false, 0, 0, 0, 0, 0, 0},
      {"garbage", false, 0, 0, 0, 0, 0, 0},
      {"12 Feb 2024  10:11:12", true, 12, 1, 24, 10, 11, 12},
  };
  for (const Case& c : cases) {
    BrokenDownTime t;
    t.weekday = 9;
    EXPECT_EQ(parseMsgDate(c.text, t), c.known) << c.text;
    EXPECT_EQ(t.day, c.day) << c.text;
    EXPECT_EQ(t.month, c.month) << c.text;
    EXPECT_EQ(t.year, c.year) << c.text;
    EXPECT_EQ(t.hour, c.hour) << c.text;
    EXPECT_EQ(t.minute, c.minute) << c.text;
    EXPECT_EQ(t.second, c.second) << c.text;
  }
}

TEST(MsgDate, WritesTheFixedForm) {
  struct Case {
    BrokenDownTime time;
    const char* text;
  };
  auto at = [](int d, int m, int y, int h, int mi, int s) {
    BrokenDownTime t;
    t.day = d;
    t.month = m;
    t.year = y;
    t.hour = h;
    t.minute = mi;
    t.second = s;
    return t;
  };
  // Years keep their last two digits (2000 gives 00, 125 gives 25), and month 12 writes as Jan.
  // The last case expects fields below zero to write as 00, fields above 99 as 99, and year -3 as
  // 97.
  const Case cases[] = {
      {at(5, 0, 99, 13, 7, 22), "05 Jan 99  13:07:22"},
      {at(1, 1, 2000, 0, 0, 0), "01 Feb 00  00:00:00"},
      {at(31, 11, 125, 23, 59, 59), "31 Dec 25  23:59:59"},
      {at(1, 12, 5, 1, 1, 1), "01 Jan 05  01:01:01"},  // no such month
      {at(-4, -1, -3, 100, -1, 1000), "00 Jan 97  99:00:99"},
  };
  for (const Case& c : cases) {
    std::string text = formatMsgDate(c.time);
    EXPECT_EQ(text, c.text);
    EXPECT_EQ(text.size(), 19u);
  }
}

}  // namespace
}  // namespace vt
