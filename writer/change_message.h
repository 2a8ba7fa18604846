// Changing a stored message: header and text, the header alone, or the
// attributes alone. A change reaches the base only when the user saves or
// accepts it; cancelling leaves the stored message as it was, unlocked.
#pragma once

#include <cstdint>

#include "msgbase/message_base.h"

namespace vt {

// Header dialog, menu and editor; saved with the message replaced. A
// received attach or request (without loc) names the sender's files: they
// become files to send or request only when the user agrees. True when
// saved.
bool changeMessage(MessageBase& base, uint32_t index);

// The header dialog; on OK the message is rewritten in place with its text.
bool changeHeader(MessageBase& base, uint32_t index);

// The attribute dialog; on OK the header is rewritten.
bool changeAttributes(MessageBase& base, uint32_t index);

// Replaces the text of the message at the index by these lines (a text file
// read in, in the local character set: they are put into the message's) and
// rewrites it, its control lines made anew as for a changed message; the
// tosser notices follow. An error box tells of a failure. True when written.
bool replaceMessageText(MessageBase& base, uint32_t index, TextLineList text);

}  // namespace vt
