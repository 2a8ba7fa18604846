// A label bound to a control: drawn in the highlight colours while that
// control has the focus, and Alt plus its hot letter moves the focus there.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "ui/control.h"

namespace vt {

class TLabel : public TControl {
 public:
  // Binds itself to control (which may be null).
  TLabel(const TRect& bounds, std::string_view text, TControl* control);

  void draw() override;
  void handleEvent(TEvent& event) override;

  const std::string& text() const { return text_; }
  TControl* boundControl() const { return control_; }

  // Colour-table entries: row, focused normal and highlight, unfocused
  // normal and highlight.
  static const uint8_t kPalette[5];

 private:
  std::string text_;
  TControl* control_;
};

}  // namespace vt
