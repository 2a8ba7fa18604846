#include "ui/view.h"

#include "ui/frame.h"
#include "ui/screen.h"

namespace vt {

void TView::fill(int index, int count, uint8_t character, uint8_t attribute) {
  fillCells(index, count, character, attribute);
}

void TView::putCStr(int index, std::string_view text, uint16_t attributePair) {
  vt::putCStr(index, text, attributePair);
}

void TView::putStr(int index, std::string_view text, uint8_t attribute) {
  vt::putStr(index, text, attribute);
}

void TView::writeLine(int x, int y, int count, int rows) {
  writeRows(left + x, top + y, count, rows);
}

void TView::frame(int x, int y, int frameWidth, int frameHeight, uint8_t attribute, int style) {
  drawFrame(left + x, top + y, frameWidth, frameHeight, attribute, style);
}

void TView::writeCStr(int x, int y, std::string_view text, uint16_t attributePair) {
  putCStr(0, text, attributePair);
  writeLine(x, y, visibleLength(text), 1);
}

void TView::setCursor(int x, int y, int shape) {
  setCursorPos(left + x, top + y);
  setCursorShape(shape);
}

namespace {

std::vector<uint16_t> saveBlock(const TRect& r) {
  if (r.width <= 0 || r.height <= 0) return {};
  std::vector<uint16_t> cells(static_cast<size_t>(r.width) * static_cast<size_t>(r.height));
  readCells(r.left, r.top, r.width, r.height, cells.data());
  return cells;
}

}  // namespace

TSavedView::TSavedView(const TRect& bounds) : TView(bounds), savedCells_(saveBlock(*this)) {}

TSavedView::~TSavedView() {
  if (!savedCells_.empty()) writeCells(left, top, width, height, savedCells_.data());
}

}  // namespace vt
