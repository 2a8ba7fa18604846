// The screen side of the console driver: the screen the views draw on with
// its stack of open views, the draw buffer every view fills before writing
// finished rows, the drawing primitives, the cursor and the colour pairs. All
// positions are absolute screen cells (x column, y row).
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/console/console.h"

namespace vt {

using platform::Cell;

class TScreenPlace;

// The console as the views see it. Writes collect in the console and reach
// the device when the screen is flushed, once per turn of the event loop.
// The screen keeps the views that are open on it (windows, dialogs, the
// status line) in the order they were opened, so that after a resize it can
// draw them again at the new size: cells saved before a resize mean nothing
// afterwards.
//
// A screen becomes the current one (the one the drawing operations below
// use) when it is made, and stops being it when it is destroyed; the screen
// made before it is current again.
class TScreen {
 public:
  explicit TScreen(std::unique_ptr<platform::Console> console);
  ~TScreen();
  TScreen(const TScreen&) = delete;
  TScreen& operator=(const TScreen&) = delete;

  platform::Console& console() { return *console_; }
  int32_t width() const { return width_; }
  int32_t height() const { return height_; }

  // TDrawBuffer: at least width x height cells.
  Cell* drawBuffer() { return drawBuffer_.data(); }
  int32_t drawBufferSize() const { return static_cast<int32_t>(drawBuffer_.size()); }

  // count cells of row y from column x, clipped to the screen; outside it
  // cells read as blanks.
  void writeCells(int x, int y, const Cell* cells, int count);
  void readCells(int x, int y, Cell* cells, int count) const;
  // Moves the block of columns x .. x+count-1 in rows top .. bottom by
  // `lines` rows (up when positive), clipped to the screen; the rows left
  // behind keep their contents. The device scrolls when it can.
  void scrollRows(int x, int count, int top, int bottom, int lines);

  // Sends what changed to the device.
  void flush();
  // Takes the console's new size: every open view takes its place at the new
  // size, then the screen is drawn again from the views.
  void resized();
  // Blanks the screen and draws every open view again, first opened first.
  void redrawOpenViews();
  // Counts the resizes: cells saved under another count are stale.
  uint32_t sizeGeneration() const { return sizeGeneration_; }
  // The places of the open views, first opened first.
  const std::vector<TScreenPlace*>& openViews() const { return openViews_; }

 private:
  friend class TScreenPlace;  // opens and closes its entry

  std::unique_ptr<platform::Console> console_;
  int32_t width_ = 0;
  int32_t height_ = 0;
  std::vector<Cell> drawBuffer_;
  std::vector<TScreenPlace*> openViews_;
  uint32_t sizeGeneration_ = 0;
};

// The current screen, or null.
TScreen* currentScreen();

// A process-wide screen on the console the UI draws on, sized from it.
void initScreen(std::unique_ptr<platform::Console> console);
// Sets the normal cursor, gives the console back and frees the screen.
void doneScreen();
// The current screen's console, or null.
platform::Console* screenConsole();
// Sends what changed on the current screen to the device.
void flushScreen();

int32_t screenWidth();
int32_t screenHeight();

// TDrawBuffer: at least screen width x screen height cells. Drawing fills
// cells from an index into it and writes rows from its start.
Cell* drawBuffer();
int32_t drawBufferSize();

// Blanks in attribute 7 on every row; cursor to (0,0).
void clearScreen();
void fillCells(int index, int count, uint8_t character, uint8_t attribute);
// One cell per byte from index; nothing is written past the buffer's end.
void putStr(int index, std::string_view text, uint8_t attribute);
// As putStr, but each byte 0x08 switches between the normal (low byte) and
// highlight (high byte) attribute of the pair and takes no cell.
void putCStr(int index, std::string_view text, uint16_t attributePair);
int visibleLength(std::string_view text);
// The upper-cased character after the first 0x08, or 0.
uint8_t hotLetter(std::string_view text);

// Writes the first count cells of the draw buffer to rows y .. y+rows-1.
void writeRows(int x, int y, int count, int rows);
// A block of count x rows cells between the screen and an array.
void readCells(int x, int y, int count, int rows, Cell* cells);
void writeCells(int x, int y, int count, int rows, const Cell* cells);
// Rows y+1 .. y+rows-1 one row up; the last row keeps its contents.
void scrollUp(int x, int y, int count, int rows);
// Rows y+1 .. y+rows-1 one row down (to y+2 .. y+rows), last first; row
// y+1 keeps its contents.
void scrollDown(int x, int y, int count, int rows);

void setCursorPos(int x, int y);
// 0 hidden; 1 visible, 12 % of the cell; 2 visible, 49 % (overwrite mode);
// other values leave the cursor alone.
void setCursorShape(int shape);

struct SavedCursor {
  int x = 0;
  int y = 0;
  bool visible = true;
  int size = 25;
};
void saveCursor(SavedCursor& saved);
void restoreCursor(const SavedCursor& saved);

// Attribute pair of a colour pair: colour[low byte] in the low byte,
// colour[high byte] in the high byte when the high byte is not 0.
uint16_t colourPair(uint16_t pair);

}  // namespace vt
