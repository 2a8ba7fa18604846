// The control lines every new message carries, in the order they are written:
// INTL, FMPT and TOPT for netmail, MSGID, REPLY, PID, CHRS, FLAGS and TZUTC.
#pragma once

#include <cstdint>
#include <string>

#include "fido/message_header.h"

namespace vt {

struct NewMessageContext {
  bool netmail = false;  // the area is a netmail area
  uint32_t serial = 0;   // the MSGID serial
  std::string pid;       // the PID value
  int utcOffset = 0;     // hhmm east of UTC (200, -530); 0 writes no TZUTC
};

// Appends the control lines of a new message to h.controlLines, from the
// header's addresses, REPLY value, charset and attributes.
void addNewMessageControlLines(MessageHeader& h, const NewMessageContext& context);

}  // namespace vt
