// Where printed messages go, decided by the name the user gives: "PRN" and
// "LPT" followed by a digit (letter case ignored) are printer ports, every
// other name is a file. And the printer control strings of the
// configuration turned into the bytes they stand for.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vt {

// The longest target name taken.
inline constexpr size_t kMaxPrintTargetName = 250;
// The number of printer ports (LPT1 .. LPT8).
inline constexpr int kPrinterPorts = 8;

struct PrintTarget {
  bool printer = false;
  // The port 0..7 for a printer: the digit after "LPT" less one; PRN, LPT0
  // and LPT9 give 0.
  int port = 0;
};
PrintTarget printTargetOf(std::string_view name);

// The bytes a control string sends: `\` and a decimal number send the byte
// of that value, inside double quotes or not (of a longer run of digits the
// first three count; the value's low eight bits are sent); other text
// between double quotes is sent as it stands, and every other character
// outside them is skipped. An unclosed quote runs to the end.
std::string controlStringBytes(std::string_view text);

}  // namespace vt
