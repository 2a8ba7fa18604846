// A check box: "[ ]" or "[*]" and a text; Space toggles it while it has the
// focus, Alt plus its hot letter toggles and focuses it from anywhere.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "ui/control.h"

namespace vt {

class TCheckBox : public TControl {
 public:
  TCheckBox(const TRect& bounds, std::string_view text);

  void draw() override;
  void handleEvent(TEvent& event) override;
  // The state as 16 bits: 0 off, 1 on.
  void getData(void* destination) override;
  void setData(const void* source) override;
  int dataSize() override { return 2; }

  bool checked() const { return state16 != 0; }
  const std::string& text() const { return text_; }

  uint16_t state16 = 0;

 private:
  void toggle();

  std::string text_;
};

}  // namespace vt
