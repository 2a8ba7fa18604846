/*
 * Keeps a list of live screens, with the last one made being current, and routes every free
 * drawing function to that screen; without one, they do nothing or return 0 or null. Views fill
 * the draw buffer by index, then writeRows copies its start onto screen rows. TScreen clips those
 * rows to its size before passing them to the console. Open view places are kept so that resized
 * and redrawOpenViews can draw every view again.
 */
#include "ui/screen.h"

#include <algorithm>
#include <vector>

#include "base/colour_table.h"
#include "ui/screen_place.h"
#include "ui/view.h"

namespace vt {
namespace {

// Room for one long row of text even on the smallest screens.
constexpr int32_t kMinimumDrawBuffer = 512;

// Live screens, the current one last. Never destroyed: a screen kept in a
// static may end after this list would otherwise have gone at exit.
std::vector<TScreen*>& liveScreens() {
  static auto* screens = new std::vector<TScreen*>();
  return *screens;
}

// Holds the screen made by initScreen; other screens may be made and destroyed over it.
std::unique_ptr<TScreen>& processScreen() {
  static std::unique_ptr<TScreen> screen;
  return screen;
}

}  // namespace

TScreen::TScreen(std::unique_ptr<platform::Console> console) : console_(std::move(console)) {
  width_ = console_->width();
  height_ = console_->height();
  // At least 512 cells: an 80 × 25 console gets 2000, and a 10 × 5 one still gets 512.
  drawBuffer_.assign(static_cast<size_t>(std::max(width_ * height_, kMinimumDrawBuffer)),
                     platform::kBlankCell);
  liveScreens().push_back(this);
}

TScreen::~TScreen() {
  // Places that are still open lose their pointer to this screen.
  for (TScreenPlace* place : openViews_) place->screen_ = nullptr;
  std::vector<TScreen*>& screens = liveScreens();
  // After the removal, whichever screen is last in the list becomes current.
  screens.erase(std::remove(screens.begin(), screens.end(), this), screens.end());
}

void TScreen::writeCells(int x, int y, const Cell* cells, int count) {
  if (y < 0 || y >= height_ || count <= 0) return;
  const int first = std::max(x, 0);
  // Example: x -3 with count 10 on 80 columns writes columns 0 .. 6 from cells[3].
  const int end = std::min(x + count, width_);
  if (first < end) console_->writeCells(first, y, cells + (first - x), end - first);
}

void TScreen::readCells(int x, int y, Cell* cells, int count) const {
  if (count <= 0) return;
  // Blanked first, so the parts clipped away read as blanks.
  std::fill(cells, cells + count, platform::kBlankCell);
  if (y < 0 || y >= height_) return;
  const int first = std::max(x, 0);
  const int end = std::min(x + count, width_);
  if (first < end) console_->readCells(first, y, cells + (first - x), end - first);
}

void TScreen::scrollRows(int x, int count, int top, int bottom, int lines) {
  const int first = std::max(x, 0);
  const int end = std::min(x + count, width_);
  top = std::max(top, 0);
  bottom = std::min(bottom, height_ - 1);
  // A block of a single row, or of none, is left alone.
  if (first < end && top < bottom) console_->scrollRows(first, end - first, top, bottom, lines);
}

void TScreen::flush() {
  console_->flush();
}

void TScreen::resized() {
  width_ = console_->width();
  height_ = console_->height();
  drawBuffer_.assign(static_cast<size_t>(std::max(width_ * height_, kMinimumDrawBuffer)),
                     platform::kBlankCell);
  // Cells saved under an earlier count are stale from here on.
  ++sizeGeneration_;
  // A view may close others while it moves; walk a copy.
  const std::vector<TScreenPlace*> places = openViews_;
  for (TScreenPlace* place : places) {
    if (place->view()) place->view()->screenResized();
  }
  redrawOpenViews();
}

void TScreen::redrawOpenViews() {
  const std::vector<Cell> blankRow(static_cast<size_t>(std::max(width_, 0)), platform::kBlankCell);
  // Every row is blanked first; the views then draw in opening order, so later ones end up on top.
  for (int y = 0; y < height_; ++y) writeCells(0, y, blankRow.data(), width_);
  const std::vector<TScreenPlace*> places = openViews_;
  for (TScreenPlace* place : places) {
    if (place->view()) place->view()->drawView();
  }
}

TScreen* currentScreen() {
  const std::vector<TScreen*>& screens = liveScreens();
  return screens.empty() ? nullptr : screens.back();
}

void initScreen(std::unique_ptr<platform::Console> console) {
  // The old process screen leaves the live list before the new one joins it; a null console leaves
  // no process screen at all.
  processScreen().reset();
  if (console) processScreen() = std::make_unique<TScreen>(std::move(console));
}

void doneScreen() {
  std::unique_ptr<TScreen>& screen = processScreen();
  if (!screen) return;
  screen->console().setCursorInfo(true, 12);  // cursor shape 1
  screen->console().release();
  screen.reset();
}

platform::Console* screenConsole() {
  TScreen* screen = currentScreen();
  return screen ? &screen->console() : nullptr;
}

void flushScreen() {
  if (TScreen* screen = currentScreen()) screen->flush();
}

int32_t screenWidth() {
  TScreen* screen = currentScreen();
  return screen ? screen->width() : 0;
}
int32_t screenHeight() {
  TScreen* screen = currentScreen();
  return screen ? screen->height() : 0;
}
Cell* drawBuffer() {
  TScreen* screen = currentScreen();
  return screen ? screen->drawBuffer() : nullptr;
}
int32_t drawBufferSize() {
  TScreen* screen = currentScreen();
  return screen ? screen->drawBufferSize() : 0;
}

void clearScreen() {
  // Only the first row of the buffer is filled; writeRows copies it to every row.
  fillCells(0, screenWidth(), ' ', 0x07);
  writeRows(0, 0, screenWidth(), screenHeight());
  setCursorPos(0, 0);
}

void fillCells(int index, int count, uint8_t character, uint8_t attribute) {
  Cell* buffer = drawBuffer();
  // Indices are clipped to 0 .. size-1, and a negative count fills nothing.
  int end = std::min(index + std::max(count, 0), drawBufferSize());
  for (int i = std::max(index, 0); i < end; ++i)
    buffer[i] = platform::makeCell(character, attribute);
}

void putStr(int index, std::string_view text, uint8_t attribute) {
  Cell* buffer = drawBuffer();
  const int size = drawBufferSize();
  for (char c : text) {
    if (index >= size) break;
    // Negative indices take no cell but still advance, so text can start left of the buffer.
    if (index >= 0) buffer[index] = platform::makeCell(static_cast<uint8_t>(c), attribute);
    ++index;
  }
}

void putCStr(int index, std::string_view text, uint16_t attributePair) {
  Cell* buffer = drawBuffer();
  const int size = drawBufferSize();
  bool highlight = false;
  for (char c : text) {
    // Example: "\bO\bpen" with pair 0x1F07 writes O in 0x1F and "pen" in 0x07, four cells in all.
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
  // A 0x08 as the last byte has no letter after it.
  if (at == std::string_view::npos || at + 1 >= text.size()) return 0;
  uint8_t c = static_cast<uint8_t>(text[at + 1]);
  return c >= 'a' && c <= 'z' ? static_cast<uint8_t>(c - 32) : c;
}

void writeRows(int x, int y, int count, int rows) {
  TScreen* screen = currentScreen();
  if (!screen || count <= 0) return;
  // The same buffer start goes to every row, so a block of rows repeats one row.
  count = std::min(count, screen->drawBufferSize());
  for (int row = 0; row < rows; ++row) screen->writeCells(x, y + row, screen->drawBuffer(), count);
}

void readCells(int x, int y, int count, int rows, Cell* cells) {
  TScreen* screen = currentScreen();
  if (count <= 0) return;
  for (int row = 0; row < rows; ++row) {
    // The array holds rows × count cells, one row after another.
    Cell* target = cells + static_cast<size_t>(row) * static_cast<size_t>(count);
    if (screen) {
      screen->readCells(x, y + row, target, count);
    } else {
      std::fill(target, target + count, platform::kBlankCell);
    }
  }
}

void writeCells(int x, int y, int count, int rows, const Cell* cells) {
  TScreen* screen = currentScreen();
  if (!screen || count <= 0) return;
  for (int row = 0; row < rows; ++row) {
    screen->writeCells(x, y + row, cells + static_cast<size_t>(row) * static_cast<size_t>(count),
                       count);
  }
}

void scrollUp(int x, int y, int count, int rows) {
  TScreen* screen = currentScreen();
  if (!screen || count <= 0) return;
  screen->scrollRows(x, count, y, y + rows - 1, 1);
}

void scrollDown(int x, int y, int count, int rows) {
  TScreen* screen = currentScreen();
  if (!screen || count <= 0) return;
  // The range starts one row below scrollUp's, so row y is never touched.
  screen->scrollRows(x, count, y + 1, y + rows, -1);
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
  // Position, visibility and size are all saved, so restoreCursor puts back both where the cursor
  // was and its shape.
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
  uint16_t low = colourAt(pair & 0xFF);
  // A high byte of 0 gives 0 rather than colour 0: 0x0005 yields only colourAt(5), in the low
  // byte.
  uint16_t high = (pair >> 8) != 0 ? colourAt(pair >> 8) : 0;
  return static_cast<uint16_t>(high << 8 | low);
}

}  // namespace vt
