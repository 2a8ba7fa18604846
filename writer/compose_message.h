// Writing a message: new messages, replies, quoted replies, comments,
// forwards and file requests, from the header dialog through the template
// and the editor to the saved message, and the answered netmail deleted
// when the profile says so.
//
//   composeMessage(base, reader.current(), reader.areaTag(),
//                  &reader.current()->bodyLines, writing::kQuoted, nullptr);
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "fido/message_header.h"
#include "fido/text_line.h"
#include "msgbase/message_base.h"
#include "writer/compose_files.h"
#include "writer/message_saving.h"

namespace vt {

// What the flows hand to saving can be watched (and the saving replaced)
// here; empty hooks call prepareText and saveMessage.
struct ComposeHooks {
  std::function<bool(TextLineList& text, SaveContext& context)> prepare;
  std::function<bool(TextLineList& text, SaveContext& context, const BrokenDownTime& writingTime,
                     bool replace)>
      save;
};
ComposeHooks& composeHooks();

// Runs the flow for a writing kind (writing:: flags, without the area-kind
// bit). `source` is the open base of the area read from; `answered` the
// message answered or forwarded (none for a new message), `areaLineTag` the
// tag its AREA line named, `rawLines` its text (none: nothing to quote or
// forward), `files` the files to request (none: an empty list to fill).
// True when the message was saved.
bool composeMessage(MessageBase& source, const MessageHeader* answered,
                    std::string_view areaLineTag, const TextLineList* rawLines,
                    uint32_t writingKind, const ComposeFiles* files);

}  // namespace vt
