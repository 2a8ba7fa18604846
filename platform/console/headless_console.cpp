/*
 * Keeps the screen in a row-major vector, width_ cells per row, so cell (x, y) sits at index y *
 * width_ + x. Writes outside the buffer are dropped and reads outside it give kBlankCell. Input is
 * a deque the caller fills, directly or through keyCodeRecord, and whenEmpty_ lets a test refill
 * or end it at the moment a wait or read finds it empty. Each program run is recorded, and its
 * output is captured through a temporary file.
 */
#include "platform/console/headless_console.h"

#include <algorithm>
#include <cstdio>

#include "platform/console/pc_keyboard.h"

namespace vt::platform {

// Sizes below 1 become 1, so the buffer always has at least one cell: HeadlessConsole(0, 5) is 1
// by 5.
HeadlessConsole::HeadlessConsole(int width, int height)
    : width_(std::max(width, 1)),
      height_(std::max(height, 1)),
      cells_(static_cast<size_t>(width_) * static_cast<size_t>(height_), kBlankCell) {}

void HeadlessConsole::writeCells(int x, int y, const Cell* cells, int count) {
  if (y < 0 || y >= height_) return;
  for (int i = 0; i < count; ++i) {
    int column = x + i;
    if (column >= 0 && column < width_) {
      cells_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(column)] =
          cells[i];
    }
  }
}

void HeadlessConsole::readCells(int x, int y, Cell* cells, int count) const {
  for (int i = 0; i < count; ++i) cells[i] = cellAt(x + i, y);
}

void HeadlessConsole::setCursorPosition(int x, int y) {
  cursor_.x = x;
  cursor_.y = y;
}

void HeadlessConsole::setCursorInfo(bool visible, int size) {
  cursor_.visible = visible;
  if (size >= 1 && size <= 100) cursor_.size = size;
}

bool HeadlessConsole::waitForInput(int timeoutMs) {
  // polling_ is true only while the callback runs, so the callback can tell a poll (timeout 0)
  // from a wait; no timeout ever blocks here.
  polling_ = timeoutMs == 0;
  if (input_.empty() && whenEmpty_) whenEmpty_(*this);
  polling_ = false;
  return !input_.empty();
}

bool HeadlessConsole::readInput(InputRecord& record) {
  // A read that finds the queue empty calls the callback too, so a loop that reads without waiting
  // first still reaches it; polling() is false then.
  if (input_.empty() && whenEmpty_) whenEmpty_(*this);
  if (input_.empty()) return false;
  record = input_.front();
  input_.pop_front();
  return true;
}

void HeadlessConsole::typeKeys(std::initializer_list<uint16_t> keyCodes) {
  for (uint16_t code : keyCodes) input_.push_back(keyCodeRecord(code));
}

void HeadlessConsole::resize(int width, int height) {
  const int newWidth = std::max(width, 1);
  const int newHeight = std::max(height, 1);
  std::vector<Cell> resized(static_cast<size_t>(newWidth) * static_cast<size_t>(newHeight),
                            kBlankCell);
  // Copies the overlap of the old and new sizes. cellAt still uses the old width_, so width_ and
  // height_ change only after the copy. Going from 80x25 to 40x30 keeps columns 0..39 of rows
  // 0..24 and leaves rows 25..29 blank.
  for (int y = 0; y < std::min(height_, newHeight); ++y) {
    for (int x = 0; x < std::min(width_, newWidth); ++x) {
      resized[static_cast<size_t>(y) * static_cast<size_t>(newWidth) + static_cast<size_t>(x)] =
          cellAt(x, y);
    }
  }
  cells_ = std::move(resized);
  width_ = newWidth;
  height_ = newHeight;
  InputRecord record;
  record.kind = InputRecord::Kind::Resize;
  input_.push_back(record);
}

Cell HeadlessConsole::cellAt(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return kBlankCell;
  return cells_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
}

std::string HeadlessConsole::rowText(int y) const {
  return textAt(0, y, width_);
}

std::string HeadlessConsole::textAt(int x, int y, int count) const {
  std::string text;
  for (int i = 0; i < count; ++i) text.push_back(static_cast<char>(characterAt(x + i, y)));
  return text;
}

ProgramRun HeadlessConsole::runProgram(const ProgramRequest& request) {
  programsRun_.push_back(request);
  programOutput_.clear();
  std::FILE* captured = std::tmpfile();
  // The request is already recorded; the base run then sends the output to /dev/null and
  // programOutput() stays empty.
  if (captured == nullptr) return Console::runProgram(request);
  ProgramRun run = platform::runProgram(request, fileno(captured));
  {
    std::rewind(captured);
    char buffer[4096];
    size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, captured)) > 0) {
      programOutput_.append(buffer, got);
      // Trimming after each chunk keeps only the tail. With 70000 bytes written, the first 4464
      // are dropped and the last 65536 remain.
      if (programOutput_.size() > kMaxProgramOutput)
        programOutput_.erase(0, programOutput_.size() - kMaxProgramOutput);
    }
    std::fclose(captured);
  }
  return run;
}

void HeadlessConsole::fill(Cell cell) {
  std::fill(cells_.begin(), cells_.end(), cell);
}

}  // namespace vt::platform
