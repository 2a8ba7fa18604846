/*
 * Maps the name a user gives to a printer port or a file, and turns configured control strings
 * into raw bytes.
 */
#include "writer/print_target.h"

#include "base/text_helpers.h"

namespace vt {

namespace {

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

}  // namespace

PrintTarget printTargetOf(std::string_view name) {
  PrintTarget target;
  if (equalsNoCase(name, "PRN")) {
    target.printer = true;
    return target;
  }
  if (name.size() >= 4 && startsWithNoCase(name, "LPT") && isDigit(name[3])) {
    target.printer = true;
    const int port = name[3] - '1';
    // "LPT3" gives 2, while "LPT0" gives -1 and "LPT9" gives 8, both of which fall back to 0.
    target.port = port >= 0 && port < kPrinterPorts ? port : 0;
  }
  return target;
}

std::string controlStringBytes(std::string_view text) {
  std::string bytes;
  bool quoted = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\\' && i + 1 < text.size() && isDigit(text[i + 1])) {
      unsigned value = 0;
      size_t digits = 0;
      while (i + 1 < text.size() && isDigit(text[i + 1])) {
        // Digits past the third are read but ignored: \1234 sends 123, and \300 sends 300 & 0xFF =
        // 44.
        if (digits++ < 3) value = value * 10 + static_cast<unsigned>(text[i + 1] - '0');
        ++i;
      }
      bytes += static_cast<char>(value & 0xFF);
    } else if (c == '"') {
      quoted = !quoted;
    } else if (quoted) {
      bytes += c;
    }
  }
  return bytes;
}

}  // namespace vt
