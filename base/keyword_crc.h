// Keyword identity: configuration keywords, value words and command names are
// recognised by their first letter and a 16-bit CRC of the upper-cased text,
// never by comparing the text itself.
#pragma once

#include <cstdint>
#include <string_view>

namespace vt {

// CRC-16/CCITT (polynomial 0x1021, register started at 0xFFFF, no reflection,
// no final XOR) over the text with ASCII letters upper-cased.
uint16_t keywordCrc(std::string_view text);

// A keyword matches an entry when its first character, upper-cased, is the
// entry's letter and its keywordCrc is the entry's CRC.
bool keywordMatches(std::string_view text, char letter, uint16_t crc);

}  // namespace vt
