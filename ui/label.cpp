/*
 * Draws a label's text on one row and moves the focus to its bound control when Alt plus the
 * text's hot letter arrives. The colours used depend on whether that control has the focus.
 */
#include "ui/label.h"

#include "base/colour_table.h"
#include "ui/group.h"
#include "ui/key_codes.h"
#include "ui/screen.h"

namespace vt {

const uint8_t TLabel::kPalette[5] = {16, 20, 20, 20, 16};

TLabel::TLabel(const TRect& bounds, std::string_view text, TControl* control)
    : TControl(bounds), text_(text), control_(control) {
  palette = kPalette;
  eventMask = evKey;
  // Gives the control a back-pointer to this label.
  if (control_) control_->label = this;
}

void TLabel::draw() {
  fill(0, width, ' ', colourAt(palette[0]));
  const bool active = control_ && control_->focused();
  // The pair holds the normal colour in the high byte and the highlight in the low byte: entries 1
  // and 2 when focused, else 3 and 4.
  const uint16_t pair = active ? colourPair(static_cast<uint16_t>(palette[2] | palette[1] << 8))
                               : colourPair(static_cast<uint16_t>(palette[4] | palette[3] << 8));
  putCStr(0, text_, pair);
  writeLine(0, 0, width, 1);
}

void TLabel::handleEvent(TEvent& event) {
  if (event.kind != evKey || !control_ || !owner) return;
  const uint8_t letter = hotLetter(text_);
  if (letter != 0 && getAltChar(static_cast<KeyCode>(event.code)) == letter) {
    // The event is left as it is after the focus moves.
    owner->selectView(control_);
  }
}

}  // namespace vt
