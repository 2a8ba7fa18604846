// Drawing primitives of the console driver: the draw buffer, highlighted
// text, rows, blocks, scrolling, frames, the cursor and colour pairs.
#include "ui/screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/headless_screen.h"
#include "ui/frame.h"

namespace vt::test {
namespace {

// Reads count characters of row y starting at x. The default of 80 is the headless screen's full
// width.
class ScreenTest : public HeadlessScreen {
 protected:
  std::string rowOf(int y, int x = 0, int count = 80) { return console->textAt(x, y, count); }
};

// Each \b switches between the pair's two attributes and takes no cell. hotLetter answers the
// character after the first \b, upper-cased, so "\b\bab" gives 0x08 and "end\b" gives 0.
TEST_F(ScreenTest, HighlightedTextSwitchesAttributesAndTakesNoCell) {
  struct Case {
    std::string text;
    std::string cells;
    std::string attributes;  // 'n' normal, 'h' highlight
    int visible;
    uint8_t hot;
  };
  const Case cases[] = {
      {"\bOK", "OK", "hh", 2, 'O'},      {"E\bx\bit", "Exit", "nhnn", 4, 'X'},
      {"plain", "plain", "nnnnn", 5, 0}, {"end\b", "end", "nnn", 3, 0},
      {"\b\bab", "ab", "nn", 2, 0x08},
  };
  for (const Case& c : cases) {
    // Text goes into the draw buffer first; only writeRows puts it on the screen that rowOf reads.
    fillCells(0, 10, '.', 0x07);
    putCStr(0, c.text, 0x4F1E);
    writeRows(0, 0, 10, 1);
    EXPECT_EQ(rowOf(0, 0, static_cast<int>(c.cells.size())), c.cells) << c.text;
    for (size_t i = 0; i < c.attributes.size(); ++i) {
      // Pair 0x4F1E holds the highlight 0x4F in the high byte and the normal attribute 0x1E in the
      // low byte.
      EXPECT_EQ(console->attributeAt(static_cast<int>(i), 0), c.attributes[i] == 'h' ? 0x4F : 0x1E)
          << c.text << " cell " << i;
    }
    EXPECT_EQ(visibleLength(c.text), c.visible) << c.text;
    EXPECT_EQ(hotLetter(c.text), c.hot) << c.text;
  }
}

// writeRows copies the start of the buffer into each row, so rows 3 and 4 both show buffer cells
// 0..4, "  abc".
TEST_F(ScreenTest, RowsAreWrittenFromTheStartOfTheBufferAndClippedToTheScreen) {
  fillCells(0, 80, ' ', 0x07);
  putStr(2, "abc", 0x1F);
  writeRows(10, 3, 5, 2);
  EXPECT_EQ(rowOf(3, 10, 5), "  abc");
  EXPECT_EQ(rowOf(4, 10, 5), "  abc");
  EXPECT_EQ(console->attributeAt(14, 4), 0x1F);
  // Past the right and bottom edges nothing is written, and nothing fails.
  putStr(0, "XYZ", 0x07);
  // At (78, 24) only 2 of 3 columns and 1 of 5 rows fit. From (-1, -1) the first buffer cell falls
  // off, so column 0 shows buffer cells 1 and 2, "YZ".
  writeRows(78, 24, 3, 5);
  EXPECT_EQ(rowOf(24, 78, 2), "XY");
  writeRows(-1, -1, 3, 2);
  EXPECT_EQ(rowOf(0, 0, 2), "YZ");
  // Text past the end of the draw buffer is dropped.
  putStr(drawBufferSize() - 1, "12345", 0x07);
  fillCells(drawBufferSize() - 2, 10, '#', 0x07);
  SUCCEED();
}

// Row y holds its letter and "1234" in attribute y, placed at column 5 of screen row y + 2. The 3
// x 2 read from (6, 3) starts at row 3's '1', attribute 1, and block[3] is the next row's '1',
// attribute 2.
TEST_F(ScreenTest, BlocksAreReadAndWrittenRowByRow) {
  for (int y = 0; y < 4; ++y) {
    putStr(0, std::string(1, static_cast<char>('a' + y)) + "1234", static_cast<uint8_t>(y));
    writeRows(5, y + 2, 5, 1);
  }
  std::vector<Cell> block(3 * 2);
  readCells(6, 3, 3, 2, block.data());
  EXPECT_EQ(static_cast<char>(block[0] & 0xFF), '1');
  EXPECT_EQ(block[0] >> 8, 1);
  EXPECT_EQ(static_cast<char>(block[3] & 0xFF), '1');
  EXPECT_EQ(block[3] >> 8, 2);
  writeCells(0, 20, 3, 2, block.data());
  EXPECT_EQ(rowOf(20, 0, 3), "123");
  EXPECT_EQ(console->attributeAt(0, 21), 2);
  // Outside the screen a block reads as blanks.
  std::vector<Cell> outside(4);
  // From (79, 24) only the block's first cell is on screen. Cell 1 lies past the right edge and
  // cell 2 below the bottom, so both read as kBlankCell.
  readCells(79, 24, 2, 2, outside.data());
  EXPECT_EQ(outside[1], platform::kBlankCell);
  EXPECT_EQ(outside[2], platform::kBlankCell);
}

TEST_F(ScreenTest, ScrollingMovesRowsAndKeepsTheVacatedOne) {
  // Each row is filled with its own index digit, so the column at x = 1 shows where every row
  // went.
  auto paint = [&] {
    for (int y = 0; y < 6; ++y) {
      fillCells(0, 4, static_cast<uint8_t>('0' + y), 0x07);
      writeRows(0, y, 4, 1);
    }
  };
  auto column = [&] {
    std::string text;
    for (int y = 0; y < 6; ++y) text += static_cast<char>(console->characterAt(1, y));
    return text;
  };
  paint();
  scrollUp(0, 1, 4, 4);  // rows 2..4 move to 1..3; row 4 keeps its contents
  EXPECT_EQ(column(), "023445");
  paint();
  scrollDown(0, 1, 4, 4);  // rows 2..4 move to 3..5; row 2 keeps its contents
  EXPECT_EQ(column(), "012234");
}

TEST_F(ScreenTest, FramesInTheThreeStyles) {
  struct Case {
    int style;
    std::vector<std::string> rows;
  };
  // Style 0 draws blanks, while styles 1 and 2 draw their own line sets. In every style the inner
  // cells keep their '.' and attribute.
  const Case cases[] = {
      {0, {"     ", " ... ", "     "}},
      {1, {"\xDA\xC4\xC4\xC4\xBF", "\xB3...\xB3", "\xC0\xC4\xC4\xC4\xD9"}},
      {2, {"\xC9\xCD\xCD\xCD\xBB", "\xBA...\xBA", "\xC8\xCD\xCD\xCD\xBC"}},
  };
  for (const Case& c : cases) {
    fillCells(0, 5, '.', 0x07);
    writeRows(3, 5, 5, 3);
    drawFrame(3, 5, 5, 3, 0x1E, c.style);
    for (int y = 0; y < 3; ++y) {
      EXPECT_EQ(rowOf(5 + y, 3, 5), c.rows[static_cast<size_t>(y)])
          << "style " << c.style << " row " << y;
    }
    EXPECT_EQ(console->attributeAt(3, 5), 0x1E);
    EXPECT_EQ(console->attributeAt(4, 6), 0x07) << "the inside is not touched";
  }
  // frameChar takes a piece and a style. kInside, the unknown style 7 and piece 19 each give a
  // blank.
  EXPECT_EQ(frameChar(kVerticalMeetsTop, 2), 0xD1);
  EXPECT_EQ(frameChar(kHorizontalMeetsRight, 1), 0xB4);
  EXPECT_EQ(frameChar(kInside, 2), 0x20);
  EXPECT_EQ(frameChar(kTopLeft, 7), 0x20);
  EXPECT_EQ(frameChar(19, 1), 0x20);
}

TEST_F(ScreenTest, ClearScreenCursorAndColourPairs) {
  fillCells(0, 80, '#', 0x4E);
  writeRows(0, 0, 80, 25);
  clearScreen();
  EXPECT_EQ(console->rowText(24), std::string(80, ' '));
  EXPECT_EQ(console->attributeAt(79, 24), 0x07);
  EXPECT_EQ(console->cursor().x, 0);

  // Shape 0 hides the cursor with size 25 and shape 1 gives size 12. Shapes 2 and 7 both give 49.
  const std::pair<int, std::pair<bool, int>> shapes[] = {
      {0, {false, 25}}, {1, {true, 12}}, {2, {true, 49}}, {7, {true, 49}}};
  for (const auto& [shape, expected] : shapes) {
    setCursorShape(shape);
    EXPECT_EQ(console->cursor().visible, expected.first) << shape;
    EXPECT_EQ(console->cursor().size, expected.second) << shape;
  }
  // The saved state holds position and visibility, so the restore undoes both the move to (1, 1)
  // and the hiding by shape 0.
  SavedCursor saved;
  setCursorPos(7, 9);
  saveCursor(saved);
  setCursorPos(1, 1);
  setCursorShape(0);
  restoreCursor(saved);
  EXPECT_EQ(console->cursor().x, 7);
  EXPECT_EQ(console->cursor().y, 9);
  EXPECT_TRUE(console->cursor().visible);

  setColour(Colour::MenuWindow, 0x1E);
  setColour(Colour::MenuHighlight, 0x4F);
  setColour(Colour::DialogHighlight, 0x70);
  // The first colour of the pair lands in the low byte. colourPair looks up each half, giving
  // window 0x1E under highlight 0x4F. With a single colour the high half looks up to 0.
  EXPECT_EQ(colourPairOf(Colour::MenuWindow, Colour::MenuHighlight), 0x2E29);
  EXPECT_EQ(colourPair(0x2E29), 0x4F1E);
  EXPECT_EQ(colourPair(colourPairOf(Colour::DialogHighlight)), 0x0070);
}

}  // namespace
}  // namespace vt::test
