// The base of every control inside a dialog: focus state, selectability,
// the event kinds it wants, and its place in the owner's list.
#pragma once

#include <cstdint>

#include "ui/event.h"
#include "ui/view.h"

namespace vt {

class TGroup;

// State bits.
inline constexpr uint32_t sfFocused = 0x02;
// Option bits.
inline constexpr uint32_t ofSelectable = 0x10;

class TControl : public TView {
 public:
  TControl() = default;
  explicit TControl(const TRect& bounds) : TView(bounds) {}
  TControl(const TControl&) = delete;
  TControl& operator=(const TControl&) = delete;

  // Only while the control has the focus.
  void setCursor(int x, int y, int shape) override;
  virtual void onFocus() {}
  virtual void select();
  virtual void focusNext();
  virtual void focusPrev();
  // Shows the control; the base paints it on its canvas (draw(canvas)), so a
  // control may override either form.
  virtual void draw();
  virtual void handleEvent(TEvent& /*event*/) {}
  virtual void getData(void* /*destination*/) {}
  virtual void setData(const void* /*source*/) {}
  virtual int dataSize() { return 0; }

  using TView::draw;
  // A control shows itself through draw().
  void drawView() override { draw(); }

  bool focused() const { return (state & sfFocused) != 0; }
  bool selectable() const { return (options & ofSelectable) != 0; }

  uint32_t state = 1;
  uint32_t options = 0;
  uint32_t eventMask = 0;
  int32_t firstDraw = 1;             // list viewers draw their frame on the first draw only
  const uint8_t* palette = nullptr;  // colour-table indices of list viewers
  TGroup* owner = nullptr;           // set by insert
  TControl* next = nullptr;          // next sibling in the owner's list
  TControl* label = nullptr;         // the label bound to this control
};

}  // namespace vt
