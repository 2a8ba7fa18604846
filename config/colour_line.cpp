#include "config/colour_line.h"

#include <iterator>

#include "base/colour_table.h"
#include "base/text_helpers.h"
#include "config/config_text.h"
#include "config/keywords.h"
#include "config/report.h"

namespace vt {

namespace {

constexpr uint16_t kMarkupGroup = 0x723A;

struct Element {
  uint16_t group;
  uint16_t element;
  int index;
  bool frame;
};

constexpr Element kElements[] = {
    // Message header.
    {0x0AB6, 0x359A, 2, false},
    {0x0AB6, 0xC02C, 3, false},
    {0x0AB6, 0xBBF6, 4, false},
    {0x0AB6, 0xEDC0, 5, false},
    {0x0AB6, 0x79F0, 6, false},
    {0x0AB6, 0x665F, 7, false},
    {0x0AB6, 0x82A5, 8, false},
    {0x0AB6, 0xE0B7, 9, false},
    {0x0AB6, 0x5D39, 10, false},
    {0x0AB6, 0x816B, 11, false},
    {0x0AB6, 0x976D, 12, false},
    {0x0AB6, 0x262A, 13, false},
    {0x0AB6, 0xB5DA, 14, false},
    // Dialogs.
    {0x8E80, 0xF5E5, 15, false},
    {0x8E80, 0x359A, 16, false},
    {0x8E80, 0x4A61, 17, false},
    {0x8E80, 0xC21D, 18, false},
    {0x8E80, 0x2DAC, 19, true},
    {0x8E80, 0x63F6, 20, false},
    {0x8E80, 0xBBF6, 89, false},
    {0x8E80, 0xD5A3, 128, false},
    // Status line.
    {0x2DAA, 0xC21D, 21, false},
    {0x2DAA, 0x5FB4, 22, false},
    // Information windows.
    {0x01C6, 0xD5A3, 40, false},
    {0x01C6, 0x359A, 48, false},
    {0x01C6, 0x4A61, 49, false},
    {0x01C6, 0xC21D, 50, false},
    {0x01C6, 0x01A5, 51, false},
    {0x01C6, 0x2DAC, 52, true},
    // Menus.
    {0x0114, 0x359A, 41, false},
    {0x0114, 0x4A61, 42, false},
    {0x0114, 0xC21D, 43, false},
    {0x0114, 0xD5A3, 44, false},
    {0x0114, 0x17AC, 45, false},
    {0x0114, 0x63F6, 46, false},
    {0x0114, 0x2DAC, 47, true},
    // Start-up screen.
    {0xBF35, 0x5C99, 60, false},
    {0xBF35, 0x359A, 61, false},
    {0xBF35, 0x4A61, 62, false},
    {0xBF35, 0x2DAC, 63, true},
    {0xBF35, 0xB982, 65, false},
    {0xBF35, 0xC21D, 66, false},
    {0xBF35, 0x5D6F, 67, false},
    // Area list.
    {0x069A, 0xC21D, 68, false},
    {0x069A, 0x4A61, 69, false},
    {0x069A, 0x2DAC, 70, true},
    {0x069A, 0xD5A3, 71, false},
    {0x069A, 0x7433, 72, false},
    {0x069A, 0x359A, 73, false},
    {0x069A, 0x63F6, 74, false},
    {0x069A, 0xEAD2, 75, false},
    // Message list.
    {0x67CF, 0x359A, 76, false},
    {0x67CF, 0x4A61, 77, false},
    {0x67CF, 0xC21D, 78, false},
    {0x67CF, 0xD5A3, 79, false},
    {0x67CF, 0x63F6, 80, false},
    {0x67CF, 0xBBF6, 81, false},
    {0x67CF, 0xCF4D, 82, false},
    {0x67CF, 0x2DAC, 83, true},
    // Reader.
    {0x9630, 0x723A, 88, false},
    {0x9630, 0x2DAC, 90, true},
    {0x9630, 0x4A61, 91, false},
    {0x9630, 0xC21D, 92, false},
    {0x9630, 0x359A, 93, false},
    {0x9630, 0xB9C8, 94, false},
    {0x9630, 0xEE65, 95, false},
    {0x9630, 0x7C4F, 96, false},
    {0x9630, 0x4201, 97, false},
    {0x9630, 0x63F6, 120, false},
    {0x9630, 0xF5E5, 121, false},
    // Help.
    {0x8B96, 0x359A, 98, false},
    {0x8B96, 0x4A61, 99, false},
    {0x8B96, 0xC21D, 100, false},
    {0x8B96, 0x63F6, 101, false},
    {0x8B96, 0x2DAC, 102, true},
    {0x8B96, 0xAEB9, 103, false},
    {0x8B96, 0xD5A3, 104, false},
};

constexpr const char* kMarkupElements[] = {"B",  "I",  "BI",  "R",  "RB",  "RI",  "RBI", "U",
                                           "BU", "IU", "BIU", "RU", "RBU", "RIU", "RBIU"};

bool knownGroup(uint16_t group) {
  if (group == kMarkupGroup) return true;
  for (const Element& e : kElements) {
    if (e.group == group) return true;
  }
  return false;
}

}  // namespace

int colourIndex(uint16_t group, uint16_t element, bool* frame) {
  for (const Element& e : kElements) {
    if (e.group == group && e.element == element) {
      if (frame) *frame = e.frame;
      return e.index;
    }
  }
  return 0;
}

int colourValue(const std::string& text) {
  if (text.empty()) return 0;
  if (text[0] >= '0' && text[0] <= '9') return readNumber(text);
  static constexpr uint16_t kNames[] = {0x86D3, 0x528D, 0x2628, 0x064B, 0xD1CF,
                                        0xD30A, 0xBDB5, 0xBF98, 0x895C, 0x2C62,
                                        0x29A7, 0x6FB9, 0xF658, 0x7ADB, 0xD193};
  uint16_t crc = wordCrc(text);
  for (size_t i = 0; i < std::size(kNames); ++i) {
    if (kNames[i] == crc) return static_cast<int>(i) + 1;
  }
  return 0;
}

void readColourLine(const LineContext& where, const std::string& value) {
  std::vector<Token> tokens = splitTokens(value, 5);
  if (tokens.size() < 3) {
    badCount(where);
    return;
  }
  uint16_t group = wordCrc(tokens[0].text);
  if (!knownGroup(group)) {
    badValue(where, tokens[0].text);
    return;
  }
  int index = 0;
  bool frame = false;
  if (group == kMarkupGroup) {
    for (size_t i = 0; i < std::size(kMarkupElements); ++i) {
      if (equalsNoCase(tokens[1].text, kMarkupElements[i])) index = 23 + static_cast<int>(i);
    }
  } else {
    index = colourIndex(group, wordCrc(tokens[1].text), &frame);
  }
  if (index == 0) {
    badValue(where, tokens[1].text);
    return;
  }
  auto& table = colourTable();
  if (frame) {
    static constexpr const char* kStyles[] = {"None", "Single", "Double"};
    for (size_t i = 0; i < std::size(kStyles); ++i) {
      if (equalsNoCase(tokens[2].text, kStyles[i])) {
        table[static_cast<size_t>(index)] = static_cast<uint8_t>(i);
        return;
      }
    }
    badValue(where, tokens[2].text);
    return;
  }
  if (tokens.size() < 4 || !equalsNoCase(tokens[3].text, "On")) {
    badValue(where, tokens.size() < 4 ? value : tokens[3].text);
    return;
  }
  int foreground = colourValue(tokens[2].text);
  int background = tokens.size() > 4 ? colourValue(tokens[4].text) : 0;
  auto entry = static_cast<uint8_t>(foreground + 16 * background);
  table[static_cast<size_t>(index)] = entry;
  if (index == 88) {
    for (int i = 23; i <= 37; ++i) table[static_cast<size_t>(i)] = entry;
  }
  if (index == 2) {
    for (int i = 3; i <= 14; ++i) table[static_cast<size_t>(i)] = entry;
  }
}

}  // namespace vt
