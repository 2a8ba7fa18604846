// The lines of a text that saving writes anew: control lines (MSGID, REPLY,
// PID, INTL, FMPT, TOPT, FLAGS, CHRS, CHARSET, X-Newsreader) and, at the top
// of e-mail and news texts, the mail header lines.
#pragma once

#include <string_view>

namespace vt {

// The control-line prefix the line starts with ("\x01MSGID:" …) when saving
// writes that line anew; empty otherwise.
std::string_view renewedControlPrefix(std::string_view line);
inline bool isRenewedControlLine(std::string_view line) {
  return !renewedControlPrefix(line).empty();
}

// A mail header line ("From:", "Subject:" …, letter case ignored).
bool isMailHeaderLine(std::string_view line);

}  // namespace vt
