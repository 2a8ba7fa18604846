/*
 * Computes keyword CRCs from a byte table built at compile time, and matches keywords by their
 * first letter and CRC.
 */
#include "base/keyword_crc.h"

#include <array>

#include "base/text_helpers.h"

namespace vt {

namespace {

// CRC-16/CCITT (polynomial 0x1021, MSB first) of each byte value.
constexpr std::array<uint16_t, 256> crcTable() {
  std::array<uint16_t, 256> table{};
  for (unsigned byte = 0; byte < 256; ++byte) {
    uint16_t crc = static_cast<uint16_t>(byte << 8);
    for (int bit = 0; bit < 8; ++bit) {
      crc = (crc & 0x8000) ? static_cast<uint16_t>((crc << 1) ^ 0x1021)
                           : static_cast<uint16_t>(crc << 1);
    }
    table[byte] = crc;
  }
  return table;
}

constexpr std::array<uint16_t, 256> kCrcTable = crcTable();

}  // namespace

uint16_t keywordCrc(std::string_view text) {
  uint16_t crc = 0xFFFF;
  for (char c : text) {
    const uint8_t byte = static_cast<uint8_t>(asciiUpper(c));
    // The register's high byte, XORed with the next byte, picks the table entry, and the low byte
    // moves up into the high half.
    crc = static_cast<uint16_t>((crc << 8) ^ kCrcTable[((crc >> 8) ^ byte) & 0xFF]);
  }
  return crc;
}

bool keywordMatches(std::string_view text, char letter, uint16_t crc) {
  // Empty text never matches, so text[0] is read only when it exists.
  return !text.empty() && asciiUpper(text[0]) == asciiUpper(letter) && keywordCrc(text) == crc;
}

}  // namespace vt
