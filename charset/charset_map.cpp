/*
 * Converts between the 288-byte records of a map file and CharsetMap values, builds and checks the
 * 12-byte file header, and compares map names. Decoding and encoding share the field offsets
 * below, so a record written by encodeMapRecord reads back with the same level, the same 256 pair
 * bytes and names cut to 8 characters.
 */
#include "charset/charset_map.h"

#include <algorithm>
#include <cstring>

#include "base/text_helpers.h"

namespace vt {

namespace {

constexpr size_t kLevelOffset = 6;
constexpr size_t kSourceOffset = 16;
constexpr size_t kTargetOffset = 24;
constexpr size_t kPairsOffset = 32;

// Stops at the first NUL or after 8 bytes, then drops trailing spaces, so a field "LATIN-1 " reads
// as "LATIN-1".
std::string readName(const uint8_t* field) {
  size_t length = 0;
  while (length < kMapNameSize && field[length] != 0) ++length;
  while (length > 0 && field[length - 1] == ' ') --length;
  return std::string(reinterpret_cast<const char*>(field), length);
}

void writeName(std::string_view name, uint8_t* field) {
  std::memset(field, 0, kMapNameSize);
  std::memcpy(field, name.data(), std::min(name.size(), kMapNameSize));
}

std::string_view trimBlanks(std::string_view text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\0')) text.remove_suffix(1);
  return text;
}

}  // namespace

bool isMapFileHeader(const uint8_t* header) {
  return std::memcmp(header + 4, kMapFileSignature.data(), kMapFileSignature.size()) == 0;
}

std::array<uint8_t, kMapFileHeaderSize> mapFileHeader() {
  std::array<uint8_t, kMapFileHeaderSize> header{};
  std::memcpy(header.data() + 4, kMapFileSignature.data(), kMapFileSignature.size());
  return header;
}

CharsetMap decodeMapRecord(const uint8_t* record) {
  CharsetMap map;
  // The little-endian 16-bit value is cast back to signed, so the bytes 0xFF 0xFF read as -1.
  map.level = static_cast<int16_t>(record[kLevelOffset] | record[kLevelOffset + 1] << 8);
  map.sourceName = readName(record + kSourceOffset);
  map.targetName = readName(record + kTargetOffset);
  std::memcpy(map.pairs.data(), record + kPairsOffset, map.pairs.size());
  return map;
}

void encodeMapRecord(const CharsetMap& map, uint8_t* record) {
  // Zeroing first leaves every byte outside the level, names and pairs at 0.
  std::memset(record, 0, kMapRecordSize);
  auto level = static_cast<uint16_t>(map.level);
  record[kLevelOffset] = static_cast<uint8_t>(level & 0xFF);
  record[kLevelOffset + 1] = static_cast<uint8_t>(level >> 8);
  writeName(map.sourceName, record + kSourceOffset);
  writeName(map.targetName, record + kTargetOffset);
  std::memcpy(record + kPairsOffset, map.pairs.data(), map.pairs.size());
}

bool mapNameMatches(std::string_view mapName, std::string_view name) {
  // Both sides lose trailing spaces and NULs, and name is cut to 8 characters first, so "latin-1
  // 2" becomes "latin-1 " and then "latin-1", matching a map named "LATIN-1".
  return equalsNoCase(trimBlanks(mapName), trimBlanks(name.substr(0, kMapNameSize)));
}

}  // namespace vt
