// One translation map of the map files readmaps.dat and writmaps.dat, and the
// byte layout both files share (little-endian):
//   file header, 12 bytes: bytes 4..8 hold the five characters "IBMPC";
//   then records of 288 bytes: level (signed 16-bit) at 6, source name at 16,
//   target name at 24 (8 characters each, padded with spaces or NULs) and 128
//   pairs of bytes at 32.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vt {

inline constexpr size_t kMapFileHeaderSize = 12;
inline constexpr size_t kMapRecordSize = 288;
inline constexpr size_t kMapNameSize = 8;
inline constexpr std::string_view kMapFileSignature = "IBMPC";  // header bytes 4..8

// Level 1 maps the 7-bit half of a set, level 2 the 8-bit half. A record of
// level 4 (the CHRS level of UTF-8) carries no map but the Unicode form of the
// IBM PC set the file was made for (see unicode_table.h); readers that know
// only levels 1 and 2 skip it.
inline constexpr int16_t kLevel7Bit = 1;
inline constexpr int16_t kLevel8Bit = 2;
inline constexpr int16_t kLevelUnicodeTable = 4;

enum class CharsetDirection { Read, Write };

struct CharsetMap {
  int16_t level = 0;
  std::string sourceName;  // at most 8 characters; the name a read map is found by
  std::string targetName;  // at most 8 characters; found by when writing, and put in CHRS
  // 128 pairs (first, second): level 1 for characters 0..127, level 2 for
  // 128..255, character c at 2 * (c & 0x7F).
  std::array<uint8_t, 256> pairs{};

  uint8_t first(uint8_t c) const { return pairs[2 * (c & 0x7F)]; }
  uint8_t second(uint8_t c) const { return pairs[2 * (c & 0x7F) + 1]; }
  void setPair(uint8_t c, uint8_t first, uint8_t second) {
    pairs[2 * (c & 0x7F)] = first;
    pairs[2 * (c & 0x7F) + 1] = second;
  }
};

// True when bytes 4..8 of the 12-byte header are exactly "IBMPC".
bool isMapFileHeader(const uint8_t* header);
// A header the maps of this program are written with.
std::array<uint8_t, kMapFileHeaderSize> mapFileHeader();

// Reads one 288-byte record. Names end at the first NUL; trailing spaces are
// dropped.
CharsetMap decodeMapRecord(const uint8_t* record);
// Writes one 288-byte record; names longer than 8 characters are cut, shorter
// ones padded with NULs.
void encodeMapRecord(const CharsetMap& map, uint8_t* record);

// True when a map name equals the first 8 characters of name (trailing blanks
// of those dropped), ASCII case ignored.
bool mapNameMatches(std::string_view mapName, std::string_view name);

}  // namespace vt
