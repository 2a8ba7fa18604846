/*
 * Implements both ways a view draws. The classic calls pass to the shared draw-buffer helpers, and
 * writeLine copies that buffer onto the view's surface, while drawView paints into the view's
 * canvas. canvas and surface walk up the chain of containers to the screen.
 */
#include "ui/view.h"

#include <algorithm>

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
  TCanvas out = surface();
  // Never writes more cells than the draw buffer holds.
  count = std::min(count, drawBufferSize());
  for (int row = 0; row < rows; ++row) out.writeCells(x, y + row, drawBuffer(), count);
}

void TView::frame(int x, int y, int frameWidth, int frameHeight, uint8_t attribute, int style) {
  surface().frame(x, y, frameWidth, frameHeight, attribute, style);
}

void TView::writeCStr(int x, int y, std::string_view text, uint16_t attributePair) {
  putCStr(0, text, attributePair);
  writeLine(x, y, visibleLength(text), 1);
}

void TView::setCursor(int x, int y, int shape) {
  setCursorPos(left + x, top + y);
  setCursorShape(shape);
}

void TView::draw(TCanvas& /*canvas*/) {}

void TView::drawView() {
  TCanvas own = canvas();
  draw(own);
}

void TView::moveBy(int dx, int dy) {
  setCorners(left + dx, top + dy, right + dx, bottom + dy);
}

TCanvas TView::canvas() const {
  if (container) {
    // Offsets are relative to the container, whose canvas already has its own corner as origin: a
    // container at (10,5) and a view at (12,7) take the part at (2,2).
    return container->canvas().part(left - container->left, top - container->top, width, height);
  }
  TScreen* screen = currentScreen();
  return screen ? TCanvas(*screen).part(left, top, width, height) : TCanvas();
}

TCanvas TView::surface() const {
  if (container) {
    return container->canvas().reaching(left - container->left, top - container->top, width,
                                        height);
  }
  TScreen* screen = currentScreen();
  return screen ? TCanvas(*screen).reaching(left, top, width, height) : TCanvas();
}

TSavedView::TSavedView(const TRect& bounds) : TView(bounds) {
  place_.open(*this, *this);
}

TSavedView::~TSavedView() {
  place_.close();
}

}  // namespace vt
