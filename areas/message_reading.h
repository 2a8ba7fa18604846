// Reading one message whole, as every screen and tool that shows or answers
// it needs it: header, text, and the header values its control lines carry.
#pragma once

#include <cstdint>

#include "msgbase/message_base.h"

namespace vt {

// Selects the message at the index, reads it with its text, completes the
// header from its control lines (by the area's base type), and releases it;
// the header and lines stay in base.header(). False when it cannot be
// selected or read; the base's error code tells why.
bool readWholeMessage(MessageBase& base, uint32_t index);

// Selects the message numbered `number` and reads its header alone (the
// message stays selected for a rewrite and must be released); false, with
// nothing held, when the base has no such message or it cannot be read.
bool readHeaderOf(MessageBase& base, uint32_t number);

}  // namespace vt
