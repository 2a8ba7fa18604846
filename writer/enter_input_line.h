// An input line that runs a handler when Enter is pressed in it, before
// Enter moves on to the next field (the header dialog's recipient fields).
#pragma once

#include <functional>

#include "ui/input_line.h"

namespace vt {

class TEnterInputLine : public TInputLine {
 public:
  using TInputLine::TInputLine;
  void handleEvent(TEvent& event) override;

  std::function<void()> onEnter;
};

}  // namespace vt
