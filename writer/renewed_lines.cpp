/*
 * Recognises, by their start alone, the lines saving writes anew: control lines that begin with
 * byte 1 and a known tag, and mail header lines.
 */
#include "writer/renewed_lines.h"

#include <algorithm>
#include <iterator>

#include "base/text_helpers.h"

namespace vt {

std::string_view renewedControlPrefix(std::string_view line) {
  // A tag that begins with a hex-digit letter (F, C) starts a new literal, because a \x escape
  // would otherwise swallow those letters into the byte's value.
  static constexpr std::string_view kRenewed[] = {"\x01MSGID:",
                                                  "\x01REPLY:",
                                                  "\x01PID:",
                                                  "\x01INTL ",
                                                  "\x01"
                                                  "FMPT ",
                                                  "\x01TOPT ",
                                                  "\x01"
                                                  "FLAGS ",
                                                  "\x01"
                                                  "CHRS:",
                                                  "\x01"
                                                  "CHARSET:",
                                                  "\x01X-Newsreader:"};
  // The first prefix in table order that matches is answered; only the line's start is compared,
  // so any text after the tag does not matter.
  for (std::string_view prefix : kRenewed) {
    if (line.starts_with(prefix)) return prefix;
  }
  return {};
}

bool isMailHeaderLine(std::string_view line) {
  static constexpr std::string_view kHeaders[] = {
      "From:",       "Newsgroups:", "Subject:",      "Date:",
      "Message-ID:", "References:", "Organization:", "X-Newsreader:"};
  return std::any_of(std::begin(kHeaders), std::end(kHeaders),
                     [line](std::string_view name) { return startsWithNoCase(line, name); });
}

}  // namespace vt
