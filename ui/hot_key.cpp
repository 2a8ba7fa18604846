/*
 * Turns one matching key event into a command event by rewriting the event in place.
 */
#include "ui/hot_key.h"

namespace vt {

THotKey::THotKey(KeyCode keyCode, int32_t commandCode)
    : TControl(TRect(0, 0, -1, -1)), key(keyCode), command(commandCode) {
  eventMask = evKey;
  // Only the form with key and command both 0 can take the focus.
  if (key == 0 && command == 0) options = ofSelectable;
}

void THotKey::handleEvent(TEvent& event) {
  if (event.kind == evKey && key != 0 && event.code == key) {
    event.kind = evCommand;
    event.code = command;
  }
}

}  // namespace vt
