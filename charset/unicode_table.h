// The Unicode form of the IBM PC set the editor works in: which code point
// each byte stands for, and back. Bytes below 128 are ASCII (and the control
// characters); the upper half comes from the map files' level-4 record, or is
// code page 437 when the files carry none.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <unordered_map>

#include "charset/charset_map.h"

namespace vt {

class UnicodeTable {
 public:
  // Code page 437.
  UnicodeTable();
  // From the 128 code points of bytes 128..255 (0: the byte has no character).
  explicit UnicodeTable(const std::array<char32_t, 128>& upperHalf);

  // The code point byte c stands for; 0 for an upper-half byte without one.
  char32_t codePoint(uint8_t c) const { return c < 0x80 ? c : upper_[c - 0x80]; }
  // The byte that stands for a code point; none when the set lacks it.
  std::optional<uint8_t> byteOf(char32_t codePoint) const;

  // The level-4 record that carries this table in a map file: pairs hold the
  // 16-bit code points of bytes 128..255, low byte first.
  CharsetMap toRecord() const;
  // The table a level-4 record carries.
  static UnicodeTable fromRecord(const CharsetMap& record);

 private:
  void index();

  std::array<char32_t, 128> upper_{};
  std::unordered_map<char32_t, uint8_t> bytes_;
};

// Code page 437, the IBM PC set when the map files do not name one.
const UnicodeTable& cp437Table();

}  // namespace vt
