// Copying, moving and deleting messages between the open bases of two areas
// (or inside one), in any base format. No screen: the reader's commands put
// their menus, progress and error boxes around these.
//
// Nothing here takes a message's editing lock: the source is read without
// it, so no lock mark (*.MSG read-only and Local cleared, Hudson Sent and
// Received, JAM and Squish Locked) is ever written into a source, and a
// copy never carries one.
#pragma once

#include <cstdint>
#include <string>

#include "msgbase/message_base.h"

namespace vt {

// Why a transfer failed: the base's error code and detail, and whether it
// was the target (writing the copy) or the source (reading or deleting).
struct TransferFailure {
  uint32_t code = kErrorNone;
  std::string detail;
  bool inTarget = false;
};

// Copies the message at index of `source` into `target` as a new message.
// The header is taken over without its reply links (replyTo, the reply list
// and the link-on slot); when the target area's profile asks for it, the
// line "\x01AREA:<source tag>" goes in front of the control lines. A copy
// with the Local attribute leaves the tosser notices (afterSave). Source and
// target may be the same base. On success `newIndex` (when given) is the
// copy's index in the target.
bool copyMessage(MessageBase& source, uint32_t index, MessageBase& target, TransferFailure& failure,
                 uint32_t* newIndex = nullptr);

// Copies, reads the copy back, and only then deletes the source (closing
// the reply chain over it as deleteMessageClosingChain does). A copy that
// cannot be written or read back leaves the source as it was.
bool moveMessage(MessageBase& source, uint32_t index, MessageBase& target,
                 TransferFailure& failure);

// Deletes the message at index. In bases linked by subject chains (*.MSG,
// Hudson) the chain is closed over it first: the message whose first-reply
// link names it (its parent, or the one before it in the parent's chain)
// links on to its first reply, and that reply's reply-to link names its
// parent when it named the deleted message.
bool deleteMessageClosingChain(MessageBase& base, uint32_t index, TransferFailure& failure);

}  // namespace vt
