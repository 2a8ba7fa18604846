#include "tools/charset_maps/charset_tables.h"

#include <fstream>
#include <sstream>

#include "charset/utf8.h"

namespace vt {

namespace {

// The words of a line before its comment.
std::vector<std::string> wordsOf(const std::string& line) {
  std::vector<std::string> words;
  std::istringstream in(line);
  std::string word;
  while (in >> word) {
    // Only a word that starts with '#' begins a comment; a '#' inside a word stays part of it.
    if (word[0] == '#') break;
    words.push_back(word);
  }
  return words;
}

bool parseHex(const std::string& text, size_t from, uint32_t& value) {
  // Needs at least one digit from `from` on and at most 8, so the value always fits in 32 bits;
  // for example "0x1F" parsed from 2 reads two digits and gives 31.
  if (from >= text.size() || text.size() - from > 8) return false;
  value = 0;
  for (size_t i = from; i < text.size(); ++i) {
    char c = text[i];
    int digit = c >= '0' && c <= '9'   ? c - '0'
                : c >= 'A' && c <= 'F' ? c - 'A' + 10
                : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                       : -1;
    if (digit < 0) return false;
    value = value * 16 + static_cast<uint32_t>(digit);
  }
  return true;
}

// Needs "U+", at least one hex digit and a value no higher than 0x10FFFF.
bool parseCodePoint(const std::string& word, char32_t& codePoint) {
  uint32_t value;
  if (word.size() < 3 || word[0] != 'U' || word[1] != '+' || !parseHex(word, 2, value) ||
      value > 0x10FFFF) {
    return false;
  }
  codePoint = value;
  return true;
}

std::string where(const std::string& path, int line) {
  return path + ":" + std::to_string(line) + ": ";
}

// Runs each line of a file through parse; stops at the first failure.
template <class Parse>
bool forEachLine(const std::string& path, std::string& error, Parse parse) {
  std::ifstream in(path);
  if (!in) {
    error = path + ": cannot be read";
    return false;
  }
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    std::vector<std::string> words = wordsOf(line);
    if (words.empty()) continue;
    std::string problem;
    if (!parse(words, problem)) {
      error = where(path, number) + problem;
      return false;
    }
  }
  return true;
}

}  // namespace

// Scans upward from 0x20 and skips 0x7F, so bytes below the blank are never returned and the
// lowest byte wins when several map to the same code point.
std::optional<uint8_t> CodePageTable::byteOf(char32_t codePoint) const {
  for (int b = 0x20; b < 0x100; ++b) {
    if (b != 0x7F && codePoints[b] == codePoint) return static_cast<uint8_t>(b);
  }
  return std::nullopt;
}

bool readCodePageTable(const std::string& path, CodePageTable& table, std::string& error) {
  table = CodePageTable();
  return forEachLine(path, error, [&](const std::vector<std::string>& words, std::string& problem) {
    uint32_t byte;
    char32_t codePoint;
    // The first word must be exactly four characters, "0x" and two hex digits, which keeps the
    // byte at or below 0xFF and inside the table.
    if (words.size() != 2 || words[0].size() != 4 || words[0].compare(0, 2, "0x") != 0 ||
        !parseHex(words[0], 2, byte) || !parseCodePoint(words[1], codePoint)) {
      problem = "expected \"0xNN U+XXXX\"";
      return false;
    }
    if (table.codePoints[byte] != kNoCharacter) {
      problem = "byte " + words[0] + " given twice";
      return false;
    }
    table.codePoints[byte] = codePoint;
    return true;
  });
}

bool readFallbacks(const std::string& path, Fallbacks& fallbacks, std::string& error) {
  fallbacks.clear();
  return forEachLine(path, error, [&](const std::vector<std::string>& words, std::string& problem) {
    uint32_t key;
    // The key is bare hex without "U+" and has no range check. Using operator[] means a repeated
    // key appends to the list it already has.
    if (words.size() < 2 || !parseHex(words[0], 0, key)) {
      problem = "expected a code point and its stand-ins";
      return false;
    }
    std::vector<std::u32string>& alternatives = fallbacks[key];
    for (size_t i = 1; i < words.size(); ++i) {
      std::u32string alternative;
      char32_t codePoint;
      if (parseCodePoint(words[i], codePoint)) {
        alternative = codePoint;
      } else {
        size_t at = 0;
        while (at < words[i].size() && nextUtf8(words[i], at, codePoint)) alternative += codePoint;
        if (at != words[i].size()) {
          problem = "stand-in \"" + words[i] + "\" is no UTF-8 text";
          return false;
        }
      }
      if (alternative.size() > 2) {
        problem = "stand-in \"" + words[i] + "\" is longer than two characters";
        return false;
      }
      alternatives.push_back(alternative);
    }
    return true;
  });
}

bool readSetList(const std::string& path, std::vector<SetEntry>& sets, std::string& error) {
  sets.clear();
  return forEachLine(path, error, [&](const std::vector<std::string>& words, std::string& problem) {
    // The level must be "1" or "2", so subtracting '0' from its first character gives 1 or 2.
    if (words.size() != 3 || words[0].size() > 8 || (words[1] != "1" && words[1] != "2")) {
      problem = "expected \"NAME LEVEL FILE\" with a name of at most 8 characters, level 1 or 2";
      return false;
    }
    sets.push_back({words[0], words[1][0] - '0', words[2]});
    return true;
  });
}

}  // namespace vt
