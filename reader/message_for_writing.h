// A message read whole and prepared as the reader shows it, for the writing
// commands that the message list runs without opening the reader: the
// header with the lines to answer, quote or forward, and its AREA line tag.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "fido/message_header.h"
#include "msgbase/message_base.h"
#include "reader/line_preparation.h"

namespace vt {

// The preparing options for the base's messages as the area profile shows
// them (the reader's and the list's).
PrepareOptions preparedAsShown(const MessageBase& base);

struct MessageForWriting {
  std::unique_ptr<MessageHeader> header;
  std::string areaTag;  // the AREA line's tag; empty when there is none
};

// Reads the message at the index with its text (not counting it as read)
// and prepares its lines with the area profile's display flags. False when
// it cannot be read; the base's error code tells why.
bool loadMessageForWriting(MessageBase& base, uint32_t index, MessageForWriting& loaded);

}  // namespace vt
