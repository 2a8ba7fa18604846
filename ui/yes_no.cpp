/*
 * A one-row answer field that draws its text with the cursor after it and turns yes and no keys
 * into cmOK and cmCancel commands; other keys pass through unchanged.
 */
#include "ui/yes_no.h"

#include <cstring>

#include "base/colour_table.h"
#include "ui/key_codes.h"

namespace vt {

TYesNo::TYesNo(const TRect& bounds, std::string_view text) : TControl(bounds), text_(text) {
  options = ofSelectable;
  eventMask = evKey;
}

void TYesNo::draw() {
  const uint8_t attribute = colour(Colour::InfoText);
  fill(0, width, ' ', attribute);
  putStr(0, text_, attribute);
  writeLine(0, 0, width, 1);
  setCursor(width, 0, 1);
}

void TYesNo::handleEvent(TEvent& event) {
  if (event.kind != evKey) return;
  const KeyCode key = static_cast<KeyCode>(event.code);
  // The low byte is the typed character; zero is excluded because strchr would match the string's
  // terminating nul.
  const char character = static_cast<char>(key & 0xFF);
  if (key == kbEnter || (character != 0 && std::strchr("jJyYzZ", character))) {
    event.kind = evCommand;
    event.code = cmOK;
  } else if (key == kbEsc || (character != 0 && std::strchr("nN", character))) {
    event.kind = evCommand;
    event.code = cmCancel;
  }
}

}  // namespace vt
