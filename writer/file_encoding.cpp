/*
 * Encodes up to 45 bytes into one text line, either uuencoded or base64. Both functions cut the
 * input to kEncodedLineBytes and split it into groups of three bytes. group() packs each group
 * into 24 bits, and each group is then written as four 6-bit values, high bits first. An empty
 * input gives no groups: a uuencoded line is then the count character and LF, and a base64 line is
 * only LF.
 */
#include "writer/file_encoding.h"

#include <algorithm>
#include <cstdint>

namespace vt {

namespace {

constexpr std::string_view kBase64Alphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The three bytes of group `g` (zero past the end) as one 24-bit value.
uint32_t group(std::string_view bytes, size_t g) {
  uint32_t value = 0;
  for (size_t i = 0; i < 3; ++i) {
    const size_t at = g * 3 + i;
    value = (value << 8) | (at < bytes.size() ? static_cast<uint8_t>(bytes[at]) : 0u);
  }
  return value;
}

char uuCharacter(uint32_t sixBits) {
  // A zero value maps to the grave accent, so no data character is ever a blank; values 1..63 give
  // characters 33..95.
  return sixBits == 0 ? '`' : static_cast<char>(32 + sixBits);
}

}  // namespace

std::string uuencodeLine(std::string_view bytes) {
  bytes = bytes.substr(0, kEncodedLineBytes);
  const size_t groups = (bytes.size() + 2) / 3;
  std::string line;
  line.reserve(2 + groups * 4);
  line += static_cast<char>(32 + bytes.size());
  for (size_t g = 0; g < groups; ++g) {
    const uint32_t value = group(bytes, g);
    for (int shift = 18; shift >= 0; shift -= 6) line += uuCharacter((value >> shift) & 0x3F);
  }
  line += '\n';
  return line;
}

std::string base64Line(std::string_view bytes) {
  bytes = bytes.substr(0, kEncodedLineBytes);
  const size_t groups = (bytes.size() + 2) / 3;
  std::string line;
  line.reserve(groups * 4 + 1);
  for (size_t g = 0; g < groups; ++g) {
    const uint32_t value = group(bytes, g);
    // This counts the bytes of the group that lie inside the input, which is 3 except in a short
    // last group. For example, with 2 bytes, groups = 1 and present = 2, so the line gets three
    // alphabet characters and one '='.
    const size_t present = std::min<size_t>(3, bytes.size() - g * 3);
    for (size_t i = 0; i < 4; ++i) {
      line += i <= present ? kBase64Alphabet[(value >> (18 - 6 * i)) & 0x3F] : '=';
    }
  }
  line += '\n';
  return line;
}

}  // namespace vt
