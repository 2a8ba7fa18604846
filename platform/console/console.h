// The console the text UI draws on and reads keys from: a screen buffer of
// character cells, a cursor, a title and a queue of raw keyboard records in
// the form a Win32 console delivers them. Backends: a POSIX terminal and a
// headless virtual console for tests.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/terminal_program.h"

namespace vt::platform {

// A cell: attribute in the high byte, character (OEM code page) in the low.
using Cell = uint16_t;

inline constexpr Cell makeCell(uint8_t character, uint8_t attribute) {
  return static_cast<Cell>(attribute << 8 | character);
}
inline constexpr Cell kBlankCell = makeCell(' ', 0x07);

// Modifier and key flags of an input record (the Win32 control-key state).
enum ControlKeyState : uint32_t {
  kRightAltPressed = 0x0001,
  kLeftAltPressed = 0x0002,
  kRightCtrlPressed = 0x0004,
  kLeftCtrlPressed = 0x0008,
  kShiftPressed = 0x0010,
  kNumLockOn = 0x0020,
  kScrollLockOn = 0x0040,
  kCapsLockOn = 0x0080,
  kEnhancedKey = 0x0100,
};

// One raw input record. Only key events carry the fields after `kind`. A
// resize record says that the console's size changed (width() and height()
// tell the new one), as a Win32 console reports a new buffer size.
struct InputRecord {
  enum class Kind : uint8_t { Key, Resize, Other };
  Kind kind = Kind::Key;
  bool keyDown = true;
  uint16_t repeatCount = 1;
  uint16_t virtualKey = 0;
  uint16_t scanCode = 0;
  uint8_t character = 0;  // OEM code page; 0 for keys without a character
  uint32_t controlKeyState = 0;
};

struct CursorState {
  int x = 0;
  int y = 0;
  bool visible = true;
  int size = 25;  // percent of the cell the cursor fills, 1..100
};

class Console {
 public:
  virtual ~Console() = default;

  // Size of the screen buffer in cells.
  virtual int width() const = 0;
  virtual int height() const = 0;

  // Writes / reads count cells of row y from column x. Cells outside the
  // buffer are skipped on writing and read as kBlankCell.
  virtual void writeCells(int x, int y, const Cell* cells, int count) = 0;
  virtual void readCells(int x, int y, Cell* cells, int count) const = 0;

  // Moves the cells of columns x .. x+count-1 in rows top .. bottom by
  // `lines` rows: up when lines > 0 (row top+lines goes to row top), down
  // when it is negative. The rows the move leaves behind keep their
  // contents. A backend that can scroll its device does so, so that the
  // moved rows need not be sent again.
  virtual void scrollRows(int x, int count, int top, int bottom, int lines) {
    if (count <= 0 || lines == 0 || top > bottom) return;
    std::vector<Cell> row(static_cast<size_t>(count));
    if (lines > 0) {
      for (int y = top; y + lines <= bottom; ++y) {
        readCells(x, y + lines, row.data(), count);
        writeCells(x, y, row.data(), count);
      }
    } else {
      for (int y = bottom; y + lines >= top; --y) {
        readCells(x, y + lines, row.data(), count);
        writeCells(x, y, row.data(), count);
      }
    }
  }

  virtual void setCursorPosition(int x, int y) = 0;
  // Visible or hidden, and the size in percent (values outside 1..100 keep
  // the current size).
  virtual void setCursorInfo(bool visible, int size) = 0;
  virtual CursorState cursor() const = 0;

  virtual void setTitle(std::string_view title) = 0;

  // True when an input record is waiting; waits at most timeoutMs for one
  // (0: only looks).
  virtual bool waitForInput(int timeoutMs) = 0;
  // Takes the next input record; false when none is waiting.
  virtual bool readInput(InputRecord& record) = 0;

  // Makes everything written so far visible. Writes are only collected until
  // then: the text UI flushes once per turn of its event loop.
  virtual void flush() {}
  // Gives the device back in the state it was found (the terminal leaves its
  // raw mode and alternate screen). Drawing afterwards takes it again.
  virtual void release() {}
  // True when the console shows on a real terminal.
  virtual bool isInteractive() const { return false; }
  // Runs a program to its end. A terminal console hands the terminal over to
  // it and takes it back afterwards, everything to be drawn again; a console
  // without a device gives it no input and drops its output.
  virtual ProgramRun runProgram(const ProgramRequest& request);
};

}  // namespace vt::platform
