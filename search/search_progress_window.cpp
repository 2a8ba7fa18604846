/*
 * Draws the progress window of a running search. showArea, showMessage and showFinished store
 * their values in the window's fields, then redraw the whole view and flush the screen, so each
 * call shows at once. draw renders every row from the stored fields. showArea also sets the shown
 * message number back to the first of the range, so it must come before the showMessage calls for
 * that area.
 */
#include "search/search_progress_window.h"

#include <algorithm>
#include <string_view>

#include "base/colour_table.h"
#include "config/language.h"
#include "ui/screen.h"

namespace vt {
namespace {

constexpr int kWidth = 41;
constexpr int kHeight = 10;
constexpr int kTextColumn = 2;
constexpr int kSeparatorRow = 5;
constexpr uint8_t kSeparator = 0xC4;

// The window is centred and clamped at 0. On an 80 × 25 screen x = (80 - 40) / 2 = 20 and y = (25
// - 9) / 2 = 8, so it spans columns 20 to 60 and rows 8 to 17. A screen narrower than 40 columns
// puts it at column 0.
TRect placeOnScreen() {
  const int x = std::max((screenWidth() - (kWidth - 1)) / 2, 0);
  const int y = std::max((screenHeight() - (kHeight - 1)) / 2, 0);
  return TRect(x, y, x + kWidth - 1, y + kHeight - 1);
}

// A row's text, cut to the inside of the frame.
void putRow(TCanvas& canvas, int row, const std::string& text) {
  // Text has 41 - 4 = 37 cells. The row is blanked first, so a shorter value never leaves
  // characters of the longer one it replaces.
  const int room = kWidth - 2 * kTextColumn;
  const uint8_t attribute = colour(Colour::InfoWindow);
  canvas.fill(kTextColumn, row, room, ' ', attribute);
  canvas.putStr(kTextColumn, row, std::string_view(text).substr(0, static_cast<size_t>(room)),
                attribute);
}

}  // namespace

TSearchProgressWindow::TSearchProgressWindow()
    : TWindowBase(placeOnScreen(), colour(Colour::InfoWindow), colour(Colour::InfoBorder),
                  colour(Colour::InfoFrameStyle), 0) {}

void TSearchProgressWindow::showArea(const std::string& tag, uint32_t first, uint32_t last,
                                     uint32_t position) {
  tag_ = tag;
  first_ = first;
  last_ = last;
  position_ = position;
  number_ = first;
  drawView();
  flushScreen();
}

void TSearchProgressWindow::showMessage(uint32_t number, uint32_t found, uint32_t examined) {
  number_ = number;
  found_ = found;
  examined_ = examined;
  drawView();
  flushScreen();
}

void TSearchProgressWindow::showFinished() {
  finished_ = true;
  drawView();
  flushScreen();
}

void TSearchProgressWindow::draw(TCanvas& canvas) {
  TWindowBase::draw(canvas);
  // Row 5 is a separator line between the area rows (1 to 4) and the count rows (6 to 8).
  canvas.fill(1, kSeparatorRow, kWidth - 2, kSeparator, frameAttribute);
  putRow(canvas, 1, languageFormat(Text::SearchProgressArea, {tag_}));
  putRow(canvas, 2, languageFormat(Text::SearchProgressMessage, {number_}));
  putRow(canvas, 3, languageFormat(Text::SearchProgressFirst, {first_}));
  putRow(canvas, 4, languageFormat(Text::SearchProgressLast, {last_}));
  putRow(canvas, 6, languageFormat(Text::SearchProgressAreaNumber, {position_}));
  putRow(canvas, 7, languageFormat(Text::SearchProgressFound, {found_}));
  putRow(canvas, 8, languageFormat(Text::SearchProgressExamined, {examined_}));
  // The closing text is cut to 39 cells and centred in the bottom frame row, row 9: a 15-character
  // text starts at (41 - 15) / 2 = 13.
  if (finished_) {
    const std::string text = languageText(Text::SearchFinished);
    const std::string_view shown = std::string_view(text).substr(0, kWidth - 2);
    const int x = (kWidth - static_cast<int>(shown.size())) / 2;
    canvas.putStr(x, kHeight - 1, shown, frameAttribute);
  }
}

// After a resize the window is re-centred, and it is moved only when its centred place has
// changed.
void TSearchProgressWindow::screenResized() {
  const TRect place = placeOnScreen();
  if (place.left != left || place.top != top) moveBy(place.left - left, place.top - top);
}

}  // namespace vt
