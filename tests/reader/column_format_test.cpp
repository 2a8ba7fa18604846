// The area list's column layout: widths, alignment, case and contents.
#include "reader/column_format.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fido/area_kinds.h"

namespace vt {
namespace {

// Counted, with last read 5 and highest 42, so the unread column L shows 42 - 5 = 37; the tagged
// and unread flags and the personal count feed the one-letter mark columns.
AreaRecord sampleArea() {
  AreaRecord area;
  area.number = 12;
  area.tag = "FIDO.TEST";
  area.description = "FidoNet test echo";
  area.group = 'E';
  area.setBaseType(kBaseJam);
  area.setKind(kKindEchomail);
  area.lastRead = 5;
  area.highest = 42;
  area.personal = 1;
  area.areaFlags = kAreaCounted | kAreaHasUnread | kAreaTagged;
  return area;
}

// Passes a row limit of 1000 so that no column is dropped for width, and numberMode 0 keeps A and
// B in their places.
std::string format(const AreaRecord& area, std::string_view layout, int screenWidth = 80,
                   int numberMode = 0) {
  return formatAreaRow(area, parseColumnLayout(layout, screenWidth), numberMode, 1000).cells;
}

TEST(ColumnFormatTest, WidthsAlignmentAndCase) {
  const AreaRecord area = sampleArea();
  struct Case {
    const char* layout;
    std::string expected;
  };
  // A minus aligns left and text is otherwise right-aligned; l and u fold the case; a number cuts
  // the text to that width, so E[5] gives FIDO., while empty brackets, as in N[] or A[-], keep the
  // default width.
  const Case cases[] = {
      {"E[-30]N[8]", "FIDO.TEST" + std::string(21, ' ') + "      42"},
      {"E[5]", "FIDO."},
      {"E[-l12]", "fido.test   "},
      {"d[u20]", "   FIDONET TEST ECHO"},
      {"A", "  12"},
      {"A[-]|B", "12  |   !"},
      {"G", "  E"},
      {"L", "    37"},
      {"M P T", "\x10 * \xFE"},
      {"N[]", "    42"},
  };
  for (const Case& c : cases) EXPECT_EQ(format(area, c.layout), c.expected) << c.layout;
}

TEST(ColumnFormatTest, DefaultWidthsFollowTheScreenWidth) {
  struct Case {
    std::string_view layout;
    int screenWidth;
    int width;
  };
  // Default D and E widths grow by half the width past 80: at 132, (132 - 80) / 2 = 26 gives 34 +
  // 26 = 60 and 18 + 26 = 44. D[200], and D[***] at 200, both come out at 120, and D[0] falls back
  // to 34.
  const Case cases[] = {
      {"D", 80, 34},     {"E", 80, 18},       {"D", 132, 60},       {"E", 132, 44},
      {"D[**]", 80, 68}, {"D[200]", 80, 120}, {"D[***]", 200, 120}, {"D[0]", 80, 34},
      {"A", 80, 4},      {"G", 80, 3},        {"L", 80, 6},         {"x", 80, 1},
  };
  for (const Case& c : cases) {
    std::vector<AreaColumn> columns = parseColumnLayout(c.layout, c.screenWidth);
    ASSERT_EQ(columns.size(), 1u);
    EXPECT_EQ(columns[0].width, c.width) << c.layout << " at " << c.screenWidth;
  }
}

TEST(ColumnFormatTest, TheDefaultLayoutFillsTheScreenWidth) {
  const std::string layout = "TA[4]M D[-*]L[5]N[6]P E[-*] G[3]";
  for (int width : {80, 132, 200}) {
    int total = 0;
    for (const AreaColumn& column : parseColumnLayout(layout, width)) total += column.width;
    // Spaces count as one-wide columns: at 80 the sum is 76, and at 200 it is 76 + 2 * 60 = 196,
    // two under the width each time.
    EXPECT_EQ(total,
              1 + 4 + 1 + 1 + (width - 80) / 2 + 34 + 5 + 6 + 1 + 1 + (width - 80) / 2 + 18 + 1 + 3)
        << width;
    EXPECT_LE(total, width - 2) << width;
  }
}

TEST(ColumnFormatTest, UncountedAreasShowDashesAndTheNumberModeSwapsColumns) {
  AreaRecord area = sampleArea();
  area.areaFlags = 0;
  // Without the counted flag, L and N show a dash in their default width of 6; numberMode 1 shows
  // B's value under A and A's under B.
  EXPECT_EQ(format(area, "L N"), "     - " + std::string(5, ' ') + "-");
  EXPECT_EQ(format(area, "A B", 80, 1), "   !   12");
  area.setBaseType(kBaseHudson);
  area.board = 7;
  EXPECT_EQ(format(area, "B"), "   7");
  area.setBaseType(kBaseMsg);
  EXPECT_EQ(format(area, "B"), "   F");
  area.setBaseType(kBaseSquish);
  EXPECT_EQ(format(area, "B"), "   $");
  area.group = 3;
  area.areaFlags = kAreaGroupIsNumber;
  EXPECT_EQ(format(area, "G"), "  3");
  // Unread is 0 when the last read number is past the highest one.
  area.areaFlags = kAreaCounted;
  area.lastRead = 50;
  EXPECT_EQ(format(area, "L[1]"), "0");
}

TEST(ColumnFormatTest, ColumnsStopWhereTheRowWouldPassTheWidthAndMarkTheNewMailColumn) {
  const AreaRecord area = sampleArea();
  const std::vector<AreaColumn> columns = parseColumnLayout("E[-10]MN", 80);
  // E[-10] and M fill 11 cells; N's six more would pass the limit of 12, so N is left out.
  AreaRowText row = formatAreaRow(area, columns, 0, 12);
  EXPECT_EQ(row.cells, "FIDO.TEST \x10");
  ASSERT_EQ(row.highlight.size(), 11u);
  EXPECT_TRUE(row.highlight[10]);
  EXPECT_FALSE(row.highlight[0]);
}

TEST(ColumnFormatTest, HeadingsAlignWithTheirColumns) {
  const std::vector<AreaColumn> columns = parseColumnLayout("E[-10]N[8]T", 80);
  auto headings = columnHeadings(columns, 80, [](char letter) -> std::string {
    return letter == 'E' ? "Tag" : letter == 'N' ? "Msgs" : "";
  });
  ASSERT_EQ(headings.size(), 2u);
  EXPECT_EQ(headings[0].start, 0);
  EXPECT_EQ(headings[0].text, "Tag");
  // Msgs ends where N's eight cells end: 10 + 8 - 4 = 14; T has an empty heading and gets no
  // entry.
  EXPECT_EQ(headings[1].start, 14);
  EXPECT_EQ(headings[1].text, "Msgs");
}

}  // namespace
}  // namespace vt
