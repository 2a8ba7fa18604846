// The control lines every new message carries, in the order they are written:
// AREA (when asked for), FMPT, TOPT and INTL for netmail, MSGID, REPLY, PID,
// CHRS or CHARSET, FLAGS and TZUTC.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "fido/message_header.h"

namespace vt {

struct NewMessageContext {
  bool netmail = false;          // the area is a netmail area
  uint32_t serial = 0;           // the MSGID serial
  std::string pid;               // the PID value
  std::optional<int> utcOffset;  // hhmm east of UTC (200, -530); none writes no TZUTC
  std::string areaTag;           // written first as "AREA:" when not empty
  bool charsetAsChrs = true;     // the charset line is CHRS, otherwise CHARSET
  bool writeFlags = true;        // attributes that have no header bit go to a FLAGS line
};

// Values of control lines are cut to this many characters.
inline constexpr size_t kMaxControlValue = 99;

// The offset the TZUTC line gives for a message written now, as hhmm east of
// UTC: the configured one, or, when none is configured (0), the local time
// zone's at this moment.
int writingUtcOffset(int configured);

// Appends the control lines of a new message to h.controlLines, from the
// header's addresses, REPLY value, charset and attributes.
void addNewMessageControlLines(MessageHeader& h, const NewMessageContext& context);

}  // namespace vt
