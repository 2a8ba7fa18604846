#include "reader/writing_commands.h"

#include <utility>

namespace vt {
namespace {

WritingCommandHandler& installed() {
  static WritingCommandHandler handler;
  return handler;
}

ListWritingHandler& installedForList() {
  static ListWritingHandler handler;
  return handler;
}

}  // namespace

void setWritingCommandHandler(WritingCommandHandler handler) {
  installed() = std::move(handler);
}

const WritingCommandHandler& writingCommandHandler() {
  return installed();
}

bool isWritingCommand(int32_t command) {
  switch (command) {
    case writing_command::kNewMessage:
    case writing_command::kReply:
    case writing_command::kQuoteReply:
    case writing_command::kQuoteReplyElsewhere:
    case writing_command::kReplyToRecipient:
    case writing_command::kReplyToRecipientElsewhere:
    case writing_command::kEditHeader:
    case writing_command::kChangeMessage:
    case writing_command::kChangeAttributes:
    case writing_command::kUudecode:
    case writing_command::kReadFileRequest:
      return true;
    default:
      return false;
  }
}

void setListWritingHandler(ListWritingHandler handler) {
  installedForList() = std::move(handler);
}

const ListWritingHandler& listWritingHandler() {
  return installedForList();
}

}  // namespace vt
