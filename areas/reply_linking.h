// Linking a newly saved reply into the reply chain of the message it
// answers, in the way each base format keeps its links.
#pragma once

#include <cstdint>

#include "msgbase/message_base.h"

namespace vt {

// Links the message numbered `reply` into the chain of the message numbered
// `answered` in the same open base, rewriting the headers it changes:
// - *.MSG and Hudson keep one chain of next-reply links: the first message
//   of the chain from `answered` on whose link is empty gets `reply`;
// - JAM: the first reply of `answered` when it has none, otherwise the
//   link-on (next reply) of the last reply in its list of replies;
// - Squish: the first free of the nine reply slots of `answered`.
// Every walk stops at a message that cannot be read or was visited before.
// True when a link was stored.
bool linkReply(MessageBase& base, uint8_t baseType, uint32_t answered, uint32_t reply);

}  // namespace vt
