/*
 * Computes the two name keys byte by byte over the text, with only A-Z lower-cased, so names that
 * differ only in ASCII case get the same key.
 */
#include "msgbase/name_keys.h"

#include <array>

#include "base/crc32.h"

namespace vt {

namespace {

unsigned char lower(unsigned char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c - 'A' + 'a') : c;
}

}  // namespace

uint32_t squishHash(std::string_view text) {
  uint32_t h = 0;
  for (char ch : text) {
    h = (h << 4) + lower(static_cast<unsigned char>(ch));
    uint32_t g = h & 0xF0000000u;
    // A set top nibble is ORed into bits 4-7 and also stays in place; the mask at the end clears
    // only bit 31.
    if (g != 0) h |= (g >> 24) | g;
  }
  return h & 0x7FFFFFFFu;
}

uint32_t jamNameCrc(std::string_view text) {
  uint32_t crc = kCrc32Start;
  for (char ch : text) {
    crc = crc32Byte(crc, lower(static_cast<unsigned char>(ch)));
  }
  return crc;
}

}  // namespace vt
