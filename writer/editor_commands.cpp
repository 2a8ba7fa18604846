// The commands of the editor context and the keys no binding takes.
#include "config/area_record.h"
#include "config/key_bindings.h"
#include "config/language.h"
#include "reader/nodelist_browser.h"
#include "reader/user_menu.h"
#include "ui/help_request.h"
#include "ui/message_box.h"
#include "writer/message_editor.h"

namespace vt {

// Only keys that no binding took arrive here. F1 opens the editor help topic before anything else.
void TMessageEditor::handleKey(KeyCode key) {
  if (key == kbF1) {
    requestHelp(kEditorHelpTopic);
    return;
  }
  // Characters only: control characters from the keyboard are not text.
  const auto c = static_cast<unsigned char>(key & 0xFF);
  // Only the low byte counts as the character. Bytes of 0x80 and above are typed as text.
  if (c < 0x20 || c == 0x7F) return;
  const size_t old = text_.lineIndex();
  apply(text_.typeChar(static_cast<char>(c)), old);
}

bool TMessageEditor::handleCommand(int32_t code) {
  namespace ec = editor_command;
  // Taken before the command runs, so each handler can hand moved or apply the line the cursor
  // started on.
  const size_t old = text_.lineIndex();
  switch (code) {
    // Moving.
    case ec::kCharRight:
      text_.charRight();
      moved(old);
      return true;
    case ec::kCharLeft:
      text_.charLeft();
      moved(old);
      return true;
    case ec::kWordRight:
      text_.wordRight();
      moved(old);
      return true;
    case ec::kWordLeft:
      text_.wordLeft();
      moved(old);
      return true;
    case ec::kLineStart:
      text_.lineStart();
      moved(old);
      return true;
    case ec::kLineEnd:
      text_.lineEnd();
      moved(old);
      return true;
    case ec::kLineDown:
      text_.moveLines(1);
      moved(old);
      return true;
    case ec::kLineUp:
      text_.moveLines(-1);
      moved(old);
      return true;
    case ec::kPageDown:
      // A page is the view height less two lines, and never less than one: a height of 25 pages by
      // 23 lines.
      pageBy(std::max(height - 2, 1));
      return true;
    case ec::kPageUp:
      pageBy(-std::max(height - 2, 1));
      return true;
    case ec::kTextStart:
      text_.textStart();
      moved(old);
      return true;
    case ec::kTextEnd:
      text_.textEnd();
      moved(old);
      return true;

    // Editing.
    case ec::kNewLine:
      apply(text_.newLine(), old);
      return true;
    case ec::kTab:
      apply(text_.tab(), old);
      return true;
    case ec::kToggleInsert:
      // typeChar reads insertMode to decide whether a character replaces the one under the cursor.
      // At or past the line's content it is always inserted.
      text_.insertMode = !text_.insertMode;
      moved(old);
      return true;
    case ec::kDeleteChar:
      apply(text_.deleteChar(), old);
      return true;
    case ec::kBackspace:
      apply(text_.backspace(), old);
      return true;
    case ec::kDeleteToEnd:
      apply(text_.deleteToEnd(), old);
      return true;
    case ec::kDeleteLine:
      apply(text_.deleteLine(), old);
      return true;
    case ec::kUndeleteLine:
      apply(text_.undeleteLine(), old);
      return true;
    case ec::kDeleteQuotes:
      apply(text_.deleteQuotes(), old);
      return true;
    case ec::kReformat:
      apply(text_.reformat(), old);
      return true;

    // Blocks and line tools.
    case ec::kMarkBlock:
      apply(text_.markBlock(), old);
      return true;
    case ec::kCutBlock:
      apply(text_.cutBlock(), old);
      return true;
    case ec::kPasteBlock:
      apply(text_.pasteBlock(), old);
      return true;
    case ec::kDeleteBlock:
      apply(text_.deleteBlock(), old);
      return true;
    case ec::kRot13Line:
      apply(text_.rot13Line(), old);
      return true;
    case ec::kUpperCaseLine:
      apply(text_.upperCaseLine(), old);
      return true;
    case ec::kLowerCaseLine:
      apply(text_.lowerCaseLine(), old);
      return true;
    case ec::kToggleCaseLine:
      apply(text_.toggleCaseLine(), old);
      return true;

    // Ending.
    case ec::kSave:
      finishEditing(true);
      return true;
    case ec::kAbort:
      // Abort asks for confirmation first, while AbortNow ends without asking. Both pass false to
      // finishEditing, and Save passes true.
      if (confirmBox(languageText(Text::AbortEditing))) finishEditing(false);
      return true;
    case ec::kAbortNow:
      finishEditing(false);
      return true;

    case ec::kSenderNodeInfo:
    case ec::kRecipientNodeInfo:
      // Both codes share nodeInfo; the flag picks the sender's or the recipient's fields of the
      // panel header.
      nodeInfo(code == ec::kSenderNodeInfo);
      return true;

    // Carried out by other parts of the program.
    case ec::kWriteBlock:
    case ec::kInsertFile:
    case ec::kLoadFile:
    case ec::kLoadEditedFile:
    case ec::kWriteText:
    case ec::kWriteTextPlain:
    case ec::kWriteHeader:
    case ec::kDeleteFile:
    case ec::kRunProgram:
    case ec::kShell:
      // Without a command hook these codes still report that they were handled, so they do nothing
      // instead of passing to the caller.
      if (editorHooks().command) editorHooks().command(*this, code);
      return true;
    case ec::kUserMenu: {
      const AreaRecord* record = base_ != nullptr ? base_->area() : nullptr;
      // The user menu gets the area's base type, or 0 when the editor has no message base or the
      // base has no area.
      runUserMenu(kEditorContext, record != nullptr ? record->baseType() : 0);
      return true;
    }
    default:
      // false tells the caller that the code is not an editor command.
      return false;
  }
}

void TMessageEditor::nodeInfo(bool sender) {
  // Without a panel header there is no name or address to search for, so nothing happens.
  if (panelHeader_ == nullptr) return;
  const MessageHeader& h = *panelHeader_;
  const std::string search =
      sender ? nodeSearchText(h.fromName, h.origAddress) : nodeSearchText(h.toName, h.destAddress);
  NodelistEntry chosen;
  // The browser opens over the editor's own bounds. The chosen entry is not used, and the text is
  // redrawn afterwards.
  browseNodelist(TRect(left, top, right, bottom), search, chosen);
  redrawText();
}

}  // namespace vt
