/*
 * Adapters that put a non-control view or a nested group into a group's ring of controls.
 * THeldView only draws and moves its view. THeldGroup can be selected and receives events when its
 * inner controls can. It passes focus, drawing, events, data and moves on to the inner group.
 */
#include "ui/held_view.h"

#include "ui/key_codes.h"

namespace vt {

// The base class is built from *view before the member takes ownership, since bases are
// initialised first, so the view is still valid there.
THeldView::THeldView(std::unique_ptr<TView> view) : TControl(*view), view_(std::move(view)) {}

void THeldView::draw() {
  view_->drawView();
}

void THeldView::moveBy(int dx, int dy) {
  TControl::moveBy(dx, dy);
  view_->moveBy(dx, dy);
}

THeldGroup::THeldGroup(std::unique_ptr<TGroup> group) : TControl(*group), group_(std::move(group)) {
  for (TControl* control = group_->first; control; control = control->next) {
    // This is computed once: the holder is selectable if any inner control is, and its mask is the
    // union of theirs.
    if (control->selectable()) options |= ofSelectable;
    eventMask |= control->eventMask;
  }
}

void THeldGroup::onFocus() {
  group_->selectView(group_->current);
}

void THeldGroup::draw() {
  // While the holder lacks the focus, the inner current control loses its focus flag before it is
  // drawn.
  if (!focused() && group_->current) group_->current->state &= ~sfFocused;
  group_->drawWindow();
}

void THeldGroup::handleEvent(TEvent& event) {
  group_->handleEvent(event);
  if (!focused() || event.kind != evKey) return;
  const KeyCode key = static_cast<KeyCode>(event.code);
  const bool forward = key == kbTab || key == kbRight || key == kbDown;
  const bool backward = key == kbShiftTab || key == kbUp || key == kbLeft;
  if (!forward && !backward) return;
  // The next selectable control after the current one, or the last before
  // it, in list order.
  TControl* target = nullptr;
  // Forward takes the first selectable control after current, and backward keeps the last
  // selectable one before it. There is no wrapping: with inner controls A, B, C and current C, Tab
  // finds nothing, and the key is left for the outer group to move the focus out.
  bool pastCurrent = false;
  for (TControl* control = group_->first; control; control = control->next) {
    if (control == group_->current) {
      if (backward) break;
      pastCurrent = true;
      continue;
    }
    if (!control->selectable()) continue;
    if (backward) target = control;
    if (forward && pastCurrent) {
      target = control;
      break;
    }
  }
  if (!target) return;
  group_->selectView(target);
  event.clear();
}

void THeldGroup::getData(void* destination) {
  group_->getData(destination);
}

void THeldGroup::setData(const void* source) {
  group_->setData(source);
}

// The sum of the inner sizes, which matches the layout that the inner group's getData and setData
// walk.
int THeldGroup::dataSize() {
  int size = 0;
  for (TControl* control = group_->first; control; control = control->next) {
    size += control->dataSize();
  }
  return size;
}

// The holder's rectangle and the inner group move together, and the group moves its own controls
// in turn.
void THeldGroup::moveBy(int dx, int dy) {
  TControl::moveBy(dx, dy);
  group_->moveBy(dx, dy);
}

}  // namespace vt
