/*
 * TGroup keeps its controls in a singly linked list from first through next, which nextView treats
 * as a ring by wrapping to first; current marks the focused one. execute waits in getEvent with
 * the modal flag set only for the wait. modalTurn then passes the event to the controls, handles
 * the ending and focus keys, and ends the loop on any command event. Data records are laid out in
 * list order, with each control taking dataSize bytes.
 */
#include "ui/group.h"

#include "ui/held_view.h"
#include "ui/key_codes.h"

namespace vt {

TGroup::~TGroup() {
  TControl* control = first;
  first = current = nullptr;
  while (control) {
    // The successor is read before the control is deleted, because the deleted control can no
    // longer be read.
    TControl* following = control->next;
    delete control;
    control = following;
  }
}

void TGroup::drawWindow() {
  TWindowBase::drawWindow();
  for (TControl* control = first; control; control = control->next) control->draw();
}

TControl* TGroup::nextView(TControl* control) {
  if (!control) return first;
  return control->next ? control->next : first;
}

// This walks the ring forward to the control whose successor is the given one. With a single
// control it returns that same control.
TControl* TGroup::prevView(TControl* control) {
  if (!control || !first) return nullptr;
  TControl* candidate = control;
  while (nextView(candidate) != control) candidate = nextView(candidate);
  return candidate;
}

// For example, in a ring A, B, C where only C is selectable, searching forward from A finds C.
// After one full circle with no match the result is null.
TControl* TGroup::selectableFrom(TControl* control, bool forward) {
  TControl* start = control;
  if (!control) return nullptr;
  do {
    if (control->selectable()) return control;
    control = forward ? nextView(control) : prevView(control);
  } while (control && control != start);
  return nullptr;
}

// The control passed in may be unselectable; the focus then goes to the next selectable one
// forward. The flags change before anything is drawn, so the old control redraws without focus,
// and onFocus runs before the new control draws.
void TGroup::selectView(TControl* control) {
  control = selectableFrom(control, true);
  if (!control) return;  // nothing in the ring can take the focus
  TControl* old = current;
  if (old) old->state &= ~sfFocused;
  control->state |= sfFocused;
  if (old && old->label) old->label->draw();
  if (control->label) control->label->draw();
  if (old) old->draw();
  control->onFocus();
  control->draw();
  current = control;
}

// Any nonzero flag does nothing. The first control gets onFocus even when it cannot be selected,
// and no focus flag is set here.
void TGroup::resetCurrent(int flag) {
  if (flag != 0) return;
  current = first;
  if (first) first->onFocus();
}

// The control is appended at the tail and becomes current. moveBy shifts its rectangle by the
// group's corner, from group-relative positions to the group's own coordinate space.
TControl* TGroup::insert(std::unique_ptr<TControl> owned) {
  TControl* control = owned.release();
  if (!first) {
    first = control;
  } else {
    TControl* last = first;
    while (last->next) last = last->next;
    last->next = control;
  }
  current = control;
  control->next = nullptr;
  control->moveBy(left, top);
  control->owner = this;
  control->container = this;
  return control;
}

TControl* TGroup::insertGroup(std::unique_ptr<TGroup> group) {
  group->detachFromScreen();
  group->container = this;
  return insert(std::make_unique<THeldGroup>(std::move(group)));
}

TControl* TGroup::insertView(std::unique_ptr<TView> view) {
  view->detachFromScreen();
  view->container = this;
  return insert(std::make_unique<THeldView>(std::move(view)));
}

void TGroup::moveBy(int dx, int dy) {
  TWindowBase::moveBy(dx, dy);
  for (TControl* control = first; control; control = control->next) control->moveBy(dx, dy);
}

// The record is cut into consecutive slices in list order. For example, sizes 4, 0 and 8 give
// offsets 0, 4 and 4. getData and setData therefore need the same list and the same sizes.
void TGroup::getData(void* record) {
  auto* bytes = static_cast<char*>(record);
  for (TControl* control = first; control; control = control->next) {
    control->getData(bytes);
    bytes += control->dataSize();
  }
}

void TGroup::setData(const void* record) {
  auto* bytes = static_cast<const char*>(record);
  for (TControl* control = first; control; control = control->next) {
    control->setData(bytes);
    bytes += control->dataSize();
  }
}

// Every control whose mask matches gets the event. A control that clears it sets the kind to
// evNothing, so later controls see it only if their mask includes evNothing.
void TGroup::handleEvent(TEvent& event) {
  for (TControl* control = first; control; control = control->next) {
    if (control->eventMask & static_cast<uint32_t>(event.kind)) control->handleEvent(event);
  }
}

int32_t TGroup::execute() {
  TEvent event;
  // The focus starts at the last inserted control, or at the next selectable control after it.
  selectView(current);
  int32_t result = 0;
  do {
    // The flag is set only during the wait, so that takeExitEvent never hands the exit request to
    // a screen while this dialog waits.
    setModalFlag(true);
    getEvent(event, kDialogContext);
    setModalFlag(false);
  } while (!modalTurn(event, result));
  setCursor(0, 0, 0);
  return result;
}

bool TGroup::modalTurn(TEvent& event, int32_t& result) {
  // The controls see the event first, so a key that one of them cleared no longer ends the loop or
  // moves the focus.
  handleEvent(event);
  if (event.kind == evKey) {
    const KeyCode key = static_cast<KeyCode>(event.code);
    if (key == kbEsc) {
      result = cmCancel;
      return true;
    }
    if (key == kbCtrlEnter || key == kbF10) {
      result = cmOK;
      return true;
    }
    // The search starts from the neighbour and wraps round the ring. When current is the only
    // selectable control, it is selected again.
    if (key == kbShiftTab || key == kbUp || key == kbLeft) {
      if (TControl* target = selectableFrom(prevView(current), false)) selectView(target);
    } else if (key == kbTab || key == kbRight || key == kbDown) {
      if (TControl* target = selectableFrom(nextView(current), true)) selectView(target);
    }
    return false;
  }
  // Any command left after the controls, such as cmListPick from a file list, ends the loop with
  // its code.
  if (event.kind == evCommand) {
    result = event.code;
    return true;
  }
  return false;
}

bool TGroup::step(int32_t& result) {
  TEvent event;
  event.read();
  // A turn with no input leaves the loop running.
  return event.kind != evNothing && modalTurn(event, result);
}

}  // namespace vt
