/*
 * Builds a framed window that saves the screen under it for its whole life. The constructor
 * centres the window as its flags ask and then opens its screen place over the final rectangle;
 * the destructor restores the cells. The background and frame are painted through a canvas, and
 * separators are drawn with frame pieces that join the border.
 */
#include "ui/window_base.h"

#include "base/colour_table.h"
#include "ui/frame.h"
#include "ui/screen.h"

namespace vt {

TWindowBase::TWindowBase(const TRect& bounds, uint32_t windowFlags)
    : TWindowBase(bounds, colour(Colour::WindowDefault), colour(Colour::WindowDefault), 2,
                  windowFlags) {}

TWindowBase::TWindowBase(const TRect& bounds, uint8_t backgroundAttribute, uint8_t frame, int style,
                         uint32_t windowFlags)
    : TView(bounds),
      frameAttribute(frame),
      frameStyle(style),
      background(backgroundAttribute),
      flags(windowFlags) {
  int32_t l = left, t = top;
  centre(l, t);
  // The corners are set before the place opens, so the cells saved are the ones under the centred
  // window.
  setCorners(l, t, l + width - 1, t + height - 1);
  place_.open(*this, *this);
}

void TWindowBase::centre(int32_t& l, int32_t& t) const {
  // A 40-wide window on an 80-column screen gets left 20; a window wider than the screen gets a
  // negative left.
  if (flags & wfCentreX) l = (screenWidth() - width) / 2;
  if (flags & wfCentreY) t = (screenHeight() - height) / 2;
}

TWindowBase::~TWindowBase() {
  place_.close();
}

void TWindowBase::drawWindow() {
  TView::drawView();
}

void TWindowBase::draw(TCanvas& canvas) {
  if (frameStyle == 0) return;
  canvas.fillRect(0, 0, width, height, ' ', background);
  canvas.frame(0, 0, width, height, frameAttribute, frameStyle);
}

void TWindowBase::screenResized() {
  int32_t l = left, t = top;
  centre(l, t);
  if (l != left || t != top) moveBy(l - left, t - top);
}

void TWindowBase::drawSeparator(const TRect& line) {
  if (line.width <= 0 || line.height <= 0) return;
  if (line.left == line.right) {
    int x = line.left - left;
    for (int row = line.top; row <= line.bottom; ++row) {
      int piece = kVertical;
      // The end pieces change where the line reaches the window's top or bottom row; a one-row
      // line gets only the top piece.
      if (row == line.top) piece = row == top ? kVerticalMeetsTop : kVerticalStart;
      if (row == line.bottom && row != line.top) {
        piece = row == bottom ? kVerticalMeetsBottom : kVerticalEnd;
      }
      fill(0, 1, frameChar(piece, frameStyle), frameAttribute);
      writeLine(x, row - top, 1, 1);
    }
    return;
  }
  const int count = line.width;
  fill(0, count, frameChar(kHorizontal, frameStyle), frameAttribute);
  fill(0, 1, frameChar(line.left == left ? kHorizontalMeetsLeft : kHorizontalStart, frameStyle),
       frameAttribute);
  fill(count - 1, 1,
       frameChar(line.right == right ? kHorizontalMeetsRight : kHorizontalEnd, frameStyle),
       frameAttribute);
  writeLine(line.left - left, line.top - top, count, 1);
}

}  // namespace vt
