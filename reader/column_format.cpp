/*
 * Reads a layout string into column descriptors, formats one area record into a fixed-width row
 * with a per-cell highlight mask, and places the column headings. parseColumnLayout runs first.
 * Its columns feed both formatAreaRow and columnHeadings, which stop at the same first column that
 * would pass maxWidth, so headings line up with the cells. columnContent produces each cell's
 * text, and fitted cuts it, changes its case and pads it.
 */
#include "reader/column_format.h"

#include <algorithm>
#include <cstdio>

#include "base/text_helpers.h"
#include "fido/area_kinds.h"

namespace vt {
namespace {

constexpr char kNewMailMark = '\x10';
constexpr char kTaggedMark = '\xFE';

std::string decimal(unsigned long value) {
  char text[24];
  std::snprintf(text, sizeof text, "%lu", value);
  return text;
}

std::string baseMark(const AreaRecord& area) {
  switch (area.baseType()) {
    case kBaseMsg:
      return "F";
    case kBaseHudson:
      // A Hudson base shows its board number in decimal instead of a letter mark.
      return decimal(static_cast<uint16_t>(area.board));
    case kBaseJam:
      return "!";
    case kBaseSquish:
      return "$";
    default:
      return "";
  }
}

std::string groupText(const AreaRecord& area) {
  char text[24];
  if (area.groupIsNumber()) {
    // "%3.1u" right-aligns the number in three cells and prints at least one digit, so group 0
    // shows as "0".
    std::snprintf(text, sizeof text, "%3.1u",
                  static_cast<unsigned>(static_cast<uint16_t>(area.group)));
  } else {
    const char letter = static_cast<char>(area.group);
    std::snprintf(text, sizeof text, " %c", letter == '\0' ? ' ' : letter);
  }
  return text;
}

bool counted(const AreaRecord& area) {
  return (area.areaFlags & kAreaCounted) != 0;
}

std::string unreadText(const AreaRecord& area) {
  if (!counted(area)) return "-";
  // No mail, or a last-read beyond the highest, shows 0 instead of a negative count. For example,
  // highest 120 and lastRead 100 show 20.
  if (area.highest == 0 || area.highest < area.lastRead) return "0";
  return decimal(static_cast<unsigned long>(static_cast<int64_t>(area.highest) - area.lastRead));
}

// The content of one column, before width and case.
std::string columnContent(const AreaRecord& area, char letter, int numberMode) {
  switch (letter) {
    case 'A':
    case 'B': {
      // With mode 0, A shows the number and B the base mark. With any other mode the two swap.
      const bool number = (letter == 'A') == (numberMode == 0);
      return number ? decimal(static_cast<uint16_t>(area.number)) : baseMark(area);
    }
    case 'D':
      return area.description;
    case 'E':
      return area.tag;
    case 'G':
      return groupText(area);
    case 'L':
      return unreadText(area);
    case 'M':
      return std::string(1, (area.areaFlags & kAreaHasUnread) ? kNewMailMark : ' ');
    case 'N':
      return counted(area) ? decimal(static_cast<uint32_t>(area.highest)) : "-";
    case 'P':
      return area.personal != 0 ? "*" : " ";
    case 'T':
      return std::string(1, (area.areaFlags & kAreaTagged) ? kTaggedMark : ' ');
    // Any other character is printed as it stands, so a layout can put literal separators between
    // its columns.
    default:
      return std::string(1, letter);
  }
}

// The text cut to width and padded on the aligned side.
std::string fitted(std::string text, const AreaColumn& column) {
  const size_t width = static_cast<size_t>(column.width);
  if (text.size() > width) text.resize(width);
  // When both flags are set, upper-casing runs last and wins.
  if (column.lowerCase) text = asciiLower(text);
  if (column.upperCase) text = asciiUpper(text);
  // This cannot underflow, because the text was already cut to width.
  const std::string pad(width - text.size(), ' ');
  return column.leftAligned ? text + pad : pad + text;
}

}  // namespace

int defaultColumnWidth(char letter, int screenWidth) {
  switch (letter) {
    case 'A':
    case 'B':
      return 4;
    case 'D':
      // Description and tag each grow by half of every screen column beyond 80. On a 100-column
      // screen, D is 44 and E is 28, and neither goes below 1.
      return std::max((screenWidth - 80) / 2 + 34, 1);
    case 'E':
      return std::max((screenWidth - 80) / 2 + 18, 1);
    case 'G':
      return 3;
    case 'L':
    case 'N':
      return 6;
    default:
      return 1;
  }
}

std::vector<AreaColumn> parseColumnLayout(std::string_view layout, int screenWidth) {
  std::vector<AreaColumn> columns;
  size_t at = 0;
  while (at < layout.size()) {
    AreaColumn column;
    column.letter = asciiUpper(layout[at++]);
    const int standard = defaultColumnWidth(column.letter, screenWidth);
    int width = 0;
    if (at < layout.size() && layout[at] == '[') {
      ++at;
      int number = 0;
      bool digits = false;
      for (; at < layout.size() && layout[at] != ']'; ++at) {
        const char c = layout[at];
        // Each '*' adds one default width. For example, "D[**]" on an 80-column screen gives 68.
        if (c == '*') {
          width = std::min(width + standard, kMaxColumnWidth);
        } else if (c == '-') {
          column.leftAligned = true;
        } else if (c == 'l' || c == 'L') {
          column.lowerCase = true;
        } else if (c == 'u' || c == 'U') {
          column.upperCase = true;
        } else if (c >= '0' && c <= '9') {
          // Digits build a decimal capped at 10000, so a long run cannot overflow. Once the
          // bracket closes they replace any '*' width, and a written 0 still falls back to the
          // default.
          number = std::min(number * 10 + (c - '0'), 10000);
          digits = true;
        }
      }
      // An unclosed bracket simply ends the layout.
      if (at < layout.size()) ++at;  // the closing bracket
      if (digits) width = number;
    }
    column.width = std::min(width > 0 ? width : standard, kMaxColumnWidth);
    columns.push_back(column);
  }
  return columns;
}

AreaRowText formatAreaRow(const AreaRecord& area, const std::vector<AreaColumn>& columns,
                          int numberMode, int maxWidth) {
  AreaRowText row;
  for (const AreaColumn& column : columns) {
    // The first column that would pass maxWidth ends the row, and later, narrower columns are not
    // tried.
    if (static_cast<int>(row.cells.size()) + column.width > maxWidth) break;
    row.cells += fitted(columnContent(area, column.letter, numberMode), column);
    // The mask grows with the cells, and new cells start out not highlighted. Only an 'M' column
    // turns its own cells on.
    row.highlight.resize(row.cells.size(), false);
    if (column.letter == 'M')
      std::fill(row.highlight.end() - column.width, row.highlight.end(), true);
  }
  return row;
}

std::vector<ColumnHeading> columnHeadings(const std::vector<AreaColumn>& columns, int maxWidth,
                                          std::string (*headingOf)(char letter)) {
  std::vector<ColumnHeading> headings;
  int start = 0;
  for (const AreaColumn& column : columns) {
    // This is the same cut-off as formatAreaRow, so no heading is placed over a column that has no
    // cells.
    if (start + column.width > maxWidth) break;
    std::string text = headingOf ? headingOf(column.letter) : std::string();
    if (!text.empty()) {
      if (text.size() > static_cast<size_t>(column.width))
        text.resize(static_cast<size_t>(column.width));
      // A right-aligned heading ends at the column's last cell. For example, a 4-character heading
      // in a width-6 column starts 2 cells in.
      const int offset = column.leftAligned ? 0 : column.width - static_cast<int>(text.size());
      headings.push_back({start + offset, text});
    }
    start += column.width;
  }
  return headings;
}

}  // namespace vt
