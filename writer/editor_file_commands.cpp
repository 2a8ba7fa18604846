/*
 * Carries out the editor's file commands on a TMessageEditor's text. insertFileCommand inserts a
 * file named by the key binding directly. Otherwise it asks through a menu what to insert, then
 * feeds a file or the clipboard through a LineInserter placed at the cursor line, and tells the
 * editor its text was replaced. writeBlockCommand prompts for a file name and lets the user pick a
 * file when the name is empty, wildcarded or a directory. It then asks how to write and hands the
 * marked lines to writeMarkedLines. Both take their paths from the area's settings profile, or
 * from the default profile when the area has none.
 */
#include "writer/editor_file_commands.h"

#include <memory>
#include <optional>

#include "base/file_access.h"
#include "config/area_record.h"
#include "config/key_bindings.h"
#include "config/language.h"
#include "config/settings.h"
#include "platform/clipboard.h"
#include "platform/console/code_page.h"
#include "platform/directory.h"
#include "reader/text_layout.h"
#include "ui/file_prompt.h"
#include "ui/menu_box.h"
#include "ui/menu_item.h"
#include "ui/message_box.h"
#include "ui/ui_texts.h"
#include "writer/message_editor.h"
#include "writer/paragraph_wrap.h"
#include "writer/text_insertion.h"

namespace vt {

namespace {

// Menu command codes. kInsertCancel lies outside kInsertText..kInsertClipboard, so the range check
// in insertFileCommand rejects it like any other answer that is not an insert kind.
constexpr int32_t kInsertText = 1001, kInsertQuoted = 1002, kInsertUuencoded = 1003,
                  kInsertMime = 1004, kInsertClipboard = 1005, kInsertCancel = 0x7FF0;
constexpr int kInsertHelpTopic = 1011;
constexpr int kWriteHelpTopic = 1012;
// Longest file name the write prompt accepts.
constexpr int kMostFileName = 249;
// What the message about an unreadable clipboard names.
constexpr const char* kClipboardName = "clipboard";

SettingsProfile& profileOf(const TMessageEditor& editor) {
  const MessageBase* base = editor.base();
  const AreaRecord* area = base != nullptr ? base->area() : nullptr;
  return area != nullptr && area->profile != nullptr ? *area->profile : defaultProfile();
}

int32_t askInsertKind() {
  auto item = [](Text text, Text hint, int32_t command, std::unique_ptr<TMenuItem> next) {
    return std::make_unique<TMenuItem>(languageText(text), languageText(hint), command, 0,
                                       std::move(next));
  };
  // Each item links to the next through its last argument, so the menu lists them in this order
  // with cancel last. runMenu returns the command of the chosen item.
  TMenuBox menu(
      4, 7, languageText(Text::InsertMenuTitle), 0,
      item(Text::InsertTextFile, Text::InsertTextFileHint, kInsertText,
           item(Text::InsertQuotedFile, Text::InsertQuotedFileHint, kInsertQuoted,
                item(Text::InsertUuencodedFile, Text::InsertUuencodedFileHint, kInsertUuencoded,
                     item(Text::InsertMimeFile, Text::InsertMimeFileHint, kInsertMime,
                          item(Text::InsertClipboard, Text::InsertClipboardHint, kInsertClipboard,
                               std::make_unique<TMenuItem>(item(Text::InsertCancel,
                                                                Text::InsertCancelHint,
                                                                kInsertCancel, nullptr))))))));
  return runMenu(menu);
}

void cannotOpen(const std::string& name) {
  messageBox(substituteArgument(languageText(Text::CannotOpenFile), name));
}

}  // namespace

void insertFileCommand(TMessageEditor& editor) {
  SettingsProfile& profile = profileOf(editor);
  // A file named by the key binding goes in as it is, without a prompt.
  if (std::optional<std::string> named = nextArgument(); named && !isKeystrokeArgument(*named)) {
    // The file goes in with a default TextInsertion, so it gets no begin and end marks and no
    // quoting. A failed open is only reported and leaves the text as it was.
    LineInserter into(editor.text().lines(), editor.text().line(),
                      static_cast<size_t>(profile.lineWidth));
    if (!insertTextFile(into, *named, TextInsertion())) {
      cannotOpen(*named);
      return;
    }
    editor.textReplaced();
    return;
  }
  const int32_t kind = askInsertKind();
  // Cancel, or any answer other than the five insert kinds, ends the command with no change.
  if (kind < kInsertText || kind > kInsertClipboard) return;
  LineInserter into(editor.text().lines(), editor.text().line(),
                    static_cast<size_t>(profile.lineWidth));
  bool inserted = false;
  if (kind == kInsertClipboard) {
    std::string text;
    if (!platform::readClipboardText(text)) {
      cannotOpen(kClipboardName);
      return;
    }
    // Clipboard text is converted using the code page taken from the environment before it is
    // inserted. An unreadable clipboard is reported under kClipboardName.
    insertPlainText(into, platform::textInCodePage(text, platform::codePageFromEnvironment()));
    inserted = true;
  } else {
    // The prompt starts from the profile's insert path, and cancelling it leaves the text
    // untouched.
    std::string name = profile.insertFilePath;
    if (!askFileName(name, Text::InsertFilePrompt, kInsertHelpTopic, fileNameHistory())) return;
    switch (kind) {
      case kInsertText:
      case kInsertQuoted: {
        TextInsertion how;
        // Plain and quoted files both get the profile's header and footer patterns as begin and
        // end marks. Only kInsertQuoted turns on quoting.
        how.withMarks = true;
        how.quoted = kind == kInsertQuoted;
        how.beginPattern = profile.insertHeader;
        how.endPattern = profile.insertFooter;
        inserted = insertTextFile(into, name, how);
        break;
      }
      case kInsertUuencoded:
        inserted = insertUuencoded(into, name);
        break;
      // After the range check, only kInsertMime reaches here.
      default:
        inserted = insertBase64(into, name);
        break;
    }
    if (!inserted) cannotOpen(name);
  }
  if (inserted) editor.textReplaced();
}

bool writeMarkedLines(const TextLineList& lines, const std::string& name, bool append) {
  std::unique_ptr<platform::File> file = openShared(name, append ? "ab" : "wb");
  if (!file) return false;
  std::string out;
  for (const TextLine* line = lines.first(); line != nullptr; line = line->next) {
    if ((line->mark & kLineMarked) == 0) continue;
    // A line is written up to and including its first LF, and anything after it is dropped. An
    // unquoted line without an LF is written bare, so it runs into the next written line: the soft
    // line "abc " followed by "def\n" comes out as "abc def\n".
    const size_t lf = line->text.find('\n');
    if (lf != std::string::npos) {
      out.append(line->text, 0, lf + 1);
    } else {
      out += line->text;
      if (isQuotedLine(line->text)) out += '\n';
    }
  }
  // The whole output goes out in one write. The result is true only if every byte was written and
  // the flush succeeded.
  return file->write(out.data(), out.size()) == out.size() && file->flush();
}

void writeBlockCommand(TMessageEditor& editor) {
  bool marked = false;
  // When no line is marked, nothing is written and no prompt is shown.
  for (const TextLine& line : editor.text().lines()) marked = marked || (line.mark & kLineMarked);
  if (!marked) return;
  std::string name = profileOf(editor).writeFilePath;
  for (;;) {
    if (!inputBox(languageText(Text::WriteBlockToFilePrompt), name, kMostFileName,
                  fileNameHistory(), kWriteHelpTopic)) {
      return;
    }
    const auto status = platform::fileStatus(name);
    // An empty name, a name with '*' or '?', or a directory sends the user to pickFile, and the
    // prompt comes back with the picked name.
    const bool pick = name.empty() || name.find_first_of("*?") != std::string::npos ||
                      (status && status->isDirectory);
    if (!pick) break;
    pickFile(name);
  }
  // askWriteMode chooses between appending, overwriting and cancelling. Any mode except Append
  // opens the file with "wb".
  const WriteMode mode = askWriteMode(name);
  if (mode == WriteMode::Cancel) return;
  if (!writeMarkedLines(editor.text().lines(), name, mode == WriteMode::Append)) {
    messageBox(substituteArgument(languageText(Text::CannotCreateFile), name));
  }
  // The text is redrawn whether or not the write succeeded.
  editor.redrawText();
}

}  // namespace vt
