// Charset translation of arbitrary texts with arbitrary maps, both ways:
// map files read from the input, every map applied to the text with each
// length limit, whole messages read and written with the charset text the
// input names, and UTF-8 both ways. Nothing may crash, read out of bounds or
// break the stated limits.
//
// Input: flags (1 byte: bits 0-1 pick the limit 0, 1, 35 or 71; bit 2 puts
// a valid header before the map bytes), the length of the map bytes (16-bit
// little-endian), the map bytes, then the text: its first line is the
// charset text, the others the sender, recipient, subject and body lines.
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "charset/translate.h"
#include "charset/utf8.h"
#include "tests/fuzz/fuzz_target.h"

namespace {

// One flags byte plus a 16-bit little-endian map length.
constexpr size_t kPrefix = 3;
// Indexed by flag bits 0-1; 0 means no limit in the checks below.
constexpr size_t kLimits[] = {0, 1, 35, 71};

// Aborting makes the fuzzer record the input as a failure.
void check(bool condition) {
  if (!condition) std::abort();
}

// The loop runs while start <= size, so a trailing empty piece is kept: "a\n" gives {"a", ""} and
// "" gives {""}. At least one line always exists, which lines[0] below relies on.
std::vector<std::string> linesOf(std::string_view text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    lines.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// Checked for each map: a level-1 map keeps the length, no map more than doubles it, and a text
// that fits the limit stays within it.
void translateWithEveryMap(const vt::CharsetMaps& maps, const std::string& text, size_t limit) {
  for (auto direction : {vt::CharsetDirection::Read, vt::CharsetDirection::Write}) {
    for (int level : {1, 2}) {
      for (const vt::CharsetMap& map : maps.maps(direction, level)) {
        std::string out = text;
        vt::translateText(map, out, limit);
        check(out.size() <= 2 * text.size());
        if (level == 1) check(out.size() == text.size());
        if (limit != 0 && text.size() <= limit) check(out.size() <= limit);
      }
    }
  }
}

// Each field is first cut to its maximum, then the translation must keep it there and leave every
// body line ending in a newline.
void translateMessageBothWays(const vt::CharsetMaps& maps, const std::vector<std::string>& lines) {
  for (auto direction : {vt::CharsetDirection::Read, vt::CharsetDirection::Write}) {
    vt::MessageHeader h;
    h.charset = lines[0].substr(0, vt::kMaxCharsetLength);
    if (lines.size() > 1) h.fromName = lines[1].substr(0, vt::kMaxNameLength);
    if (lines.size() > 2) h.toName = lines[2].substr(0, vt::kMaxNameLength);
    if (lines.size() > 3) h.subject = lines[3].substr(0, vt::kMaxSubjectLength);
    for (size_t i = 4; i < lines.size(); ++i) h.bodyLines.append(lines[i] + "\n");
    vt::translateMessage(maps, h, direction);
    check(h.fromName.size() <= vt::kMaxNameLength);
    check(h.toName.size() <= vt::kMaxNameLength);
    check(h.subject.size() <= vt::kMaxSubjectLength);
    check(h.charset.size() <= vt::kMaxCharsetLength);
    for (const vt::TextLine& line : h.bodyLines) {
      check(!line.text.empty() && line.text.back() == '\n');
    }
  }
}

// Decoding never grows the text; with no limit, encoding then decoding keeps the length, and each
// byte that is ASCII or maps to a non-surrogate code point whose table entry maps back to it must
// return unchanged.
void utf8BothWays(const vt::CharsetMaps& maps, const std::string& text, size_t limit) {
  const vt::UnicodeTable& table = maps.unicodeTable(vt::CharsetDirection::Read);
  std::string decoded = vt::decodeUtf8(text, table);
  check(decoded.size() <= text.size());
  std::string encoded = text;
  vt::encodeUtf8(encoded, table, limit);
  if (limit != 0 && text.size() <= limit) check(encoded.size() <= limit);
  // Every byte whose character the table has comes back unchanged.
  std::string back = vt::decodeUtf8(encoded, table);
  if (limit == 0) {
    check(back.size() == text.size());
    for (size_t i = 0; i < text.size(); ++i) {
      auto c = static_cast<uint8_t>(text[i]);
      char32_t cp = table.codePoint(c);
      if (c < 0x80 || (cp != 0 && table.byteOf(cp) == c && (cp < 0xD800 || cp > 0xDFFF))) {
        check(back[i] == text[i]);
      }
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < kPrefix) return 0;
  uint8_t flags = data[0];
  // Worked: bytes 0x2C, 0x01 give 0x2C + 0x100 = 300.
  size_t mapLength = data[1] | data[2] << 8;
  // A length larger than the remaining input is cut to what remains, so the text may be empty.
  if (mapLength > size - kPrefix) mapLength = size - kPrefix;
  std::string mapBytes(reinterpret_cast<const char*>(data + kPrefix), mapLength);
  std::string text(reinterpret_cast<const char*>(data + kPrefix + mapLength),
                   size - kPrefix - mapLength);
  // Bit 2 puts the fixed 12 bytes in front of the map bytes; the same bytes feed both directions.
  if (flags & 0x04) mapBytes.insert(0, std::string("\0\0\0\0IBMPC\0\0\0", 12));
  size_t limit = kLimits[flags & 0x03];

  vt::CharsetMaps maps;
  maps.addFileBytes(vt::CharsetDirection::Read, mapBytes);
  maps.addFileBytes(vt::CharsetDirection::Write, mapBytes);
  for (auto direction : {vt::CharsetDirection::Read, vt::CharsetDirection::Write}) {
    // Levels -1 to 3 include values below and above those the maps use.
    for (int level = -1; level <= 3; ++level) maps.findMap(text, direction, level);
  }
  translateWithEveryMap(maps, text, limit);
  translateMessageBothWays(maps, linesOf(text));
  utf8BothWays(maps, text, limit);
  return 0;
}

namespace vt::fuzz {

namespace {

// Builds one encoded map record of kMapRecordSize bytes from a level, two names and byte pairs.
std::string record(int level, std::string_view source, std::string_view target,
                   const std::vector<std::pair<uint8_t, std::pair<uint8_t, uint8_t>>>& pairs) {
  CharsetMap map;
  map.level = static_cast<int16_t>(level);
  map.sourceName = std::string(source);
  map.targetName = std::string(target);
  for (const auto& [c, pair] : pairs) map.setPair(c, pair.first, pair.second);
  uint8_t bytes[kMapRecordSize];
  encodeMapRecord(map, bytes);
  return std::string(reinterpret_cast<const char*>(bytes), kMapRecordSize);
}

// Produces input in the layout the target reads: flags, length low byte, length high byte, map
// bytes, text.
std::string input(uint8_t flags, const std::string& mapBytes, const std::string& text) {
  std::string out;
  out += static_cast<char>(flags);
  out += static_cast<char>(mapBytes.size() & 0xFF);
  out += static_cast<char>(mapBytes.size() >> 8);
  return out + mapBytes + text;
}

}  // namespace

std::vector<std::string> seeds() {
  std::string maps = record(2, "SAMPLE", "SAMPLE",
                            {{0x80, {0, 'A'}},
                             {0x81, {1, '?'}},
                             {0x83, {'a', 'e'}},
                             {0x84, {5, 'x'}},
                             {0x85, {0, '\n'}}}) +
                     record(1, "SEVEN", "SEVEN", {{'\n', {0, 'Z'}}, {'a', {0, 0x8E}}}) +
                     record(3, "THREE", "THREE", {}) +
                     record(4, "IBMPC", "UTF-8", {{0x00, {0x10, 0x04}}, {0x01, {0x00, 0xD8}}});
  const std::string body = std::string(40, 'n') +
                           "\x83\x83\x80\x85\n\x01"
                           "CHRS: x\x83\nline\x83";
  std::vector<std::string> out;
  // Flags 0x04: header present, no limit, with charset text and non-ASCII bytes in every field.
  out.push_back(input(0x04, maps,
                      "SAMPLE 2\nFr\x83m\nT\x83\nSubj\x83"
                      "ct\n" +
                          body));
  // Flags 0x06 selects limit 35 against a 36-character sender.
  out.push_back(input(0x06, maps, "SAMPLE\n" + std::string(35, 'f') + "\x83\nTo\nS\n" + body));
  out.push_back(input(0x05, maps, "SEVEN 1\naaa\nbbb\nccc\na\na"));
  out.push_back(
      input(0x04, maps, "UTF-8 4\nJ\xC3\xBCrgen\n\xD0\x9F\n\xE2\x94\x8C\n\xC0\xAF\xE2\x94"));
  out.push_back(input(0x00, maps, "UTF-8\n\x80\x84\x8E\xFF\nx"));  // no header: no maps
  // Flags 0x07: limit 71 with only the first 300 map bytes, so a record may be cut short.
  out.push_back(input(0x07, maps.substr(0, 300), "IBMPC 2\n\x84"));
  return out;
}

}  // namespace vt::fuzz
