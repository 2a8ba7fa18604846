// The short text of a message's reply links that the header panel shows:
// the message it answers, its answers, and the answer that continues the
// thread, each as a list position.
#pragma once

#include <string>

#include "fido/message_header.h"
#include "msgbase/message_base.h"

namespace vt {

inline constexpr size_t kReplySummaryLimit = 80;

// "-5 " for the message answered, "+7 8 " for the answers, "*9 " for the
// answer at the link-on position; below 80 characters, ending at the first
// piece that does not fit. Links to messages no longer in the base are left
// out, and an answer listed twice ends the list (a damaged chain).
std::string replyLinkSummary(MessageBase& base, const MessageHeader& header);

}  // namespace vt
