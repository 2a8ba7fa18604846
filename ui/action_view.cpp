/*
 * Makes a selectable control that takes only key events and turns Enter or Space into press()
 * while it has the focus.
 */
#include "ui/action_view.h"

#include "ui/key_codes.h"

namespace vt {

TActionView::TActionView(const TRect& bounds) : TControl(bounds) {
  options = ofSelectable;
  eventMask = evKey;
}

void TActionView::handleEvent(TEvent& event) {
  if (!focused() || event.kind != evKey) return;
  if (event.code == kbEnter || event.code == kbSpace) press(event);
}

}  // namespace vt
