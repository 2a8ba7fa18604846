// Test helper: whether output that echoes bytes from files can go to a UTF-8
// terminal as it is.
#pragma once

#include <string>

namespace vt::testing {

// True when text can go to a UTF-8 terminal as it is: valid UTF-8 without
// control characters (C0 other than the line feed, DEL, or C1 U+0080-U+009F).
inline bool isPlainTerminalText(const std::string& text) {
  for (size_t i = 0; i < text.size();) {
    auto byte = static_cast<unsigned char>(text[i]);
    if (byte < 0x80) {
      if ((byte < 0x20 && byte != '\n') || byte == 0x7F) return false;
      ++i;
      continue;
    }
    size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC2 ? 2 : 0;
    if (length == 0 || i + length > text.size()) return false;
    char32_t codePoint = byte & (0x7F >> length);
    for (size_t k = 1; k < length; ++k) {
      auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      codePoint = (codePoint << 6) | (next & 0x3F);
    }
    if (codePoint >= 0x80 && codePoint <= 0x9F) return false;
    i += length;
  }
  return true;
}

}  // namespace vt::testing
