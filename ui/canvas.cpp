/*
 * Canvases made by part and reaching copy their parent and shift the origin; part also narrows the
 * clip. Every drawing call builds a row of cells and hands it to writeCells, the one place that
 * clips rows and columns and forwards the visible run to the screen.
 */
#include "ui/canvas.h"

#include <algorithm>
#include <vector>

#include "ui/frame.h"
#include "ui/screen.h"

namespace vt {

TCanvas::TCanvas(TScreen& screen)
    : screen_(&screen),
      width_(screen.width()),
      height_(screen.height()),
      clipRight_(screen.width()),
      clipBottom_(screen.height()) {}

// The parent's clip is kept unchanged; negative sizes become 0.
TCanvas TCanvas::reaching(int x, int y, int width, int height) const {
  TCanvas canvas = *this;
  canvas.originX_ = originX_ + x;
  canvas.originY_ = originY_ + y;
  canvas.width_ = std::max(width, 0);
  canvas.height_ = std::max(height, 0);
  return canvas;
}

TCanvas TCanvas::part(int x, int y, int width, int height) const {
  TCanvas canvas = reaching(x, y, width, height);
  // The clip is the intersection: with a parent clip of 0..80, a part at x=70 of width 20 clips to
  // 70..80.
  canvas.clipLeft_ = std::max(clipLeft_, canvas.originX_);
  canvas.clipTop_ = std::max(clipTop_, canvas.originY_);
  canvas.clipRight_ = std::min(clipRight_, canvas.originX_ + canvas.width_);
  canvas.clipBottom_ = std::min(clipBottom_, canvas.originY_ + canvas.height_);
  return canvas;
}

void TCanvas::writeCells(int x, int y, const Cell* cells, int count) {
  const int row = originY_ + y;
  // A canvas without a screen drops everything; a row outside the clip is dropped whole.
  if (!screen_ || row < clipTop_ || row >= clipBottom_ || count <= 0) return;
  const int first = std::max(originX_ + x, clipLeft_);
  const int end = std::min(originX_ + x + count, clipRight_);
  if (first >= end) return;
  // The pointer skips cells left of the clip. Example: origin 10, x=-3 and clipLeft 10 give
  // first=10, so 3 cells are skipped.
  screen_->writeCells(first, row, cells + (first - originX_ - x), end - first);
}

void TCanvas::fill(int x, int y, int count, uint8_t character, uint8_t attribute) {
  // Only the visible cells are built.
  const int first = std::max(x, clipLeft_ - originX_);
  const int end = std::min(x + std::max(count, 0), clipRight_ - originX_);
  if (first >= end) return;
  std::vector<Cell> cells(static_cast<size_t>(end - first),
                          platform::makeCell(character, attribute));
  writeCells(first, y, cells.data(), end - first);
}

void TCanvas::fillRect(int x, int y, int width, int height, uint8_t character, uint8_t attribute) {
  // A height of 0 or less draws nothing.
  for (int row = 0; row < height; ++row) fill(x, y + row, width, character, attribute);
}

void TCanvas::putStr(int x, int y, std::string_view text, uint8_t attribute) {
  std::vector<Cell> cells;
  cells.reserve(text.size());
  for (char c : text) cells.push_back(platform::makeCell(static_cast<uint8_t>(c), attribute));
  writeCells(x, y, cells.data(), static_cast<int>(cells.size()));
}

void TCanvas::putCStr(int x, int y, std::string_view text, uint16_t attributePair) {
  std::vector<Cell> cells;
  cells.reserve(text.size());
  bool highlight = false;
  for (char c : text) {
    if (c == '\b') {
      highlight = !highlight;
      continue;
    }
    uint8_t attribute = static_cast<uint8_t>(highlight ? attributePair >> 8 : attributePair);
    cells.push_back(platform::makeCell(static_cast<uint8_t>(c), attribute));
  }
  // The row is as long as the bytes other than 0x08.
  writeCells(x, y, cells.data(), static_cast<int>(cells.size()));
}

void TCanvas::frame(int x, int y, int width, int height, uint8_t attribute, int style) {
  if (width <= 0 || height <= 0) return;
  auto edgeRow = [&](int leftPiece, int middlePiece, int rightPiece, int row) {
    std::vector<Cell> cells(static_cast<size_t>(width),
                            platform::makeCell(frameChar(middlePiece, style), attribute));
    cells.front() = platform::makeCell(frameChar(leftPiece, style), attribute);
    cells.back() = platform::makeCell(frameChar(rightPiece, style), attribute);
    writeCells(x, row, cells.data(), width);
  };
  edgeRow(kTopLeft, kTopEdge, kTopRight, y);
  const Cell side = platform::makeCell(frameChar(kRightEdge, style), attribute);
  // Both sides use the right-edge piece. With a height under 3 there are no side rows, and with a
  // height of 1 the bottom row overwrites the top.
  for (int row = y + 1; row <= y + height - 2; ++row) {
    writeCells(x, row, &side, 1);
    writeCells(x + width - 1, row, &side, 1);
  }
  edgeRow(kBottomLeft, kBottomEdge, kBottomRight, y + height - 1);
}

}  // namespace vt
