/*
 * Translates message texts between the IBM PC set and a foreign set named by a charset value.
 * translateMessage picks readMessage or writeMessage by direction; each handles IBMPC and UTF-8
 * itself, then resolves long names with mapNameOf, looks up a map in CharsetMaps and hands it to
 * applyMap. convertMessage alone decides which fields change and with which length limit, so the
 * UTF-8 codecs and translateText see the same texts. toMessageCharset reuses the write path on a
 * header that holds only body lines.
 */
#include "charset/translate.h"

#include <cstdio>
#include <functional>

#include "base/text_helpers.h"
#include "charset/utf8.h"

namespace vt {

namespace {

constexpr char kKludgeCharacter = '\x01';

bool isWordBreak(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The charset text split into its name and its level: -1 when no level is
// given, the number (0 for a word that is none) otherwise.
struct CharsetValue {
  std::string_view name;
  int level = -1;
};

// Examples: "LATIN-1 2" gives LATIN-1 and 2; "CP866" gives -1; "CP866 x" and "CP866 -2" give 0;
// "CP866 2x" gives 2, because the digits end at the first non-digit.
CharsetValue splitCharset(std::string_view text) {
  CharsetValue value;
  size_t end = 0;
  while (end < text.size() && !isWordBreak(text[end])) ++end;
  value.name = text.substr(0, end);
  size_t at = end;
  while (at < text.size() && isWordBreak(text[at])) ++at;
  if (at == text.size()) return value;
  value.level = 0;
  if (text[at] == '+' || text[at] == '-') return value;  // no level is signed
  for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
    value.level = value.level * 10 + (text[at] - '0');
    // Stopping once past 99 keeps a long digit run from overflowing; "X 123" keeps 123, a level
    // that matches no map.
    if (value.level > 99) return value;  // far beyond any level
  }
  return value;
}

// Applies a conversion to the names, the subject and every body line that is
// no kludge line. The line feed that ends a line is kept out of it.
void convertMessage(MessageHeader& header,
                    const std::function<void(std::string&, size_t)>& convert) {
  convert(header.fromName, kMaxNameLength);
  convert(header.toName, kMaxNameLength);
  convert(header.subject, kMaxSubjectLength);
  for (TextLine& line : header.bodyLines) {
    // Lines starting with 0x01 are kludge lines and keep their bytes.
    if (!line.text.empty() && line.text.front() == kKludgeCharacter) continue;
    // A level-1 map rewrites every byte below 128, so the line feed is taken off to keep it out of
    // the conversion and put back afterwards.
    bool lineFeed = !line.text.empty() && line.text.back() == '\n';
    if (lineFeed) line.text.pop_back();
    convert(line.text, 0);
    if (lineFeed) line.text.push_back('\n');
  }
}

void applyMap(const CharsetMap& map, MessageHeader& header) {
  convertMessage(header,
                 [&map](std::string& text, size_t limit) { translateText(map, text, limit); });
}

bool readMessage(const CharsetMaps& maps, MessageHeader& header) {
  CharsetValue value = splitCharset(header.charset);
  // Only the name is tested, so "IBMPC 2" and any name starting with IBMPC need no translation.
  if (startsWithNoCase(value.name, "IBMPC")) return true;
  if (isUtf8Charset(value.name)) {
    const UnicodeTable& table = maps.unicodeTable(CharsetDirection::Read);
    convertMessage(header, [&table](std::string& text, size_t) { text = decodeUtf8(text, table); });
    return true;
  }
  std::string_view name = mapNameOf(value.name);
  if (name.empty()) return false;
  const CharsetMap* map = nullptr;
  auto find = [&](int level) { return maps.findMap(name, CharsetDirection::Read, level); };
  if (value.level == kLevel7Bit) {
    map = find(kLevel7Bit);
    if (map == nullptr) map = find(kLevel8Bit);
  } else if (value.level == kLevel8Bit || value.level == -1) {
    map = find(kLevel8Bit);
    if (map == nullptr) map = find(kLevel7Bit);
  }
  // Levels 0 and 3 or more reach here with map null, so the message counts as untranslatable and
  // is left unchanged.
  if (map == nullptr) return false;
  applyMap(*map, header);
  return true;
}

bool writeMessage(const CharsetMaps& maps, MessageHeader& header) {
  if (startsWithNoCase(header.charset, "IBMPC")) {
    header.charset = "IBMPC 2";
    return true;
  }
  if (isUtf8Charset(splitCharset(header.charset).name)) {
    const UnicodeTable& table = maps.unicodeTable(CharsetDirection::Write);
    convertMessage(header,
                   [&table](std::string& text, size_t limit) { encodeUtf8(text, table, limit); });
    header.charset = "UTF-8 4";
    return true;
  }
  std::string_view name = mapNameOf(header.charset);
  if (name.empty()) return false;
  const CharsetMap* map = maps.findMap(name, CharsetDirection::Write, kLevel8Bit);
  if (map == nullptr) map = maps.findMap(name, CharsetDirection::Write, kLevel7Bit);
  if (map == nullptr) return false;
  // The level of a well-known name wins, so a level-1 map targeting LATIN-1 still writes "LATIN-1
  // 2".
  int level = knownCharsetLevel(header.charset);
  if (level == 0) level = map->level;
  applyMap(*map, header);
  // Eight name characters, a space, the digits of the level and the closing NUL fit in 16 bytes.
  char value[kMapNameSize + 8];
  std::snprintf(value, sizeof value, "%.8s %u", map->targetName.c_str(),
                static_cast<unsigned>(level));
  header.charset = value;
  return true;
}

}  // namespace

void translateText(const CharsetMap& map, std::string& text, size_t limit) {
  if (map.level == kLevel7Bit) {
    for (char& c : text) {
      auto byte = static_cast<uint8_t>(c);
      if (byte < 0x80) c = static_cast<char>(map.second(byte));
    }
    return;
  }
  if (map.level != kLevel8Bit) return;
  std::string out;
  bool grown = false;
  for (size_t i = 0; i < text.size(); ++i) {
    auto byte = static_cast<uint8_t>(text[i]);
    uint8_t first = map.first(byte);
    uint8_t second = map.second(byte);
    // Kept as is: ASCII, the no-translation pair (1, '?') and a first byte of 2..31; until the
    // text grows, such a byte is already in place in text.
    if (byte < 0x80 || (first == 1 && second == '?') || (first >= 2 && first < 32)) {
      if (grown) out += static_cast<char>(byte);
      continue;
    }
    // A first byte of 0 or 1 gives a one-for-one replacement, done in place until the text has
    // grown.
    if (first <= 1) {
      if (grown) {
        out += static_cast<char>(second);
      } else {
        text[i] = static_cast<char>(second);
      }
      continue;
    }
    // A two-character replacement. The text's length here is what is done
    // plus what is left.
    size_t length = grown ? out.size() + (text.size() - i) : text.size();
    // A replacement adds one character, so it is refused once the length has reached the limit:
    // with limit 35, length 34 grows to 35, while at 35 this character and the rest stay
    // untranslated.
    if (limit != 0 && length >= limit) {
      if (grown) out.append(text, i, std::string::npos);
      break;
    }
    // out is built only at the first growth, by copying the part before i, which already holds any
    // in-place replacements.
    if (!grown) {
      out.reserve(2 * text.size() + 1);
      out.assign(text, 0, i);
      grown = true;
    }
    out += static_cast<char>(first);
    out += static_cast<char>(second);
  }
  if (grown) {
    text = std::move(out);
    text.shrink_to_fit();
  }
}

int knownCharsetLevel(std::string_view name) {
  struct Known {
    std::string_view name;
    int level;
  };
  static constexpr Known kKnown[] = {{"ASCII", 1}, {"GERMAN", 1},  {"LATIN-1", 2},
                                     {"MAC", 2},   {"SWEDISH", 1}, {"VT100", 1}};
  for (const Known& known : kKnown) {
    if (equalsNoCase(name, known.name)) return known.level;
  }
  return 0;
}

bool isUtf8Charset(std::string_view name) {
  return equalsNoCase(name, "UTF-8") || equalsNoCase(name, "UTF8");
}

std::string_view mapNameOf(std::string_view name) {
  struct Alias {
    std::string_view longName;
    std::string_view mapName;
  };
  static constexpr Alias kAliases[] = {
      {"ISO-8859-1", "LATIN-1"},  {"ISO8859-1", "LATIN-1"},  {"ISO_8859-1", "LATIN-1"},
      {"ISO-8859-5", "CYRILLIC"}, {"ISO8859-5", "CYRILLIC"}, {"ISO_8859-5", "CYRILLIC"},
  };
  // Compared on the first word only, so that "ISO-8859-5 2" is found too.
  size_t end = 0;
  while (end < name.size() && !isWordBreak(name[end])) ++end;
  for (const Alias& alias : kAliases) {
    if (equalsNoCase(name.substr(0, end), alias.longName)) return alias.mapName;
  }
  // Without an alias the whole text is returned, level included.
  return name;
}

bool translateMessage(const CharsetMaps& maps, MessageHeader& header, CharsetDirection direction) {
  return direction == CharsetDirection::Read ? readMessage(maps, header)
                                             : writeMessage(maps, header);
}

bool translateMessage(MessageHeader& header, CharsetDirection direction) {
  return translateMessage(charsetMaps(), header, direction);
}

void toMessageCharset(std::string_view charset, TextLineList& lines) {
  if (charset.empty()) return;
  // The scratch header's names and subject are empty, so only body lines change; the rewritten
  // charset and the result are dropped, and on failure the lines come back unchanged.
  MessageHeader scratch;
  scratch.charset = std::string(charset);
  scratch.bodyLines = std::move(lines);
  translateMessage(scratch, CharsetDirection::Write);
  lines = std::move(scratch.bodyLines);
}

}  // namespace vt
