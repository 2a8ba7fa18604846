// Fixed text in a dialog: one line per row, lines split at LF; a line that
// starts with 0x03 is centred. 0x08 switches to the highlight colour.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "ui/control.h"

namespace vt {

class TStaticText : public TControl {
 public:
  // colours: a colour pair (colourPairOf), normal and highlight entries.
  TStaticText(const TRect& bounds, std::string_view text, uint16_t colours);

  using TControl::draw;
  void draw(TCanvas& canvas) override;

  const std::string& text() const { return text_; }

  static constexpr char kCentre = '\x03';
  static constexpr size_t kMaxLine = 127;

 private:
  std::string text_;
  uint16_t colours_;
};

}  // namespace vt
