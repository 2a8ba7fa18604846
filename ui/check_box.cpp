/*
 * Draws and drives a check box whose state lives in state16, which getData and setData copy as two
 * raw bytes.
 */
#include "ui/check_box.h"

#include <cstring>

#include "base/colour_table.h"
#include "ui/key_codes.h"
#include "ui/screen.h"

namespace vt {

TCheckBox::TCheckBox(const TRect& bounds, std::string_view text) : TControl(bounds), text_(text) {
  options = ofSelectable;
  eventMask = evKey;
}

void TCheckBox::draw() {
  const uint16_t pair = focused() ? colourPair(0x1414) : colourPair(0x1410);
  // The whole row is painted in the dialog colour first; the brackets go at column 1, the mark at
  // 2 and the text at 5.
  fill(0, width, ' ', colour(Colour::DialogWindow));
  putStr(1, "[ ]", static_cast<uint8_t>(pair));
  if (state16 != 0) putStr(2, "*", static_cast<uint8_t>(pair));
  putCStr(5, text_, pair);
  writeLine(0, 0, width, 1);
  if (focused()) {
    setCursor(2, 0, 1);
  }
}

void TCheckBox::toggle() {
  // Any nonzero state counts as checked and toggles to 0.
  state16 = state16 != 0 ? 0 : 1;
  draw();
}

void TCheckBox::handleEvent(TEvent& event) {
  if (event.kind != evKey) return;
  const KeyCode key = static_cast<KeyCode>(event.code);
  if (focused()) {
    if (key == kbEnter) {
      // Enter is rewritten as Tab instead of being consumed.
      event.code = kbTab;
      return;
    }
    if (key == kbSpace) {
      toggle();
      return;
    }
  }
  const uint8_t letter = hotLetter(text_);
  // The hot letter works with or without the focus, and it also focuses the box.
  if (letter != 0 && getAltChar(key) == letter) {
    toggle();
    select();
  }
}

void TCheckBox::getData(void* destination) {
  // Copies exactly sizeof state16, two bytes, matching dataSize.
  std::memcpy(destination, &state16, sizeof state16);
}

void TCheckBox::setData(const void* source) {
  std::memcpy(&state16, source, sizeof state16);
}

}  // namespace vt
