/*
 * Forwards focus moves to the owning group and places the cursor only while focused; without an
 * owner the focus calls do nothing.
 */
#include "ui/control.h"

#include "ui/group.h"

namespace vt {

void TControl::setCursor(int x, int y, int shape) {
  if (focused()) TView::setCursor(x, y, shape);
}

void TControl::draw() {
  TView::drawView();
}

void TControl::select() {
  if (owner) owner->selectView(this);
}

void TControl::focusNext() {
  if (owner) owner->selectView(owner->nextView(owner->current));
}

void TControl::focusPrev() {
  if (owner) owner->selectView(owner->prevView(owner->current));
}

}  // namespace vt
