// What every message base fuzz target does with a base opened from arbitrary
// files: read every message in the given modes, then, when the input asks for
// it, every kind of write.
#pragma once

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <string>

#include "fido/attributes.h"
#include "msgbase/message_base.h"

namespace vt::fuzz {

// Reads the first 64 messages in every mode and translates their numbers both
// ways; then the last-read index.
inline void readEveryMessage(MessageBase& base, std::initializer_list<uint32_t> modes) {
  uint32_t count = std::min<uint32_t>(base.messageCount(), 64);
  for (uint32_t i = 1; i <= count; ++i) {
    if (!base.selectMessage(i)) continue;
    for (uint32_t mode : modes) base.readMessage(mode);
    base.numberToIndex(base.indexToNumber(i));
    base.releaseMessage();
  }
  base.lastRead();
}

// Sets the last-read index, locks and unlocks the first message, and prepares
// a new message with an over-long recipient; the target may add to the header
// before finishWrites.
inline MessageHeader& startWrites(MessageBase& base) {
  base.setLastRead(1);
  if (base.selectMessage(1)) {
    base.lockMessage();
    base.unlockMessage();
  }
  MessageHeader& h = base.header();
  h.clear();
  h.fromName = "Fuzz";
  h.toName = std::string(40, 'T');
  h.subject = "subject";
  h.attributes = attr::kLocal;
  h.bodyLines.append(std::string(300, 'x') + "\n");
  return h;
}

// Writes the prepared message, replaces the last message with it (with one
// more line when given), then rewrites and deletes the first message.
inline void finishWrites(MessageBase& base, const std::string& replacementLine = "") {
  base.writeMessage(false);
  if (base.selectMessage(base.messageCount())) {
    if (!replacementLine.empty()) base.header().bodyLines.append(replacementLine);
    base.writeMessage(true);
  }
  if (base.selectMessage(1)) {
    base.readMessage(kReadHeader);
    base.rewriteHeader();
    base.deleteMessage();
  }
}

}  // namespace vt::fuzz
