/*
 * Finds begin lines in a message text and decodes the uuencoded or base64 lines that follow them
 * into bytes. nextUudecodedBlock drives the scan. beginLineName picks the name out of a begin
 * line. Each later line then goes through decodeUuencodedLine or decodeBase64Line, which append to
 * the block's bytes, until the matching end mark, a line that fails, or the end of the list.
 * decodedFileName is separate: it reduces a begin line's name to a last path component that can be
 * written.
 */
#include "writer/uudecode.h"

#include <cstdint>

namespace vt {
namespace {

constexpr std::string_view kBeginMark = "begin ";
constexpr std::string_view kBase64BeginMark = "begin-base64 ";
constexpr std::string_view kBase64EndMark = "====";
constexpr std::string_view kEndMark = "end";
constexpr char kGraveAccent = '`';
// The count character minus 32 must fall within 0 to 63.
constexpr int kMaxLineCount = 63;

// Covers the bytes below 32, 127, and 128 to 159.
bool isControlByte(unsigned char c) {
  return c < 32 || c == 127 || (c >= 128 && c <= 159);
}

bool isTrailingSpace(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The six bits a character stands for: the grave accent is 0, any other
// character c is c - 32 (kept to six bits, so no character can give more).
uint32_t sixBits(char c) {
  return static_cast<uint32_t>(static_cast<unsigned char>(c) - 32) & 0x3F;
}

}  // namespace

std::string beginLineName(std::string_view line) {
  // The blank after the marker is required, so "beginning" starts no block.
  if (!line.starts_with(kBeginMark) && !line.starts_with(kBase64BeginMark)) return {};
  // Only the first kBeginLineScanLength characters count, so a longer name is cut there.
  line = line.substr(0, kBeginLineScanLength);
  size_t position = 0;
  // Word 0 is the marker, word 1 the mode and word 2 the name. In "begin 644 a.zip\n" only blanks
  // split words, so the third word is "a.zip\n", which is then cut at the LF.
  for (int word = 0; word < 3; ++word) {
    while (position < line.size() && line[position] == ' ') ++position;
    if (position == line.size()) return {};
    const size_t start = position;
    while (position < line.size() && line[position] != ' ') ++position;
    if (word == 2) {
      std::string_view name = line.substr(start, position - start);
      const size_t end = name.find_first_of("\t\r\n");
      return std::string(name.substr(0, end));
    }
  }
  return {};
}

std::string decodedFileName(std::string_view name) {
  // Everything up to the last slash or backslash goes: "../../x" gives "x", and "C:\x\y" gives
  // "y".
  if (const size_t slash = name.find_last_of("/\\"); slash != std::string_view::npos) {
    name.remove_prefix(slash + 1);
  }
  const auto isLetter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
  // A drive prefix with no separator after it, as in "C:x", is dropped here.
  if (name.size() >= 2 && name[1] == ':' && isLetter(name[0])) name.remove_prefix(2);
  if (name.empty() || name == "." || name == ".." || name.size() > kMaxDecodedNameLength) return {};
  for (char c : name) {
    if (isControlByte(static_cast<unsigned char>(c))) return {};
  }
  return std::string(name);
}

bool decodeUuencodedLine(std::string_view line, std::string& out) {
  // A failing line ends the block as a bad line.
  if (line.empty() || line[0] == '\n') return false;
  // A grave accent or blank as the count means zero bytes, so the usual closing "`" line decodes
  // to nothing.
  if (line[0] == kGraveAccent || line[0] == ' ') return true;
  // For example, 'M' (77) gives 45 bytes.
  const int count = static_cast<unsigned char>(line[0]) - 32;
  if (count < 0 || count > kMaxLineCount) return false;
  std::string_view rest = line.substr(1);
  while (!rest.empty() && isTrailingSpace(rest.back())) rest.remove_suffix(1);
  // Four characters for every three bytes; those the line lacks are blanks.
  const size_t characters = static_cast<size_t>((count + 2) / 3) * 4;
  // Characters past the trimmed text read as blanks, which sixBits turns into 0.
  auto at = [&](size_t i) { return i < rest.size() ? rest[i] : ' '; };
  int left = count;
  // With count 4, (4+2)/3*4 = 8 characters are used: the first group yields 3 bytes, the second
  // only 1, because left reaches 0.
  for (size_t i = 0; i < characters && left > 0; i += 4) {
    const uint32_t bits = sixBits(at(i)) << 18 | sixBits(at(i + 1)) << 12 |
                          sixBits(at(i + 2)) << 6 | sixBits(at(i + 3));
    for (int shift = 16; shift >= 0 && left > 0; shift -= 8, --left) {
      out += static_cast<char>((bits >> shift) & 0xFF);
    }
  }
  return true;
}

bool decodeBase64Line(std::string_view line, std::string& out) {
  while (!line.empty() && isTrailingSpace(line.back())) line.remove_suffix(1);
  // After trimming, a 6-character line fails here.
  if (line.size() % 4 != 0) return false;
  auto value = [](char c) -> int {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
  };
  for (size_t i = 0; i < line.size(); i += 4) {
    uint32_t bits = 0;
    int present = 0;
    for (size_t k = 0; k < 4; ++k) {
      const char c = line[i + k];
      if (c == '=') {
        // Padding ends the group, and only the last group of the line.
        if (k < 2 || i + 4 != line.size()) return false;
        // With a single '=' at position 2, the fourth character must be '=' too, so "QQ=A" fails.
        if (k == 2 && line[i + 3] != '=') return false;
        bits <<= 6;
        continue;
      }
      const int v = value(c);
      // Requiring present == k rejects a data character that comes after '='.
      if (v < 0 || present != static_cast<int>(k)) return false;
      bits = bits << 6 | static_cast<uint32_t>(v);
      ++present;
    }
    // Each group yields present - 1 bytes: "QUJD" gives 3, "QUI=" gives 2 and "QQ==" gives 1.
    // Padding shifted the bits into place, so the shifts of 16 and 8 read from the top of the 24
    // bits.
    for (int b = 0; b < present - 1; ++b) out += static_cast<char>((bits >> (16 - 8 * b)) & 0xFF);
  }
  return true;
}

bool nextUudecodedBlock(const std::vector<std::string_view>& lines, size_t from,
                        UudecodedBlock& block, size_t& next) {
  // Reset first, so nothing of the previous block carries over.
  block = UudecodedBlock();
  size_t index = from;
  for (; index < lines.size(); ++index) {
    block.name = beginLineName(lines[index]);
    if (!block.name.empty()) break;
  }
  if (index >= lines.size()) {
    next = lines.size();
    return false;
  }
  block.beginLine = index;
  block.base64 = lines[index].starts_with(kBase64BeginMark);
  for (++index; index < lines.size(); ++index) {
    // A uuencoded block stops at any line starting with "end"; a base64 block stops at "====".
    if (lines[index].starts_with(block.base64 ? kBase64EndMark : kEndMark)) {
      block.stopLine = index;
      next = index + 1;
      return true;
    }
    const bool decoded = block.base64 ? decodeBase64Line(lines[index], block.bytes)
                                      : decodeUuencodedLine(lines[index], block.bytes);
    if (!decoded) {
      block.badLine = true;
      block.stopLine = index;
      // next stays on the bad line rather than past it, so a begin line that broke the block is
      // found as the start of the next one.
      next = index;
      return true;
    }
  }
  // Reached with no end mark; next equals the line count, so the caller's next call finds nothing.
  block.stopLine = next = lines.size();
  return true;
}

}  // namespace vt
