// The colour table: 128 attribute bytes, indexed 1 to 128. The language file
// loads it; screens name their colours by index.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace vt {

inline constexpr int kColourCount = 128;

// Entry 0 is unused so that indices match the table's numbering.
std::array<uint8_t, kColourCount + 1>& colourTable();

// The attribute at index (1..128); 0x07 for an index outside the table.
uint8_t colour(int index);

}  // namespace vt
