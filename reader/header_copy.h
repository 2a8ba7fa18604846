// A copy of a header's fields without its text lines, for screens that keep
// headers of several messages while the base's own record is reused.
#pragma once

#include "fido/message_header.h"

namespace vt {

inline void copyHeaderFields(MessageHeader& to, const MessageHeader& from) {
  to.fromName = from.fromName;
  to.toName = from.toName;
  to.subject = from.subject;
  to.origAddress = from.origAddress;
  to.destAddress = from.destAddress;
  to.dateWritten = from.dateWritten;
  to.dateArrived = from.dateArrived;
  to.hasArrivalDate = from.hasArrivalDate;
  to.attributes = from.attributes;
  to.timesRead = from.timesRead;
  to.cost = from.cost;
  to.replyTo = from.replyTo;
  to.replies = from.replies;
  to.nextReplySlot = from.nextReplySlot;
  to.number = from.number;
  to.index = from.index;
  to.toKey = from.toKey;
  to.textSize = from.textSize;
  to.msgIdCrc = from.msgIdCrc;
  to.replyIdCrc = from.replyIdCrc;
  to.msgId = from.msgId;
  to.replyId = from.replyId;
  to.charset = from.charset;
  to.internetFrom = from.internetFrom;
  to.gatewayReplyTo = from.gatewayReplyTo;
  to.replyAddress = from.replyAddress;
  to.internetMessageId = from.internetMessageId;
  to.references = from.references;
  to.readError = from.readError;
}

}  // namespace vt
