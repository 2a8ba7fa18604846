/*
 * Clears the whole view in the pair's normal attribute, then paints one text line per row. Lines
 * beyond the view's height are dropped, and each line is cut at kMaxLine bytes.
 */
#include "ui/static_text.h"

#include <algorithm>

#include "ui/screen.h"

namespace vt {

TStaticText::TStaticText(const TRect& bounds, std::string_view text, uint16_t colours)
    : TControl(bounds), text_(text), colours_(colours) {}

void TStaticText::draw(TCanvas& canvas) {
  const uint16_t pair = colourPair(colours_);
  canvas.fillRect(0, 0, width, height, ' ', static_cast<uint8_t>(pair));
  std::string_view rest = text_;
  for (int row = 0; row < height && !rest.empty(); ++row) {
    size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    if (line.size() > kMaxLine) line = line.substr(0, kMaxLine);

    int x = 0;
    if (!line.empty() && line.front() == kCentre) {
      line.remove_prefix(1);
      // Centring uses visibleLength rather than the byte count; a line wider than the view starts
      // at column 0.
      x = std::max(0, (width - visibleLength(line)) / 2);
    }
    canvas.putCStr(x, row, line, pair);
  }
}

}  // namespace vt
