// A dialog control that shows a label and one of a ring of choices; Enter
// or Space moves on to the next choice (after the last, the first). Its data
// is the chosen value, 16 bits.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "ui/action_view.h"

namespace vt {

class TChoiceField : public TActionView {
 public:
  using Choice = std::pair<std::string, int16_t>;  // text, value

  TChoiceField(const TRect& bounds, std::string labelText, std::vector<Choice> choices);

  void draw() override;
  void press(TEvent& event) override;
  void getData(void* destination) override;
  // Selects the first choice with the value, or the first choice when none
  // has it.
  void setData(const void* source) override;
  int dataSize() override { return 2; }

  int16_t value() const;
  void setValue(int16_t value);

 private:
  std::string label_;
  std::vector<Choice> choices_;
  size_t chosen_ = 0;
};

}  // namespace vt
