// Test helpers: small hand-made maps, map files built from them, and message
// headers with a few body lines.
#pragma once

#include <cstring>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "charset/charset_map.h"
#include "charset/charset_maps.h"
#include "fido/message_header.h"

namespace vt::testing {

struct PairOf {
  uint8_t c;
  uint8_t first;
  uint8_t second;
};

// A map whose every pair means "no translation" (level 2: (1, '?'); level 1:
// the character itself), with the given pairs set.
inline CharsetMap makeMap(int level, std::string source, std::string target,
                          std::initializer_list<PairOf> pairs = {}) {
  CharsetMap map;
  map.level = static_cast<int16_t>(level);
  map.sourceName = std::move(source);
  map.targetName = std::move(target);
  for (int c = 0; c < 128; ++c) {
    if (level == kLevel7Bit) {
      map.setPair(static_cast<uint8_t>(c), 0, static_cast<uint8_t>(c));
    } else {
      map.setPair(static_cast<uint8_t>(c + 128), 1, '?');
    }
  }
  for (const PairOf& p : pairs) map.setPair(p.c, p.first, p.second);
  return map;
}

// The bytes of a map file: a header with the given signature at bytes 4..8,
// then the records.
inline std::string mapFileBytes(const std::vector<CharsetMap>& maps,
                                std::string_view signature = kMapFileSignature) {
  std::string bytes(kMapFileHeaderSize, 'x');
  std::memcpy(bytes.data() + 4, signature.data(), std::min<size_t>(signature.size(), 5));
  for (const CharsetMap& map : maps) {
    uint8_t record[kMapRecordSize];
    encodeMapRecord(map, record);
    bytes.append(reinterpret_cast<const char*>(record), kMapRecordSize);
  }
  return bytes;
}

inline CharsetMaps mapsOf(const std::vector<CharsetMap>& readMaps,
                          const std::vector<CharsetMap>& writeMaps) {
  CharsetMaps maps;
  maps.addFileBytes(CharsetDirection::Read, mapFileBytes(readMaps));
  maps.addFileBytes(CharsetDirection::Write, mapFileBytes(writeMaps));
  return maps;
}

// A header whose names, subject and body lines (each given without its line
// feed) all hold text.
inline void fillHeader(MessageHeader& h, std::string charset, std::string from, std::string to,
                       std::string subject, std::initializer_list<std::string> body) {
  h.clear();
  h.charset = std::move(charset);
  h.fromName = std::move(from);
  h.toName = std::move(to);
  h.subject = std::move(subject);
  for (const std::string& line : body) h.bodyLines.append(line + "\n");
}

inline std::vector<std::string> bodyOf(const MessageHeader& h) {
  std::vector<std::string> lines;
  for (const TextLine& line : h.bodyLines) lines.push_back(line.text);
  return lines;
}

}  // namespace vt::testing
