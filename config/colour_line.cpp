/*
 * Reads colour lines into the process-wide colour table. The first two words of a line are matched
 * by wordCrc against rows of group and element values, each naming a Colour entry. In the markup
 * group the element is compared as style letters instead. A frame element takes a style word and
 * stores its index. Any other element takes a foreground, the word On and an optional background,
 * stored as one attribute byte. Setting the reader markup or the header window also fills a range
 * of related entries, so a line for one of those entries only sticks if it comes later.
 */
#include "config/colour_line.h"

#include <iterator>
#include <optional>

#include "base/colour_table.h"
#include "base/text_helpers.h"
#include "config/config_text.h"
#include "config/keywords.h"
#include "config/report.h"

namespace vt {

namespace {

// This group value sends the element word to kMarkupElements instead of kElements.
constexpr uint16_t kMarkupGroup = 0x723A;

// One lookup row: a group value and an element value that together pick a colour table entry.
struct Element {
  uint16_t group;
  uint16_t element;
  Colour entry;
  bool frame;  // the entry holds a frame style
};

// The same element value appears under many groups, so an entry is found only by the pair of
// values. The search is linear and stops at the first matching row.
constexpr Element kElements[] = {
    // Message header.
    {0x0AB6, 0x359A, Colour::HeaderWindow, false},
    {0x0AB6, 0xC02C, Colour::HeaderNumber, false},
    {0x0AB6, 0xBBF6, Colour::HeaderNumberUnread, false},
    {0x0AB6, 0xEDC0, Colour::HeaderAttributes, false},
    {0x0AB6, 0x79F0, Colour::HeaderFrom, false},
    {0x0AB6, 0x665F, Colour::HeaderTo, false},
    {0x0AB6, 0x82A5, Colour::HeaderFromUser, false},
    {0x0AB6, 0xE0B7, Colour::HeaderToUser, false},
    {0x0AB6, 0x5D39, Colour::HeaderSubject, false},
    {0x0AB6, 0x816B, Colour::HeaderOrigAddress, false},
    {0x0AB6, 0x976D, Colour::HeaderDestAddress, false},
    {0x0AB6, 0x262A, Colour::HeaderWritten, false},
    {0x0AB6, 0xB5DA, Colour::HeaderArrived, false},
    // Dialogs.
    {0x8E80, 0xF5E5, Colour::DialogSelection, false},
    {0x8E80, 0x359A, Colour::DialogWindow, false},
    {0x8E80, 0x4A61, Colour::DialogBorder, false},
    {0x8E80, 0xC21D, Colour::DialogTitle, false},
    {0x8E80, 0x2DAC, Colour::DialogFrameStyle, true},
    {0x8E80, 0x63F6, Colour::DialogHighlight, false},
    {0x8E80, 0xBBF6, Colour::DialogUnread, false},
    {0x8E80, 0xD5A3, Colour::DialogSelector, false},
    // Status line.
    {0x2DAA, 0xC21D, Colour::StatusLine, false},
    {0x2DAA, 0x5FB4, Colour::StatusClock, false},
    // Information windows.
    {0x01C6, 0xD5A3, Colour::InfoSelector, false},
    {0x01C6, 0x359A, Colour::InfoWindow, false},
    {0x01C6, 0x4A61, Colour::InfoBorder, false},
    {0x01C6, 0xC21D, Colour::InfoText, false},
    {0x01C6, 0x01A5, Colour::InfoProgressBar, false},
    {0x01C6, 0x2DAC, Colour::InfoFrameStyle, true},
    // Menus.
    {0x0114, 0x359A, Colour::MenuWindow, false},
    {0x0114, 0x4A61, Colour::MenuBorder, false},
    {0x0114, 0xC21D, Colour::MenuTitle, false},
    {0x0114, 0xD5A3, Colour::MenuSelector, false},
    {0x0114, 0x17AC, Colour::MenuSeparator, false},
    {0x0114, 0x63F6, Colour::MenuHighlight, false},
    {0x0114, 0x2DAC, Colour::MenuFrameStyle, true},
    // Start-up screen.
    {0xBF35, 0x5C99, Colour::StartupMessage, false},
    {0xBF35, 0x359A, Colour::StartupWindow, false},
    {0xBF35, 0x4A61, Colour::StartupBorder, false},
    {0xBF35, 0x2DAC, Colour::StartupFrameStyle, true},
    {0xBF35, 0xB982, Colour::StartupLogo, false},
    {0xBF35, 0xC21D, Colour::StartupVersion, false},
    {0xBF35, 0x5D6F, Colour::StartupCredits, false},
    // Area list.
    {0x069A, 0xC21D, Colour::AreaListColumnTitles, false},
    {0x069A, 0x4A61, Colour::AreaListBorder, false},
    {0x069A, 0x2DAC, Colour::AreaListFrameStyle, true},
    {0x069A, 0xD5A3, Colour::AreaListSelector, false},
    {0x069A, 0x7433, Colour::AreaListHeading, false},
    {0x069A, 0x359A, Colour::AreaListWindow, false},
    {0x069A, 0x63F6, Colour::AreaListHighlight, false},
    {0x069A, 0xEAD2, Colour::AreaListSeparator, false},
    // Message list.
    {0x67CF, 0x359A, Colour::ListWindow, false},
    {0x67CF, 0x4A61, Colour::ListBorder, false},
    {0x67CF, 0xC21D, Colour::ListTitle, false},
    {0x67CF, 0xD5A3, Colour::ListSelector, false},
    {0x67CF, 0x63F6, Colour::ListHighlight, false},
    {0x67CF, 0xBBF6, Colour::ListUnread, false},
    {0x67CF, 0xCF4D, Colour::ListUnsent, false},
    {0x67CF, 0x2DAC, Colour::ListFrameStyle, true},
    // Reader.
    {0x9630, 0x723A, Colour::ReaderMarkup, false},
    {0x9630, 0x2DAC, Colour::ReaderFrameStyle, true},
    {0x9630, 0x4A61, Colour::ReaderBorder, false},
    {0x9630, 0xC21D, Colour::ReaderTitle, false},
    {0x9630, 0x359A, Colour::ReaderWindow, false},
    {0x9630, 0xB9C8, Colour::ReaderKludge, false},
    {0x9630, 0xEE65, Colour::ReaderHidden, false},
    {0x9630, 0x7C4F, Colour::ReaderQuote1, false},
    {0x9630, 0x4201, Colour::ReaderQuote2, false},
    {0x9630, 0x63F6, Colour::ReaderHighlight, false},
    {0x9630, 0xF5E5, Colour::ReaderBlock, false},
    // Help.
    {0x8B96, 0x359A, Colour::HelpWindow, false},
    {0x8B96, 0x4A61, Colour::HelpBorder, false},
    {0x8B96, 0xC21D, Colour::HelpTitle, false},
    {0x8B96, 0x63F6, Colour::HelpReference, false},
    {0x8B96, 0x2DAC, Colour::HelpFrameStyle, true},
    {0x8B96, 0xAEB9, Colour::HelpScrollBar, false},
    {0x8B96, 0xD5A3, Colour::HelpSelector, false},
};

// The markup group's elements: the style letters (B bold, I italic, R reverse,
// U underline), compared as text.
struct MarkupElement {
  // The letters are matched as exact strings without regard to case, so their order counts: "BI"
  // is known and "IB" is not.
  const char* letters;
  Colour entry;
};

constexpr MarkupElement kMarkupElements[] = {
    {"B", Colour::MarkupBold},
    {"I", Colour::MarkupItalic},
    {"BI", Colour::MarkupBoldItalic},
    {"R", Colour::MarkupReverse},
    {"RB", Colour::MarkupReverseBold},
    {"RI", Colour::MarkupReverseItalic},
    {"RBI", Colour::MarkupReverseBoldItalic},
    {"U", Colour::MarkupUnderline},
    {"BU", Colour::MarkupBoldUnderline},
    {"IU", Colour::MarkupItalicUnderline},
    {"BIU", Colour::MarkupBoldItalicUnderline},
    {"RU", Colour::MarkupReverseUnderline},
    {"RBU", Colour::MarkupReverseBoldUnderline},
    {"RIU", Colour::MarkupReverseItalicUnderline},
    {"RBIU", Colour::MarkupReverseBoldItalicUnderline},
};

// Sets the entries first..last (in table order) to one attribute.
void setEntries(Colour first, Colour last, uint8_t attribute) {
  // first and last must be valid table entries. When first comes after last, nothing is set.
  auto& table = colourTable();
  // The loop walks Colour values by number, so a range covers every enum value that lies between
  // its two ends.
  for (int i = static_cast<int>(first); i <= static_cast<int>(last); ++i) {
    table[static_cast<size_t>(i)] = attribute;
  }
}

bool knownGroup(uint16_t group) {
  // The markup group has no rows in kElements, so it is accepted here on its own.
  if (group == kMarkupGroup) return true;
  for (const Element& e : kElements) {
    if (e.group == group) return true;
  }
  return false;
}

void badValue(const LineContext& where, const std::string& text) {
  // The file and line appear twice: once as the report's location and once as the message's
  // arguments.
  report(Text::ConfigBadValue, where.file, where.line, {where.file, text, where.line});
}

}  // namespace

std::optional<Colour> colourElement(uint16_t group, uint16_t element, bool* frame) {
  for (const Element& e : kElements) {
    if (e.group == group && e.element == element) {
      // frame is written only on a hit and only when the caller passed a pointer, so the caller's
      // initial value stands otherwise.
      if (frame) *frame = e.frame;
      return e.entry;
    }
  }
  return std::nullopt;
}

int colourValue(const std::string& text) {
  // An empty text reads as colour 0.
  if (text.empty()) return 0;
  // A leading digit means a plain number, taken without a range check here: "14" gives 14.
  if (text[0] >= '0' && text[0] <= '9') return readNumber(text);
  // Otherwise the word's wordCrc is looked up among these fifteen values. Position i gives colour
  // i + 1.
  static constexpr uint16_t kNames[] = {0x86D3, 0x528D, 0x2628, 0x064B, 0xD1CF,
                                        0xD30A, 0xBDB5, 0xBF98, 0x895C, 0x2C62,
                                        0x29A7, 0x6FB9, 0xF658, 0x7ADB, 0xD193};
  uint16_t crc = wordCrc(text);
  for (size_t i = 0; i < std::size(kNames); ++i) {
    if (kNames[i] == crc) return static_cast<int>(i) + 1;
  }
  // An unknown colour word is not reported. It reads as 0, the same as "0".
  return 0;
}

void readColourLine(const LineContext& where, const std::string& value) {
  // Up to five tokens are read: group, element, foreground or frame style, On, background.
  std::vector<Token> tokens = splitTokens(value, 5);
  if (tokens.size() < 3) {
    // With fewer than three tokens neither a frame style nor a foreground is present.
    report(Text::ConfigWrongValueCount, where.file, where.line, {where.file, where.line});
    return;
  }
  uint16_t group = wordCrc(tokens[0].text);
  if (!knownGroup(group)) {
    badValue(where, tokens[0].text);
    return;
  }
  std::optional<Colour> element;
  bool frame = false;
  if (group == kMarkupGroup) {
    for (const MarkupElement& e : kMarkupElements) {
      // The search does not stop at a match, so the last matching row wins.
      if (equalsNoCase(tokens[1].text, e.letters)) element = e.entry;
    }
  } else {
    element = colourElement(group, wordCrc(tokens[1].text), &frame);
  }
  if (!element) {
    badValue(where, tokens[1].text);
    return;
  }
  if (frame) {
    // The style's position in this list is what gets stored: None 0, Single 1, Double 2. A frame
    // line therefore needs only three tokens.
    static constexpr const char* kStyles[] = {"None", "Single", "Double"};
    for (size_t i = 0; i < std::size(kStyles); ++i) {
      if (equalsNoCase(tokens[2].text, kStyles[i])) {
        setEntries(*element, *element, static_cast<uint8_t>(i));
        return;
      }
    }
    badValue(where, tokens[2].text);
    return;
  }
  // A colour line needs the word On as its fourth token. When the token is absent, the whole value
  // is quoted in the report.
  if (tokens.size() < 4 || !equalsNoCase(tokens[3].text, "On")) {
    badValue(where, tokens.size() < 4 ? value : tokens[3].text);
    return;
  }
  int foreground = colourValue(tokens[2].text);
  // Without a fifth token the background is 0.
  int background = tokens.size() > 4 ? colourValue(tokens[4].text) : 0;
  // The foreground fills the low four bits and the background the high four: 14 on 1 gives 14 + 16
  // = 30. Values above 15 carry into the background bits, and the sum is cut to one byte.
  auto entry = static_cast<uint8_t>(foreground + 16 * background);
  setEntries(*element, *element, entry);
  // The reader's markup colour sets every style; the header window colour
  // every field of the header.
  if (*element == Colour::ReaderMarkup) {
    setEntries(Colour::MarkupBold, Colour::MarkupReverseBoldItalicUnderline, entry);
  }
  if (*element == Colour::HeaderWindow) {
    // The range runs from the field after HeaderWindow to the last header field, so all header
    // fields follow the window colour.
    setEntries(Colour::HeaderNumber, Colour::HeaderArrived, entry);
  }
}

}  // namespace vt
