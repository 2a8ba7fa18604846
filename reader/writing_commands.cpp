/*
 * Holds the process-wide hooks through which the writing screens carry out writing commands for
 * the reader and the message list, and delete area files. Each hook is a std::function kept in a
 * function-local static. Setters replace the hook, and getters return a reference to it, which
 * stays empty until a setter has run. isWritingCommand only classifies codes; it does not look at
 * the hooks.
 */
#include "reader/writing_commands.h"

#include <utility>

namespace vt {
namespace {

// A function-local static is built on first use, so a setter running during another file's static
// initialisation still finds it constructed.
WritingCommandHandler& installed() {
  static WritingCommandHandler handler;
  return handler;
}

ListWritingHandler& installedForList() {
  static ListWritingHandler handler;
  return handler;
}

AreaFileDeletion& installedDeletion() {
  static AreaFileDeletion deletion;
  return deletion;
}

}  // namespace

// A later call replaces the previous handler. Passing an empty function removes it.
void setWritingCommandHandler(WritingCommandHandler handler) {
  installed() = std::move(handler);
}

// The reference stays valid, but a later set replaces what it refers to, so callers should test it
// for emptiness just before calling.
const WritingCommandHandler& writingCommandHandler() {
  return installed();
}

// kForward is not among these codes, so it answers false.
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
    case writing_command::kWriteText:
    case writing_command::kWriteTextPlain:
    case writing_command::kWriteHeader:
    case writing_command::kShowFile:
    case writing_command::kShowEditedFile:
    case writing_command::kSaveFile:
    case writing_command::kSaveEditedFile:
    case writing_command::kDeleteFile:
    case writing_command::kPrint:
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

void setAreaFileDeletion(AreaFileDeletion deletion) {
  installedDeletion() = std::move(deletion);
}

const AreaFileDeletion& areaFileDeletion() {
  return installedDeletion();
}

}  // namespace vt
