#include "writer/writing_command_handler.h"

#include <cstdint>
#include <string>

#include "config/area_record.h"
#include "config/settings.h"
#include "reader/message_for_writing.h"
#include "reader/message_reader.h"
#include "reader/nodelist_browser.h"
#include "reader/program_runner.h"
#include "reader/writing_commands.h"
#include "ui/event.h"
#include "ui/screen.h"
#include "writer/attach_dialog.h"
#include "writer/change_message.h"
#include "writer/compose_menus.h"
#include "writer/compose_message.h"
#include "writer/edit_step.h"
#include "writer/editor_file_commands.h"
#include "writer/external_editor.h"
#include "writer/header_hooks.h"
#include "writer/message_editor.h"
#include "writer/message_printing.h"
#include "writer/request_candidates.h"
#include "writer/request_dialog.h"
#include "writer/tool_file_commands.h"
#include "writer/tool_macros.h"
#include "writer/uudecode_command.h"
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

// Writes a new message of the kind on the open base (answering the message
// given, if any); true when it was saved. The base is opened again after a
// save: the message may have gone into this area through another handle.
bool compose(MessageBase& base, uint32_t kind, const MessageHeader* answered,
             const std::string& areaTag) {
  const bool saved =
      composeMessage(base, answered, answered != nullptr ? areaTag : std::string(),
                     answered != nullptr ? &answered->bodyLines : nullptr, kind, nullptr);
  if (saved) {
    base.close();
    base.open();
  }
  return saved;
}

// A file request for the files the message names: the request dialog on the
// names found in its lines, and an accepted list written as a request into
// the profile's netmail area. True when the dialog gave a list (the base has
// then been through the writing flow).
bool requestFiles(MessageBase& base, const MessageHeader& message) {
  const AreaRecord* area = base.area();
  if (area == nullptr) return false;
  TStringList candidates = requestCandidates(message.bodyLines, settings().fileExtensions);
  ComposeFiles files;
  if (requestDialog(candidates, files.requested) == cmCancel || files.requested.empty()) {
    return false;
  }
  const SettingsProfile& profile = area->profile != nullptr ? *area->profile : defaultProfile();
  if (composeMessage(base, &message, profile.netmailAreaTag, nullptr, writing::kFileRequest,
                     &files)) {
    base.close();
    base.open();
  }
  return true;
}

// The commands that change the message at the index; false for others.
bool change(MessageBase& base, uint32_t index, int32_t command) {
  switch (command) {
    case writing_command::kEditHeader:
      changeHeader(base, index);
      return true;
    case writing_command::kChangeMessage:
      changeMessage(base, index);
      return true;
    case writing_command::kChangeAttributes:
      changeAttributes(base, index);
      return true;
    default:
      return false;
  }
}

bool runCommand(TMessageReader& reader, int32_t command) {
  MessageBase* base = reader.base();
  if (base == nullptr) return false;
  if (runReaderFileTool(reader, command)) return true;
  if (command == writing_command::kPrint) {
    printCommand(reader);
    return true;
  }
  if (command == writing_command::kUudecode) {
    if (reader.current() == nullptr) return false;
    uudecodeMessageText(reader.current()->bodyLines, reader.rot13());
    return true;
  }
  const uint32_t index = reader.currentIndex();
  if (command == writing_command::kReadFileRequest) {
    if (reader.current() == nullptr) return false;
    if (requestFiles(*base, *reader.current())) reader.reload();
    return true;
  }
  if (const uint32_t kind = writingKindOf(command); kind != 0) {
    const MessageHeader* answered = kind == writing::kNew ? nullptr : reader.current();
    if (kind != writing::kNew && answered == nullptr) return false;
    compose(*base, kind, answered, reader.areaTag());
    reader.reload();
    return true;
  }
  if (index == 0 || !change(*base, index, command)) return false;
  reader.reload();
  if (command == writing_command::kChangeMessage) reader.textHome();
  return true;
}

// The same commands from the message list, on the message at the index.
bool runListCommand(MessageBase& base, uint32_t index, int32_t command) {
  if (command == writing_command::kUudecode) {
    MessageForWriting shown;
    if (!loadMessageForWriting(base, index, shown)) return false;
    uudecodeMessageText(shown.header->bodyLines, false);
    return true;
  }
  if (command == writing_command::kReadFileRequest) {
    MessageForWriting shown;
    if (index == 0 || !loadMessageForWriting(base, index, shown)) return false;
    requestFiles(base, *shown.header);
    return true;
  }
  if (const uint32_t kind = writingKindOf(command); kind != 0) {
    if (kind == writing::kNew) {
      compose(base, kind, nullptr, std::string());
      return true;
    }
    MessageForWriting answered;
    if (!loadMessageForWriting(base, index, answered)) return false;
    compose(base, kind, answered.header.get(), answered.areaTag);
    return true;
  }
  return index != 0 && change(base, index, command);
}

// The nodelist browser for the header entry and the templates' copy lines:
// over the whole screen but its last row.
bool browseForHeader(const NodelistQuery& query, NodeChoice& choice) {
  const std::string search =
      query.key == NodelistQuery::Key::Name ? query.name : formatAddress4D(query.address);
  NodelistEntry chosen;
  if (!browseNodelist(TRect(0, 0, screenWidth() - 1, screenHeight() - 2), search, chosen)) {
    return false;
  }
  choice.sysopName = chosen.sysopName;
  choice.address = chosen.address;
  return true;
}

}  // namespace

void installWritingCommands() {
  setWritingCommandHandler(runCommand);
  setListWritingHandler(runListCommand);
  installPostEditMenu();
  headerHooks().browseNodelist = browseForHeader;
  editorHooks().command = [](TMessageEditor& editor, int32_t command) {
    switch (command) {
      case editor_command::kInsertFile:
        insertFileCommand(editor);
        break;
      case editor_command::kWriteBlock:
        writeBlockCommand(editor);
        break;
      case editor_command::kRunProgram:
        runPrograms(editor.base());
        break;
      case editor_command::kShell:
        runShell();
        break;
      case editor_command::kWriteText:
      case editor_command::kWriteTextPlain:
      case editor_command::kWriteHeader:
      case editor_command::kLoadFile:
      case editor_command::kLoadEditedFile:
      case editor_command::kDeleteFile:
        runEditorFileTool(editor, command);
        break;
      default:
        break;
    }
  };
  headerHooks().attachFiles = attachDialog;
  headerHooks().requestFiles = requestDialog;
  setAreaFileDeletion(deleteFilesForArea);
  // Command lines of programs get the tool macros, each value inside the
  // argument where its macro stood.
  setProgramArgumentsHook(expandCommandMacros);
  editStepHooks().externalEditor = runExternalEditor;
}

}  // namespace vt
