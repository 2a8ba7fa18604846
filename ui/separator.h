// A line across or down a window in the window's frame style, joining the
// frame where it touches it.
#pragma once

#include "ui/control.h"

namespace vt {

class TSeparator : public TControl {
 public:
  using TControl::TControl;

  void draw() override;
};

}  // namespace vt
