#include "base/keyword_crc.h"

#include "base/text_helpers.h"

namespace vt {

uint16_t keywordCrc(std::string_view text) {
  uint16_t crc = 0xFFFF;
  for (char c : text) {
    crc ^= static_cast<uint16_t>(static_cast<uint8_t>(asciiUpper(c)) << 8);
    for (int bit = 0; bit < 8; ++bit) {
      crc = (crc & 0x8000) ? static_cast<uint16_t>((crc << 1) ^ 0x1021)
                           : static_cast<uint16_t>(crc << 1);
    }
  }
  return crc;
}

bool keywordMatches(std::string_view text, char letter, uint16_t crc) {
  return !text.empty() && asciiUpper(text[0]) == asciiUpper(letter) && keywordCrc(text) == crc;
}

}  // namespace vt
