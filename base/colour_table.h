// The colour table: 128 attribute bytes, indexed 1 to 128. The language file
// loads it; screens name their colours by entry (lang/colours.h, generated
// from the language source).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "lang/colours.h"

namespace vt {

inline constexpr int kColourCount = 128;

// Entry 0 is unused so that indices match the table's numbering.
std::array<uint8_t, kColourCount + 1>& colourTable();

// The attribute (or, for a frame-style entry, the style) of an entry.
uint8_t colour(Colour entry);
// The same for a table index that comes from data (a byte of a colour pair);
// 0x07 for an index outside 1..128.
uint8_t colourAt(int index);

// A colour pair: the entry of the normal attribute in the low byte and that of
// the highlight attribute in the high byte (0: none).
constexpr uint16_t colourPairOf(Colour normal) {
  return static_cast<uint8_t>(normal);
}
constexpr uint16_t colourPairOf(Colour normal, Colour highlight) {
  return static_cast<uint16_t>(static_cast<uint8_t>(highlight) << 8 | static_cast<uint8_t>(normal));
}

}  // namespace vt
