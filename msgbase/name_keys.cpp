#include "msgbase/name_keys.h"

#include <array>

namespace vt {

namespace {

unsigned char lower(unsigned char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c - 'A' + 'a') : c;
}

constexpr std::array<uint32_t, 256> makeCrcTable() {
  std::array<uint32_t, 256> table{};
  for (uint32_t n = 0; n < 256; ++n) {
    uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}

constexpr std::array<uint32_t, 256> kCrcTable = makeCrcTable();

}  // namespace

uint32_t squishHash(std::string_view text) {
  uint32_t h = 0;
  for (char ch : text) {
    h = (h << 4) + lower(static_cast<unsigned char>(ch));
    uint32_t g = h & 0xF0000000u;
    if (g != 0) h |= (g >> 24) | g;
  }
  return h & 0x7FFFFFFFu;
}

uint32_t jamNameCrc(std::string_view text) {
  uint32_t crc = 0xFFFFFFFFu;
  for (char ch : text) {
    crc = kCrcTable[(crc ^ lower(static_cast<unsigned char>(ch))) & 0xFF] ^ (crc >> 8);
  }
  return crc;
}

}  // namespace vt
