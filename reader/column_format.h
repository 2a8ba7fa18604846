// The columns of the area list: the layout text of the settings read into
// columns, the headings, and one area formatted into a row.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "config/area_record.h"

namespace vt {

inline constexpr int kMaxColumnWidth = 120;

struct AreaColumn {
  char letter = ' ';  // upper-cased column letter, or the literal character
  int width = 1;
  bool leftAligned = false;
  bool lowerCase = false;
  bool upperCase = false;
};

// The default width of a column letter on a screen of the given width.
int defaultColumnWidth(char letter, int screenWidth);

// Reads a layout: letters (compared upper-cased), each optionally followed by
// a bracketed width: "*" adds the default width (repeatable), "-" left-aligns,
// "l" lower-cases, "u" upper-cases, digits set the width; an empty or zero
// width is the default one; widths are capped at kMaxColumnWidth.
std::vector<AreaColumn> parseColumnLayout(std::string_view layout, int screenWidth);

// A formatted row: its cells, and for each cell whether it is drawn in the
// highlight attribute (the new-mail mark).
struct AreaRowText {
  std::string cells;
  std::vector<bool> highlight;
};

// Number mode 0: column A shows the area number and B the base mark; 1 the
// reverse. Columns are added while the row stays within maxWidth cells.
AreaRowText formatAreaRow(const AreaRecord& area, const std::vector<AreaColumn>& columns,
                          int numberMode, int maxWidth);

// One heading of the top frame edge: its text and the cell it starts at.
struct ColumnHeading {
  int start = 0;
  std::string text;
};
// The headings of the columns that have one (texts given by column letter),
// left-aligned columns' at their start, the others' right-aligned in them;
// only columns that lie within maxWidth.
std::vector<ColumnHeading> columnHeadings(const std::vector<AreaColumn>& columns, int maxWidth,
                                          std::string (*headingOf)(char letter));

}  // namespace vt
