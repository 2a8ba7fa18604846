// The screen side of the console driver: the draw buffer every view fills
// before writing finished rows, the drawing primitives, the cursor and the
// colour pairs. All positions are absolute screen cells (x column, y row).
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/console/console.h"

namespace vt {

using platform::Cell;

// Takes the console the UI draws on and sizes the draw buffer from it.
void initScreen(std::unique_ptr<platform::Console> console);
// Frees the buffers, sets the normal cursor and gives the console back.
void doneScreen();
// The console, or null outside initScreen/doneScreen.
platform::Console* screenConsole();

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
