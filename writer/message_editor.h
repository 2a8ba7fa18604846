// The internal editor: a view over the text of a message being written,
// with the header panel of that message above it (or the whole screen but
// the status line), a top row with the work file, the cursor position and
// the area, and the commands of the editor's key context.
//
//   int startLine = 1;
//   bool saved = runEditor(lines, startLine, base, &header);
//
// The lines belong to the caller before and after; on return every line has
// passed the ending rules and startLine is the line the cursor was on.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "config/settings.h"
#include "fido/message_header.h"
#include "fido/text_line.h"
#include "msgbase/message_base.h"
#include "reader/header_panel.h"
#include "ui/key_codes.h"
#include "ui/scroll_bar.h"
#include "ui/view.h"
#include "writer/editor_text.h"

namespace vt {

inline constexpr int kEditorHelpTopic = 1004;

// The commands of the editor context (their codes are the checksums of
// their names).
namespace editor_command {
inline constexpr int32_t kCharRight = 0x9C7F, kCharLeft = 0xEE6F, kWordRight = 0x99EB,
                         kWordLeft = 0xFB28, kLineStart = 0x868F, kLineEnd = 0x031F,
                         kLineDown = 0x2F54, kLineUp = 0x5C41, kPageDown = 0x0183, kPageUp = 0xC23E,
                         kTextStart = 0x27C5, kTextEnd = 0xA255, kNewLine = 0xBF54, kTab = 0xEB9F,
                         kToggleInsert = 0xC1FD, kDeleteChar = 0x3589, kBackspace = 0xF7F4,
                         kDeleteToEnd = 0x512E, kDeleteLine = 0xBA72, kUndeleteLine = 0xBA8F,
                         kDeleteQuotes = 0x57CC, kReformat = 0x8652, kMarkBlock = 0xC149,
                         kCutBlock = 0x902C, kPasteBlock = 0x9951, kDeleteBlock = 0x458A,
                         kWriteBlock = 0x1EE8, kInsertFile = 0x3206, kRot13Line = 0x30C2,
                         kUpperCaseLine = 0x8EAB, kLowerCaseLine = 0x6854, kToggleCaseLine = 0x6896,
                         kSave = 0xB40F, kAbort = 0x3232, kAbortNow = 0x7C87,
                         kSenderNodeInfo = 0x166A, kRecipientNodeInfo = 0x006C, kLoadFile = 0x6ABD,
                         kLoadEditedFile = 0x9F9D, kWriteText = 0x64F5, kWriteTextPlain = 0x89CB,
                         kWriteHeader = 0x8D01, kDeleteFile = 0x52B5, kRunProgram = 0x67AE,
                         kShell = 0xB291, kUserMenu = 0xC9ED;
}  // namespace editor_command

class TMessageEditor;

// What other parts of the program do for the editor. Every hook may be
// empty; the editor then does nothing for it.
struct EditorHooks {
  // The commands carried out elsewhere: writing the block, inserting and
  // loading files, writing the text or header, deleting files, programs and
  // the shell, the node information, the user menu. After a hook that
  // changes the text the editor is told through textReplaced() or
  // redrawText().
  std::function<void(TMessageEditor& editor, int32_t command)> command;
};
EditorHooks& editorHooks();

class TMessageEditor : public TSavedView {
 public:
  // Over rows 4 to H-2 under the header panel of `panelHeader`, or over rows
  // 0 to H-2 when the profile asks for the full-screen editor. The base (may
  // be null) gives the area tag and the profile.
  TMessageEditor(TextLineList& lines, MessageBase* base, const MessageHeader* panelHeader);
  ~TMessageEditor() override;

  // Starts on line startLine (1-based) and carries out the editor's
  // commands until the text is saved (true) or abandoned (false). The
  // ending rules apply either way; startLine becomes the cursor's line.
  bool run(int& startLine);
  // The parts of run: open starts the text on a line and draws the screen;
  // close applies the ending rules and gives the status line back.
  void open(int startLine);
  void close(int& startLine);

  // One command of the editor context; false for a code it does not know.
  bool handleCommand(int32_t code);
  // A key that no binding turned into a command: F1 opens the help, a
  // character is typed.
  void handleKey(KeyCode key);

  EditorText& text() { return text_; }
  MessageBase* base() const { return base_; }
  const MessageHeader* panelHeader() const { return panelHeader_; }
  bool insertMode() const { return text_.insertMode; }
  // 0 while running; cmOK after a save, cmCancel after an abort.
  int exitValue() const { return exitValue_; }
  // Ends the run as a save (true) or an abort.
  void finishEditing(bool save);

  // The whole text has been replaced (a file loaded): the cursor tries to
  // stay on the same line number and every row is drawn.
  void textReplaced();
  // The cursor to a line (0-based, clamped) and a column; every row is drawn.
  void gotoLine(size_t index, size_t column = 0);
  // Draws every text row, the top row and the cursor again.
  void redrawText();

  int textRows() const { return height - 1; }
  int textWidth() const { return width - (scrollBar_ ? 1 : 0); }
  // 1-based cursor row inside the view.
  int cursorRow() const { return row_; }
  size_t topIndex() const { return topIndex_; }

  void draw(TCanvas& canvas) override;
  void drawView() override;
  void screenResized() override;

 private:
  SettingsProfile& profile() const;
  // Applies an edit: the view follows the cursor and the rows that changed
  // are drawn.
  void apply(const EditChange& change, size_t oldIndex);
  // A move by the model: the view follows.
  void moved(size_t oldIndex);
  // Puts the cursor on row `wanted` (clamped) by choosing the top line.
  void placeTop(long wanted);
  void pageBy(long lines);
  void drawTopRow(TCanvas& canvas);
  void drawPosition(TCanvas& canvas);
  void drawRow(TCanvas& canvas, int row, const TextLine* line);
  void drawRows(TCanvas& canvas, size_t firstIndex, size_t lastIndex);
  void placeCursor();
  void updateScrollBar();
  void layout();
  void abortAsked();
  // The nodelist browser on the sender or the recipient being written.
  void nodeInfo(bool sender);

  TextLineList& lines_;
  EditorText text_;
  MessageBase* base_;
  const MessageHeader* panelHeader_;
  std::string workFileName_;
  TextLine* topLine_ = nullptr;
  size_t topIndex_ = 0;
  int row_ = 1;
  int exitValue_ = 0;
  bool opened_ = false;
  TMessageEditor* outer_ = nullptr;  // the editor that ran before this one
  std::string oldStatus_;
  std::unique_ptr<TSavedView> panelCells_;
  std::unique_ptr<THeaderPanel> headerPanel_;
  std::unique_ptr<TScrollBar> scrollBar_;
};

// The internal editor on the lines; true when the user saved.
bool runEditor(TextLineList& lines, int& startLine, MessageBase* base,
               const MessageHeader* panelHeader);

// The text being edited right now (every line, the one being typed in
// included) as one string; empty when no editor runs. For the crash-recovery
// file; not for signal handlers.
std::string editorRecoveryText();

}  // namespace vt
