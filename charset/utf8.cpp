/*
 * Converts between UTF-8 and the single-byte IBM PC set through a UnicodeTable. nextUtf8 reads one
 * well-formed sequence and appendUtf8 writes one. decodeUtf8 maps each code point to its byte, and
 * encodeUtf8 turns each upper-half byte into UTF-8 under an optional length limit.
 */
#include "charset/utf8.h"

namespace vt {

bool nextUtf8(std::string_view text, size_t& position, char32_t& codePoint) {
  if (position >= text.size()) return false;
  auto lead = static_cast<uint8_t>(text[position]);
  if (lead < 0x80) {
    codePoint = lead;
    ++position;
    return true;
  }
  size_t length;
  char32_t value;
  char32_t smallest;
  // Worked case: for C3 A9, value starts at 0x03, and 0x03 << 6 | 0x29 gives 0xE9, which passes
  // the 0x80 minimum and yields U+00E9.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, value = lead & 0x1F, smallest = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, value = lead & 0x0F, smallest = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, value = lead & 0x07, smallest = 0x10000;
  } else {
    return false;  // a continuation byte, an overlong two-byte lead, or no lead at all
  }
  // position is left unchanged on every failure, so the caller decides how to step past the bad
  // byte.
  if (text.size() - position < length) return false;
  for (size_t i = 1; i < length; ++i) {
    auto next = static_cast<uint8_t>(text[position + i]);
    if ((next & 0xC0) != 0x80) return false;
    value = value << 6 | (next & 0x3F);
  }
  // Rejects overlong forms such as E0 80 80 (value 0 is below 0x800), values above U+10FFFF from
  // an F4 lead, and surrogates.
  if (value < smallest || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return false;
  codePoint = value;
  position += length;
  return true;
}

void appendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | cp >> 6);
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | cp >> 12);
    out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | cp >> 18);
    out += static_cast<char>(0x80 | (cp >> 12 & 0x3F));
    out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

std::string decodeUtf8(std::string_view text, const UnicodeTable& table) {
  std::string out;
  out.reserve(text.size());
  size_t position = 0;
  while (position < text.size()) {
    char32_t cp;
    if (!nextUtf8(text, position, cp)) {
      // A malformed byte is copied raw and skipped alone, so text that is not UTF-8 passes through
      // byte for byte.
      out += text[position++];
      continue;
    }
    auto byte = table.byteOf(cp);
    // With code page 437, U+00E9 becomes byte 0x82; a code point the set lacks becomes '?'.
    out += byte ? static_cast<char>(*byte) : '?';
  }
  return out;
}

void encodeUtf8(std::string& text, const UnicodeTable& table, size_t limit) {
  std::string out;
  out.reserve(text.size() + text.size() / 2);
  for (size_t i = 0; i < text.size(); ++i) {
    auto c = static_cast<uint8_t>(text[i]);
    if (c < 0x80) {
      out += static_cast<char>(c);
      continue;
    }
    char32_t cp = table.codePoint(c);
    if (cp == 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = '?';
    std::string encoded;
    appendUtf8(encoded, cp);
    // The text's length after this character: what is done, the character,
    // and the rest still unconverted.
    if (limit != 0 && out.size() + encoded.size() + (text.size() - i - 1) > limit) {
      out.append(text, i, std::string::npos);
      break;
    }
    out += encoded;
  }
  text = std::move(out);
}

}  // namespace vt
