/*
 * Keeps the code points of bytes 128..255 of the IBM PC set, code page 437 by default, and an
 * index from code point back to byte that each constructor rebuilds through index(). toRecord and
 * fromRecord carry the upper half through a map file's level-4 record as 16-bit values, which is
 * how CharsetMaps gets a file's table.
 */
#include "charset/unicode_table.h"

namespace vt {

namespace {

// Code page 437, bytes 128..255.
constexpr std::array<char32_t, 128> kCp437Upper = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 80
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  // 88
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 90
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,  // 98
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // A0
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  // A8
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // B0
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,  // B8
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // C0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,  // C8
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // D0
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,  // D8
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // E0
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,  // E8
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // F0
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,  // F8
};

}  // namespace

UnicodeTable::UnicodeTable() : upper_(kCp437Upper) {
  index();
}

UnicodeTable::UnicodeTable(const std::array<char32_t, 128>& upperHalf) : upper_(upperHalf) {
  index();
}

void UnicodeTable::index() {
  bytes_.clear();
  for (size_t i = 0; i < upper_.size(); ++i) {
    // Upper-half code points at or below 0x7F would alias ASCII; such a byte
    // is taken as having no character.
    if (upper_[i] < 0x80) {
      upper_[i] = 0;
      continue;
    }
    // emplace keeps a code point already present, so when two bytes share one, byteOf returns the
    // lower byte.
    bytes_.emplace(upper_[i], static_cast<uint8_t>(0x80 + i));  // first byte wins
  }
}

std::optional<uint8_t> UnicodeTable::byteOf(char32_t codePoint) const {
  // ASCII maps to itself; the index never holds code points below 0x80, because index() zeroes and
  // skips them.
  if (codePoint < 0x80) return static_cast<uint8_t>(codePoint);
  auto found = bytes_.find(codePoint);
  if (found == bytes_.end()) return std::nullopt;
  return found->second;
}

CharsetMap UnicodeTable::toRecord() const {
  CharsetMap record;
  record.level = kLevelUnicodeTable;
  record.sourceName = "IBMPC";
  record.targetName = "UTF-8";
  for (size_t i = 0; i < upper_.size(); ++i) {
    // Code points above 0xFFFF do not fit a 16-bit pair and are written as 0, which reads back as
    // a byte with no character.
    char32_t cp = upper_[i] <= 0xFFFF ? upper_[i] : 0;
    record.pairs[2 * i] = static_cast<uint8_t>(cp & 0xFF);
    record.pairs[2 * i + 1] = static_cast<uint8_t>(cp >> 8);
  }
  return record;
}

UnicodeTable UnicodeTable::fromRecord(const CharsetMap& record) {
  std::array<char32_t, 128> upper{};
  for (size_t i = 0; i < upper.size(); ++i) {
    // Low byte first: the pair (0xC7, 0x00) gives U+00C7.
    upper[i] = static_cast<char32_t>(record.pairs[2 * i] | record.pairs[2 * i + 1] << 8);
  }
  return UnicodeTable(upper);
}

const UnicodeTable& cp437Table() {
  // Built on first use and shared; CharsetMaps::unicodeTable returns it for a direction without a
  // level-4 record.
  static const UnicodeTable table;
  return table;
}

}  // namespace vt
