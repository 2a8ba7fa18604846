/*
 * Shows a label followed by the text of the current choice, and cycles through the choices on each
 * press. It stores the chosen choice's 16-bit value through getData and setData.
 */
#include "search/choice_field.h"

#include <cstring>

#include "base/colour_table.h"
#include "ui/screen.h"

namespace vt {
namespace {

// Colour-pair codes handed to colourPair, one used while focused and one otherwise.
constexpr uint16_t kFocusedPair = 0x1414;
constexpr uint16_t kNormalPair = 0x1410;

}  // namespace

TChoiceField::TChoiceField(const TRect& bounds, std::string labelText, std::vector<Choice> choices)
    : TActionView(bounds), label_(std::move(labelText)), choices_(std::move(choices)) {}

void TChoiceField::draw() {
  if (width <= 0) return;
  const uint16_t pair = colourPair(focused() ? kFocusedPair : kNormalPair);
  fill(0, width, ' ', colour(Colour::DialogWindow));
  putStr(0, label_, static_cast<uint8_t>(pair));
  // The value starts one cell after the label. A label of "Area:" (5 cells) puts it at cell 6,
  // where the cursor also goes when focused.
  const int valueCell = static_cast<int>(label_.size()) + 1;
  if (!choices_.empty()) putStr(valueCell, choices_[chosen_].first, static_cast<uint8_t>(pair));
  writeLine(0, 0, width, 1);
  if (focused()) setCursor(valueCell, 0, 1);
}

void TChoiceField::press(TEvent& event) {
  // With 3 choices, pressing on choice 2 wraps to 0. With no choices, only a redraw happens.
  if (!choices_.empty()) chosen_ = (chosen_ + 1) % choices_.size();
  draw();
  event.clear();
}

int16_t TChoiceField::value() const {
  // With no choices, the value is 0.
  return choices_.empty() ? 0 : choices_[chosen_].second;
}

void TChoiceField::setValue(int16_t wanted) {
  chosen_ = 0;
  for (size_t i = 0; i < choices_.size(); ++i) {
    if (choices_[i].second == wanted) {
      chosen_ = i;
      return;
    }
  }
}

void TChoiceField::getData(void* destination) {
  const int16_t current = value();
  // Copies exactly 2 bytes, matching dataSize. The destination must hold at least that many.
  std::memcpy(destination, &current, sizeof current);
}

void TChoiceField::setData(const void* source) {
  int16_t wanted = 0;
  std::memcpy(&wanted, source, sizeof wanted);
  setValue(wanted);
}

}  // namespace vt
