#include "ui/screen.h"

#include <algorithm>
#include <vector>

#include "base/colour_table.h"

namespace vt {
namespace {

// Room for one long row of text even on the smallest screens.
constexpr int32_t kMinimumDrawBuffer = 512;

struct ScreenState {
  std::unique_ptr<platform::Console> console;
  int32_t width = 0;
  int32_t height = 0;
  std::vector<Cell> drawBuffer;
};

ScreenState& state() {
  static ScreenState screen;
  return screen;
}

}  // namespace

void initScreen(std::unique_ptr<platform::Console> console) {
  ScreenState& s = state();
  s.console = std::move(console);
  s.width = s.console ? s.console->width() : 0;
  s.height = s.console ? s.console->height() : 0;
  s.drawBuffer.assign(static_cast<size_t>(std::max(s.width * s.height, kMinimumDrawBuffer)),
                      platform::kBlankCell);
}

void doneScreen() {
  ScreenState& s = state();
  if (s.console) {
    setCursorShape(1);
    s.console->release();
  }
  s.console.reset();
  s.drawBuffer.clear();
  s.drawBuffer.shrink_to_fit();
  s.width = s.height = 0;
}

platform::Console* screenConsole() {
  return state().console.get();
}
int32_t screenWidth() {
  return state().width;
}
int32_t screenHeight() {
  return state().height;
}
Cell* drawBuffer() {
  return state().drawBuffer.data();
}
int32_t drawBufferSize() {
  return static_cast<int32_t>(state().drawBuffer.size());
}

void clearScreen() {
  fillCells(0, screenWidth(), ' ', 0x07);
  writeRows(0, 0, screenWidth(), screenHeight());
  setCursorPos(0, 0);
}

void fillCells(int index, int count, uint8_t character, uint8_t attribute) {
  Cell* buffer = drawBuffer();
  int end = std::min(index + std::max(count, 0), drawBufferSize());
  for (int i = std::max(index, 0); i < end; ++i)
    buffer[i] = platform::makeCell(character, attribute);
}

void putStr(int index, std::string_view text, uint8_t attribute) {
  Cell* buffer = drawBuffer();
  const int size = drawBufferSize();
  for (char c : text) {
    if (index >= size) break;
    if (index >= 0) buffer[index] = platform::makeCell(static_cast<uint8_t>(c), attribute);
    ++index;
  }
}

void putCStr(int index, std::string_view text, uint16_t attributePair) {
  Cell* buffer = drawBuffer();
  const int size = drawBufferSize();
  bool highlight = false;
  for (char c : text) {
    if (c == '\b') {
      highlight = !highlight;
      continue;
    }
    if (index >= size) break;
    uint8_t attribute = static_cast<uint8_t>(highlight ? attributePair >> 8 : attributePair);
    if (index >= 0) buffer[index] = platform::makeCell(static_cast<uint8_t>(c), attribute);
    ++index;
  }
}

int visibleLength(std::string_view text) {
  return static_cast<int>(text.size() -
                          static_cast<size_t>(std::count(text.begin(), text.end(), '\b')));
}

uint8_t hotLetter(std::string_view text) {
  size_t at = text.find('\b');
  if (at == std::string_view::npos || at + 1 >= text.size()) return 0;
  uint8_t c = static_cast<uint8_t>(text[at + 1]);
  return c >= 'a' && c <= 'z' ? static_cast<uint8_t>(c - 32) : c;
}

void writeRows(int x, int y, int count, int rows) {
  platform::Console* console = screenConsole();
  if (!console || count <= 0) return;
  count = std::min(count, drawBufferSize());
  for (int row = 0; row < rows; ++row) console->writeCells(x, y + row, drawBuffer(), count);
}

void readCells(int x, int y, int count, int rows, Cell* cells) {
  platform::Console* console = screenConsole();
  if (count <= 0) return;
  for (int row = 0; row < rows; ++row) {
    Cell* target = cells + static_cast<size_t>(row) * static_cast<size_t>(count);
    if (console) {
      console->readCells(x, y + row, target, count);
    } else {
      std::fill(target, target + count, platform::kBlankCell);
    }
  }
}

void writeCells(int x, int y, int count, int rows, const Cell* cells) {
  platform::Console* console = screenConsole();
  if (!console || count <= 0) return;
  for (int row = 0; row < rows; ++row) {
    console->writeCells(x, y + row, cells + static_cast<size_t>(row) * static_cast<size_t>(count),
                        count);
  }
}

void scrollUp(int x, int y, int count, int rows) {
  platform::Console* console = screenConsole();
  if (!console || count <= 0) return;
  std::vector<Cell> line(static_cast<size_t>(count));
  for (int row = y; row < y + rows - 1; ++row) {
    console->readCells(x, row + 1, line.data(), count);
    console->writeCells(x, row, line.data(), count);
  }
}

void scrollDown(int x, int y, int count, int rows) {
  platform::Console* console = screenConsole();
  if (!console || count <= 0) return;
  std::vector<Cell> line(static_cast<size_t>(count));
  for (int row = y + rows - 1; row >= y + 1; --row) {
    console->readCells(x, row, line.data(), count);
    console->writeCells(x, row + 1, line.data(), count);
  }
}

void setCursorPos(int x, int y) {
  if (platform::Console* console = screenConsole()) console->setCursorPosition(x, y);
}

void setCursorShape(int shape) {
  platform::Console* console = screenConsole();
  if (!console) return;
  switch (shape) {
    case 0:
      console->setCursorInfo(false, 0);
      break;
    case 1:
      console->setCursorInfo(true, 12);
      break;
    case 2:
      console->setCursorInfo(true, 49);
      break;
    default:
      break;
  }
}

void saveCursor(SavedCursor& saved) {
  platform::Console* console = screenConsole();
  if (!console) return;
  platform::CursorState cursor = console->cursor();
  saved.x = cursor.x;
  saved.y = cursor.y;
  saved.visible = cursor.visible;
  saved.size = cursor.size;
}

void restoreCursor(const SavedCursor& saved) {
  platform::Console* console = screenConsole();
  if (!console) return;
  console->setCursorPosition(saved.x, saved.y);
  console->setCursorInfo(saved.visible, saved.size);
}

uint16_t colourPair(uint16_t pair) {
  uint16_t low = colour(pair & 0xFF);
  uint16_t high = (pair >> 8) != 0 ? colour(pair >> 8) : 0;
  return static_cast<uint16_t>(high << 8 | low);
}

}  // namespace vt
