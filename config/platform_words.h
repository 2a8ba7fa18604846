// Platform words: the words that configuration conditionals test and that may
// prefix a key-binding line. Exactly one rule decides which of them holds on
// the platform the program was built for; both readers use it.
#pragma once

#include <cstdint>
#include <string_view>

namespace vt {

// True when the keywordCrc is one of the platform words.
bool isPlatformWord(uint16_t crc);

// True when the word (by keywordCrc) holds on this platform: W32 under
// Windows; LINUX and UNIX elsewhere. Every other text is false.
bool platformWordTrue(uint16_t crc);
bool platformWordTrue(std::string_view word);

}  // namespace vt
