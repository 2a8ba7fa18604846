/*
 * Turns code-page tables into the records of a map file. buildReadMap and buildWriteMap walk one
 * half of a table and, for each byte, ask showIn for the one or two bytes that show its code point
 * in the other set; setShown stores that result as a pair in the CharsetMap. mapFileBytes then
 * joins the header, the caller's maps in their order, and one last record built from the IBM PC
 * table's upper half.
 */
#include "tools/charset_maps/map_builder.h"

#include "charset/unicode_table.h"

namespace vt {

namespace {

constexpr uint8_t kUnknown = '?';

// The one or two bytes that show a code point in a set.
std::string showIn(char32_t codePoint, const CodePageTable& set, const Fallbacks& fallbacks,
                   bool twoAllowed) {
  if (auto byte = set.byteOf(codePoint)) return std::string(1, static_cast<char>(*byte));
  auto found = fallbacks.find(codePoint);
  if (found != fallbacks.end()) {
    for (const std::u32string& alternative : found->second) {
      if (alternative.size() == 2 && !twoAllowed) continue;
      std::string bytes;
      for (char32_t c : alternative) {
        auto byte = set.byteOf(c);
        if (!byte) break;
        bytes += static_cast<char>(*byte);
      }
      if (bytes.size() == alternative.size()) return bytes;
    }
  }
  return std::string(1, static_cast<char>(kUnknown));
}

// Sets the pair of c: (0, byte) for one byte, (first, second) for two (the
// first is never below 32, as showIn gives no control characters).
void setShown(CharsetMap& map, uint8_t c, const std::string& shown) {
  if (shown.size() == 1) {
    map.setPair(c, 0, static_cast<uint8_t>(shown[0]));
  } else {
    map.setPair(c, static_cast<uint8_t>(shown[0]), static_cast<uint8_t>(shown[1]));
  }
}

bool isControl(int c) {
  return c < 0x20 || c == 0x7F;
}

}  // namespace

CharsetMap buildReadMap(const std::string& name, int level, const CodePageTable& foreign,
                        const CodePageTable& ibmPc, const Fallbacks& fallbacks) {
  CharsetMap map;
  map.level = static_cast<int16_t>(level);
  map.sourceName = name;
  map.targetName = "IBMPC";
  // A 7-bit set covers bytes 0..127 and any other level covers 128..255. From 0x80, for example,
  // the loop runs over c = 0x80..0xFF.
  int from = level == kLevel7Bit ? 0 : 0x80;
  for (int c = from; c < from + 0x80; ++c) {
    auto byte = static_cast<uint8_t>(c);
    char32_t codePoint = foreign.codePoints[c];
    // In a 7-bit set, control characters map to themselves and skip the table.
    if (level == kLevel7Bit && isControl(c)) {
      map.setPair(byte, 0, byte);
    } else if (codePoint == kNoCharacter) {
      map.setPair(byte, 0, kUnknown);
    } else {
      setShown(map, byte, showIn(codePoint, ibmPc, fallbacks, level == kLevel8Bit));
    }
  }
  return map;
}

CharsetMap buildWriteMap(const std::string& name, const CodePageTable& foreign,
                         const CodePageTable& ibmPc, const Fallbacks& fallbacks) {
  CharsetMap map;
  map.level = kLevel8Bit;
  map.sourceName = "IBMPC";
  map.targetName = name;
  // Only bytes 0x80..0xFF are filled.
  for (int c = 0x80; c < 0x100; ++c) {
    auto byte = static_cast<uint8_t>(c);
    char32_t codePoint = ibmPc.codePoints[c];
    if (codePoint == kNoCharacter) {
      map.setPair(byte, 0, kUnknown);
    } else {
      setShown(map, byte, showIn(codePoint, foreign, fallbacks, true));
    }
  }
  return map;
}

std::string mapFileBytes(const std::vector<CharsetMap>& maps, const CodePageTable& ibmPc) {
  auto header = mapFileHeader();
  std::string bytes(header.begin(), header.end());
  std::array<char32_t, 128> upper{};
  for (size_t i = 0; i < upper.size(); ++i) {
    char32_t codePoint = ibmPc.codePoints[0x80 + i];
    // Bytes with no character, and code points beyond 0xFFFF, become 0 in this table.
    upper[i] = codePoint == kNoCharacter || codePoint > 0xFFFF ? 0 : codePoint;
  }
  // The maps are copied, so the caller's vector stays as it was. The Unicode record always goes
  // last.
  std::vector<CharsetMap> all = maps;
  all.push_back(UnicodeTable(upper).toRecord());
  for (const CharsetMap& map : all) {
    uint8_t record[kMapRecordSize];
    encodeMapRecord(map, record);
    bytes.append(reinterpret_cast<const char*>(record), kMapRecordSize);
  }
  return bytes;
}

}  // namespace vt
