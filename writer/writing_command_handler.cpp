#include "writer/writing_command_handler.h"

#include <cstdint>

#include "reader/message_reader.h"
#include "reader/writing_commands.h"
#include "writer/change_message.h"
#include "writer/compose_menus.h"
#include "writer/compose_message.h"
#include "writer/writing_flags.h"

namespace vt {
namespace {

// The writing kind of a command that writes a new message; 0 for others.
uint32_t writingKindOf(int32_t command) {
  switch (command) {
    case writing_command::kNewMessage:
      return writing::kNew;
    case writing_command::kReply:
      return writing::kReply;
    case writing_command::kQuoteReply:
      return writing::kQuoted;
    case writing_command::kQuoteReplyElsewhere:
      return writing::kQuotedElsewhere;
    case writing_command::kReplyToRecipient:
      return writing::kComment;
    case writing_command::kReplyToRecipientElsewhere:
      return writing::kCommentElsewhere;
    case writing_command::kForward:
      return writing::kForward;
    default:
      return 0;
  }
}

bool runCommand(TMessageReader& reader, int32_t command) {
  MessageBase* base = reader.base();
  if (base == nullptr) return false;
  const uint32_t index = reader.currentIndex();
  if (const uint32_t kind = writingKindOf(command); kind != 0) {
    const MessageHeader* answered = kind == writing::kNew ? nullptr : reader.current();
    if (kind != writing::kNew && answered == nullptr) return false;
    const bool saved =
        composeMessage(*base, answered, answered != nullptr ? reader.areaTag() : std::string(),
                       answered != nullptr ? &answered->bodyLines : nullptr, kind, nullptr);
    if (saved) {
      // The new message may have gone into this area through another handle.
      base->close();
      base->open();
    }
    reader.reload();
    return true;
  }
  if (index == 0) return false;
  switch (command) {
    case writing_command::kEditHeader:
      changeHeader(*base, index);
      reader.reload();
      return true;
    case writing_command::kChangeMessage:
      changeMessage(*base, index);
      reader.reload();
      reader.textHome();
      return true;
    case writing_command::kChangeAttributes:
      changeAttributes(*base, index);
      reader.reload();
      return true;
    default:
      return false;
  }
}

}  // namespace

void installWritingCommands() {
  setWritingCommandHandler(runCommand);
  installPostEditMenu();
}

}  // namespace vt
