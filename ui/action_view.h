// An invisible control that acts when it has the focus and Enter or Space
// is pressed; subclasses say what it does.
#pragma once

#include "ui/control.h"

namespace vt {

class TActionView : public TControl {
 public:
  explicit TActionView(const TRect& bounds);

  void draw() override {}
  void handleEvent(TEvent& event) override;
  virtual void press(TEvent& event) = 0;
};

}  // namespace vt
