// The help viewer: F1 on a screen or in a dialog shows a numbered topic of
// the help file on the whole screen. The user moves through the text, jumps
// between cross references with Tab and follows one with Enter; command
// names in the text (between two bytes 0x80) are shown as the keys bound to
// them.
//
// The key bindings live above the framework: the program installs the look-up
// of a command's keys at start-up, as it does the help file's path and the
// history of its file prompt.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "lang/texts.h"
#include "ui/collection.h"
#include "ui/help_file.h"
#include "ui/key_codes.h"
#include "ui/scroll_bar.h"
#include "ui/view.h"

namespace vt {

// The keys bound to a command, by its name in the key-binding file ("n/a"
// when none is).
using KeyNamesSource = std::string (*)(std::string_view commandName);
void setKeyNamesSource(KeyNamesSource source);
// The source's answer; "n/a" while no source is installed.
std::string helpKeyNamesFor(std::string_view commandName);

// The full path of the help file (the shell sets it from the home directory).
void setHelpFileName(std::string path);
const std::string& helpFileName();

// The history of the prompt that opens another help file (the program's
// file-name history); null: none.
void setHelpFileHistory(TStringList* history);

// A line of topic text as shown: its first command span (from one byte 0x80
// through the next) becomes the keys bound to the command named inside,
// cut or padded to the span's length minus one and followed by a blank, so
// the line keeps its length.
std::string expandCommandSpan(std::string_view line);

// Opens the viewer over the screen but its last row on the topic, runs it
// and closes it (the screen below comes back). The program installs it as
// the help handler (ui/help_request.h), so that F1 in a dialog gets here.
void showHelp(int topic);

class THelpViewer : public TSavedView {
 public:
  THelpViewer(const TRect& bounds, std::unique_ptr<THelpFile> file, int topic);

  // Reads the index and loads the first topic, then reads raw keys until one
  // ends the viewer. When the file or the topic cannot be read, the message
  // box says so and the answer is cmCancel.
  int run();

  // Reads the index (once) and loads the initial topic; false when either
  // fails.
  bool start();
  // One key: 0 to go on, otherwise the command that ends the viewer.
  int handleKey(KeyCode key);

  // The frame, the title and the text; drawView adds the scroll bar, which
  // draws itself onto the screen.
  void draw(TCanvas& canvas) override;
  void drawView() override;
  void moveBy(int dx, int dy) override;

  const THelpTopic* topic() const { return topic_.get(); }
  int topLine() const { return topLine_; }
  int currentLine() const { return currentLine_; }
  int cursorColumn() const { return cursorColumn_; }
  int selectedReference() const { return selected_; }
  const THelpFile& file() const { return *file_; }
  const TScrollBar& scrollBar() const { return scrollBar_; }

 private:
  bool loadTopic(int number);
  // Tells that the help cannot be shown; the viewer then closes.
  int cannotShow();
  int openAnotherFile();
  void selectReference(int index);
  void moveToLine(int line);
  // The reference under the cursor, or -1.
  int referenceUnderCursor() const;
  int visibleRows() const { return height - 2; }
  void show();

  std::unique_ptr<THelpFile> file_;
  std::unique_ptr<THelpTopic> topic_;
  // On the right frame column, from row 1 to row height - 3.
  TScrollBar scrollBar_;
  int initialTopic_ = 0;
  int topLine_ = 0;
  int currentLine_ = 0;
  int cursorColumn_ = 0;
  int selected_ = -1;
};

}  // namespace vt
