/*
 * Routes the file tool commands of the reader and the editor to the file functions. Each runner
 * first filters to its own command set and answers false for any other command. It then holds a
 * ToolMessageScope over the message the macros should see, and takes the file name from the
 * running key binding through boundName. The reader works on the shown message and stores replaced
 * text back into the base. The editor builds a header from its panel plus its current lines and
 * loads files straight into its text. deleteFilesForArea gives the deletion command a freshly
 * created base for an area.
 */
#include "writer/tool_file_commands.h"

#include <optional>
#include <string>

#include "areas/message_base_factory.h"
#include "charset/translate.h"
#include "config/area_record.h"
#include "config/key_bindings.h"
#include "reader/message_reader.h"
#include "reader/writing_commands.h"
#include "writer/change_message.h"
#include "writer/message_editor.h"
#include "writer/tool_files.h"
#include "writer/tool_macros.h"

namespace vt {

// Skips keystroke arguments and answers the first other argument; nullopt once the arguments run
// out, which makes the called function ask for the name.
std::optional<std::string> boundName() {
  while (std::optional<std::string> argument = nextArgument()) {
    if (!isKeystrokeArgument(*argument)) return argument;
  }
  return std::nullopt;
}

bool runReaderFileTool(TMessageReader& reader, int32_t command) {
  namespace wc = writing_command;
  switch (command) {
    case wc::kWriteText:
    case wc::kWriteTextPlain:
    case wc::kWriteHeader:
    case wc::kShowFile:
    case wc::kShowEditedFile:
    case wc::kSaveFile:
    case wc::kSaveEditedFile:
    case wc::kDeleteFile:
      break;
    default:
      return false;
  }
  MessageBase* base = reader.base();
  const MessageHeader* shown = reader.current();
  // A reader with no base or no shown message still claims the command (true) but does nothing.
  if (base == nullptr || shown == nullptr) return true;
  // The scope is held for the rest of the function, so every file call below sees the shown
  // message.
  ToolMessageScope scope(shown);
  switch (command) {
    case wc::kWriteText:
      writeText(base, shown->bodyLines, boundName());
      break;
    case wc::kWriteTextPlain:
      writeTextPlain(base, shown->bodyLines, boundName());
      break;
    case wc::kWriteHeader:
      writeHeaderBlock(base, boundName(), shown);
      break;
    case wc::kShowFile:
    case wc::kShowEditedFile: {
      TextLineList lines;
      const bool read = command == wc::kShowFile ? readTextFile(base, boundName(), lines)
                                                 : readEditedFile(base, boundName(), lines);
      if (!read) break;
      // The reader translates the message's character set when it shows it.
      toMessageCharset(shown->charset, lines);
      reader.showText(std::move(lines));
      break;
    }
    case wc::kSaveFile:
    case wc::kSaveEditedFile: {
      TextLineList lines;
      const bool read = command == wc::kSaveFile ? readTextFile(base, boundName(), lines)
                                                 : readEditedFile(base, boundName(), lines);
      // The read lines replace the message at the reader's current index; the reader is reloaded
      // only when that replacement succeeds.
      if (read && replaceMessageText(*base, reader.currentIndex(), std::move(lines))) {
        reader.reload();
      }
      break;
    }
    // Only kDeleteFile reaches here, since the first switch lets no other command through.
    default:
      deleteFiles(base);
      break;
  }
  return true;
}

bool runEditorFileTool(TMessageEditor& editor, int32_t command) {
  namespace ec = editor_command;
  switch (command) {
    case ec::kWriteText:
    case ec::kWriteTextPlain:
    case ec::kWriteHeader:
    case ec::kLoadFile:
    case ec::kLoadEditedFile:
    case ec::kDeleteFile:
      break;
    default:
      return false;
  }
  MessageBase* base = editor.base();
  // The macros and the header block see the message being written.
  MessageHeader written;
  if (editor.panelHeader() != nullptr) {
    const MessageHeader& panel = *editor.panelHeader();
    written.fromName = panel.fromName;
    written.toName = panel.toName;
    written.subject = panel.subject;
    written.origAddress = panel.origAddress;
    written.destAddress = panel.destAddress;
    written.internetFrom = panel.internetFrom;
    written.dateWritten = panel.dateWritten;
    written.attributes = panel.attributes;
    written.index = panel.index;
    written.number = panel.number;
  }
  for (const TextLine& line : editor.text().lines()) written.bodyLines.append(line.text);
  ToolMessageScope scope(&written);
  switch (command) {
    case ec::kWriteText:
      writeText(base, editor.text().lines(), boundName());
      break;
    case ec::kWriteTextPlain:
      writeTextPlain(base, editor.text().lines(), boundName());
      break;
    case ec::kWriteHeader:
      // Guarded here because the editor's base may be null; writeHeaderBlock would also answer
      // false for it.
      if (base != nullptr) writeHeaderBlock(base, boundName(), &written);
      break;
    case ec::kLoadFile:
    case ec::kLoadEditedFile: {
      TextLineList lines;
      const bool read = command == ec::kLoadFile ? readTextFile(base, boundName(), lines)
                                                 : readEditedFile(base, boundName(), lines);
      if (!read) break;
      // The loaded lines replace the whole text; after textReplaced the function returns early and
      // skips the redraw below.
      editor.text().lines() = std::move(lines);
      editor.textReplaced();
      return true;
    }
    default:
      deleteFiles(base);
      break;
  }
  // Every other path, including a cancelled or failed write and a failed load, ends with a redraw.
  editor.redrawText();
  return true;
}

void deleteFilesForArea(const AreaRecord* area) {
  // The base lives only for the deletion; a null area passes a null base to deleteFiles.
  std::unique_ptr<MessageBase> base = area != nullptr ? createMessageBase(*area) : nullptr;
  deleteFiles(base.get());
}

}  // namespace vt
