// Makes a terminal show a cell buffer: keeps a shadow of what the terminal
// shows and sends only the cells that differ, as UTF-8 glyphs of the OEM code
// page with SGR colours, then places the cursor.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/console/code_page.h"
#include "platform/console/console.h"

namespace vt::platform {

class TerminalScreenWriter {
 public:
  explicit TerminalScreenWriter(CodePage page = CodePage::Cp437);

  // The terminal's size; cells beyond it are not sent.
  void setTerminalSize(int width, int height);
  int terminalWidth() const { return termWidth_; }
  int terminalHeight() const { return termHeight_; }

  // Forgets what the terminal shows: the next render clears it and sends
  // every cell (after taking the terminal, a resize or a resume).
  void invalidate();

  // Appends to out what scrolls whole terminal rows top .. bottom by `lines`
  // rows (up when positive) with a scroll region, and moves what it
  // knows the terminal shows the same way; the rows scrolled in are unknown
  // until the next render. False, with nothing appended, when the rows are
  // not on the terminal or what it shows is not known (a render sends every
  // cell then anyway).
  bool scrollRows(int top, int bottom, int lines, std::string& out);

  // Appends to out what makes the terminal show rows firstRow..lastRow of
  // cells (a width x height buffer) and the cursor.
  void render(const std::vector<Cell>& cells, int width, int height, int firstRow, int lastRow,
              const CursorState& cursor, std::string& out);

 private:
  void moveTo(int x, int y, std::string& out);
  void setAttribute(uint8_t attribute, std::string& out);

  CodePage page_;
  int termWidth_ = 80;
  int termHeight_ = 24;
  bool invalid_ = true;
  std::vector<uint32_t> shadow_;  // what the terminal shows; kUnknown when not known
  int cursorX_ = -1;              // where the terminal's cursor is; -1 unknown
  int cursorY_ = -1;
  int attribute_ = -1;      // the terminal's current colours; -1 unknown
  int cursorVisible_ = -1;  // -1 unknown
  int cursorShape_ = -1;
};

// The SGR sequence for a PC attribute byte: foreground in the low nibble,
// background in the high one; the bright halves map to 90-97 / 100-107.
std::string sgrFor(uint8_t attribute);

// OSC 2 with the title: control bytes are dropped, bytes 0x80-0xFF go
// through the code page, the text is cut at 200 characters.
std::string titleSequence(std::string_view title, CodePage page);

}  // namespace vt::platform
