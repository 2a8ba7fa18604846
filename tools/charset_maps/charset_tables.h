// The readable sources of the shipped map files: code-page tables (one byte
// and the Unicode code point it stands for on a line), the stand-ins for
// characters a set lacks, and the list of sets.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace vt {

inline constexpr char32_t kNoCharacter = 0xFFFFFFFF;

struct CodePageTable {
  std::array<char32_t, 256> codePoints;  // kNoCharacter where the byte has none

  CodePageTable() { codePoints.fill(kNoCharacter); }
  // The byte that shows a code point in text: the lowest such byte outside
  // the control characters (0x00-0x1F and 0x7F), which a map never produces.
  std::optional<uint8_t> byteOf(char32_t codePoint) const;
};

// Lines "0xNN U+XXXX", '#' starting a comment. False with a message naming
// file and line on a malformed line or a byte given twice.
bool readCodePageTable(const std::string& path, CodePageTable& table, std::string& error);

// Stand-ins, closest first, each of one or two characters.
using Fallbacks = std::unordered_map<char32_t, std::vector<std::u32string>>;
// Lines "XXXX alternative ...": an alternative is UTF-8 text of one or two
// characters, or U+XXXX for one character; a word starting with '#' ends the
// line.
bool readFallbacks(const std::string& path, Fallbacks& fallbacks, std::string& error);

struct SetEntry {
  std::string name;
  int level = 2;
  std::string tableFile;
};
// Lines "NAME LEVEL FILE".
bool readSetList(const std::string& path, std::vector<SetEntry>& sets, std::string& error);

}  // namespace vt
