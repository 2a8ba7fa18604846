/*
 * Draws a centred, framed box in the information colours with one text row and, optionally, a bar
 * row under it, and keeps it centred when the screen is resized. The box size given at
 * construction is stored, so screenResized can work out the centred place again. One
 * function-local static slot holds the window that the helpers share.
 */
#include "ui/info_window.h"

#include <algorithm>

#include "base/colour_table.h"
#include "ui/screen.h"

namespace vt {
namespace {

constexpr uint8_t kBarEmpty = 0xB0;
constexpr uint8_t kBarFull = 0xB2;

// A box wider or taller than the screen starts at column or row 0. Example: screen width 80 and
// width 40 give x 20 and right 59.
TRect centredBounds(int width, int height) {
  const int x = std::max((screenWidth() - width) / 2, 0);
  const int y = std::max((screenHeight() - height) / 2, 0);
  return TRect(x, y, x + width - 1, y + height - 1);
}

}  // namespace

TInfoWindow::TInfoWindow(int boxWidth, int boxHeight, bool bar)
    : TWindowBase(centredBounds(boxWidth, boxHeight), colour(Colour::InfoWindow),
                  colour(Colour::InfoBorder), colour(Colour::InfoFrameStyle), 0),
      withBar(bar),
      boxWidth_(boxWidth),
      boxHeight_(boxHeight) {}

void TInfoWindow::draw(TCanvas& canvas) {
  TWindowBase::draw(canvas);
  if (frameStyle == 0) canvas.fillRect(0, 0, width, height, ' ', background);
  // Two cells stay free on each side inside the box.
  const int inside = std::max(width - 4, 0);
  if (textIsCaption) {
    canvas.putStr(2, 1, text, colour(Colour::InfoProgressBar));
  } else {
    canvas.fill(2, 1, inside, ' ', colour(Colour::InfoText));
    canvas.putStr(2, 1, std::string_view(text).substr(0, static_cast<size_t>(inside)),
                  colour(Colour::InfoText));
  }
  if (withBar) {
    const uint8_t attribute = colour(Colour::InfoProgressBar);
    canvas.fill(2, 2, inside, kBarEmpty, attribute);
    // The empty pattern is laid over the whole bar first. The full pattern then covers barCells
    // cells, capped at the bar width.
    canvas.fill(2, 2, std::min(barCells, inside), kBarFull, attribute);
  }
}

void TInfoWindow::screenResized() {
  TRect place = centredBounds(boxWidth_, boxHeight_);
  // Uses the stored box size, not the current width. The window moves only when the centred place
  // has changed.
  if (place.left != left || place.top != top) moveBy(place.left - left, place.top - top);
}

std::unique_ptr<TInfoWindow>& infoWindowSlot() {
  static std::unique_ptr<TInfoWindow> slot;
  return slot;
}

}  // namespace vt
