// Completing a message header from the lines of its text: MSGID, REPLY, INTL,
// FMPT, TOPT, FLAGS, CHRS/CHARSET, REPLYADDR, REPLYTO control lines and the
// echomail origin line.
#pragma once

#include <cstdint>
#include <string_view>

#include "fido/message_header.h"

namespace vt {

// Longest part of a line that is looked at.
inline constexpr size_t kMaxControlLineLength = 249;

// Applies one text line to the header; lines that are none of the recognised
// ones change nothing. Later lines override earlier ones, so callers pass the
// lines of a freshly read text from first to last. In Hudson areas (base type
// 2) the origin line is not used. Addresses without a zone take the zone of
// the main address.
void parseControlLine(std::string_view line, MessageHeader& header, int baseType);

// Every line of the list in order.
void parseControlLines(const TextLineList& lines, MessageHeader& header, int baseType);

}  // namespace vt
