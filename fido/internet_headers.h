// Capturing the Internet header lines of gated mail into the message header:
// the mail header block that opens the text of e-mail and news messages, and
// the RFC-From control line of messages of the other area kinds.
#pragma once

#include <cstdint>
#include <string_view>

#include "fido/message_header.h"

namespace vt {

// The state of one message's capture: whether its mail header block is still
// open.
struct InternetCapture {
  bool blockOpen = false;
};

// Starts the capture of a message. For e-mail and news areas the header's
// charset becomes "LATIN-1 2" (a CHRS line parsed later replaces it), its
// references are emptied and the mail header block is open.
void beginInternetCapture(InternetCapture& capture, MessageHeader& header, uint32_t areaKind);

// Applies one text line, the lines of a message in order. A line that is only
// a line end closes the block. E-mail and news: while the block is open,
// From:, Sender:, Reply-To:, Message-Id: and References: lines fill
// internetFrom, gatewayReplyTo, replyAddress, internetMessageId and the
// references. Other kinds: an "\x01RFC-From:" line sets internetFrom; plain
// body lines set nothing.
void captureInternetLine(InternetCapture& capture, std::string_view line, MessageHeader& header,
                         uint32_t areaKind);

// The value of a header line: the text after its first colon without leading
// white space, cut at the first CR or LF and to kMaxKludgeValue characters.
std::string internetHeaderValue(std::string_view line);

}  // namespace vt
