/*
 * Calls onEnter when the focused line gets Enter, then handles the key as usual.
 */
#include "writer/enter_input_line.h"

#include "ui/key_codes.h"

namespace vt {

void TEnterInputLine::handleEvent(TEvent& event) {
  if (focused() && event.kind == evKey && event.code == kbEnter && onEnter) onEnter();
  TInputLine::handleEvent(event);
}

}  // namespace vt
