// The personal-mail key of a message as its base gives it: the key the
// personal-mail count compares with the user's names, shown on the header
// panel's rule. The reads that fetch a message's header and text leave it
// unset, so it is read on its own.
#pragma once

#include <cstdint>

#include "msgbase/message_base.h"

namespace vt {

// The key of the message at index (a read of the personal key only); 0 when
// the message cannot be read. The base's header record is overwritten.
uint32_t readPersonalKey(MessageBase& base, uint32_t index);

}  // namespace vt
