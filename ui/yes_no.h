// The answer field of a yes/no question: j, y or z (either case) or Enter
// answer yes (cmOK), n or Esc answer no (cmCancel).
#pragma once

#include <string>
#include <string_view>

#include "ui/control.h"

namespace vt {

class TYesNo : public TControl {
 public:
  TYesNo(const TRect& bounds, std::string_view text);

  void draw() override;
  void handleEvent(TEvent& event) override;

  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

}  // namespace vt
