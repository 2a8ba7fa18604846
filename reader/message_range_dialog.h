// The dialog that asks for a range of message numbers (from, to), used by
// the list menu's and the reader's "mark a range".
#pragma once

#include <cstdint>

namespace vt {

// Shows the two numbers and lets the user change them; true when accepted,
// with both numbers read back as unsigned decimals (text that is not a
// number reads as 0).
bool askMessageRange(uint32_t& from, uint32_t& to);

// A range the marking commands accept: 0 < from <= to <= highest (a range
// of one message included).
inline bool validMessageRange(uint32_t from, uint32_t to, uint32_t highest) {
  return from > 0 && from <= to && to <= highest;
}

}  // namespace vt
