/*
 * Rotates the letters of message text by 13 places for the reader. Tear lines stay whole, and on
 * origin lines only the part between the marker and the last '(' turns, so the address stays
 * readable. rot13Lines applies this to each line not marked hidden.
 */
#include "reader/rot13.h"

#include <string_view>

namespace vt {
namespace {

char rotated(char c) {
  // The modulo wraps past 'z': 'x' is 23, 23 + 13 = 36, 36 % 26 = 10, which gives 'k'.
  if (c >= 'a' && c <= 'z') return static_cast<char>((c - 'a' + 13) % 26 + 'a');
  if (c >= 'A' && c <= 'Z') return static_cast<char>((c - 'A' + 13) % 26 + 'A');
  return c;
}

bool isTearLine(std::string_view line) {
  return line.starts_with("--- ") || line == "---\n" || line == "---\r\n" || line == "---";
}

}  // namespace

void rot13Line(std::string& line) {
  if (isTearLine(line)) return;
  size_t from = 0;
  size_t to = line.size();
  constexpr std::string_view kOrigin = " * Origin:";
  if (std::string_view(line).starts_with(kOrigin)) {
    size_t paren = line.rfind('(');
    if (paren == std::string::npos || paren < kOrigin.size()) return;
    from = kOrigin.size();
    to = paren;
  }
  for (size_t i = from; i < to; ++i) line[i] = rotated(line[i]);
}

void rot13Lines(TextLineList& lines) {
  for (TextLine& line : lines) {
    if (!line.hidden) rot13Line(line.text);
  }
}

}  // namespace vt
