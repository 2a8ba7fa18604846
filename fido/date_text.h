// The texts with which the date and time of a message header are shown.
#pragma once

#include <array>
#include <string>

#include "fido/message_header.h"

namespace vt {

using MonthNames = std::array<std::string, 12>;

// The display month table before the configuration replaces it (March is
// written with the a-umlaut of code page 437).
const MonthNames& defaultDisplayMonths();

// "%2.2u %3.3s %2.2u": day, month name, year modulo 100; "???" for a month
// outside 0-11.
std::string formatDisplayDate(const BrokenDownTime& time, const MonthNames& months);
std::string formatDisplayDate(const BrokenDownTime& time);

// "%2.2u:%2.2u:%2.2u": hours, minutes, seconds.
std::string formatDisplayTime(const BrokenDownTime& time);

}  // namespace vt
