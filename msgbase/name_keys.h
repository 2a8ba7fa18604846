// The two personal-mail keys of a name: the Squish hash (*.MSG, Hudson and
// Squish) and the JAM name CRC.
#pragma once

#include <cstdint>
#include <string_view>

namespace vt {

// Squish hash: h = h * 16 + lower-cased character (A-Z folded only); the top
// four bits are folded back in; the result has its top bit clear.
uint32_t squishHash(std::string_view text);

// Reflected CRC-32 (polynomial 0xEDB88320), started at all ones and not
// inverted at the end, over the text with A-Z lower-cased.
uint32_t jamNameCrc(std::string_view text);

}  // namespace vt
