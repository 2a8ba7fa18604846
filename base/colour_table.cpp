/*
 * Keeps the colour attributes in one zero-filled static array and reads them with a range check.
 */
#include "base/colour_table.h"

namespace vt {

std::array<uint8_t, kColourCount + 1>& colourTable() {
  static std::array<uint8_t, kColourCount + 1> table{};
  return table;
}

uint8_t colour(Colour entry) {
  return colourAt(static_cast<int>(entry));
}

uint8_t colourAt(int index) {
  // Index 0 is refused too, so the unused entry is never read.
  if (index < 1 || index > kColourCount) return 0x07;
  return colourTable()[static_cast<size_t>(index)];
}

}  // namespace vt
