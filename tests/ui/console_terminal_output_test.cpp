// What the terminal backend sends: only changed cells, UTF-8 glyphs of the
// code page, SGR colours, and never an escape byte it did not write itself.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/console/code_page.h"
#include "platform/console/terminal_output.h"

namespace vt::test {
namespace {

using platform::Cell;
using platform::CodePage;
using platform::CursorState;
using platform::makeCell;
using platform::TerminalScreenWriter;

// A plain screen model for the writer: row-major cells of blanks with attribute 0x07, and the
// cursor at the top-left with visibility false.
struct Screen {
  int width = 80;
  int height = 25;
  std::vector<Cell> cells = std::vector<Cell>(80 * 25, makeCell(' ', 0x07));
  CursorState cursor{0, 0, false, 12};
  // Indexes y*width+x, so cells must be resized whenever width or height change, as the test with
  // 200 columns does.
  Cell& at(int x, int y) { return cells[static_cast<size_t>(y * width + x)]; }
};

// Each call renders into a fresh string, so the result holds only what that render sent; the
// writer remembers earlier output, which is why a second render of an unchanged screen is empty.
std::string render(TerminalScreenWriter& writer, Screen& screen) {
  std::string out;
  writer.render(screen.cells, screen.width, screen.height, 0, screen.height - 1, screen.cursor,
                out);
  return out;
}

// Checks that every ESC in the stream starts one of the sequences the writer
// produces (CSI with numeric parameters and a final byte), and that nothing
// else is a control character: no C0 byte, no DEL, no C1 code point.
void expectOnlyOwnControls(const std::string& out) {
  // Walks the bytes one at a time; an ESC jumps past its whole sequence, and other bytes are
  // checked in place.
  size_t i = 0;
  while (i < out.size()) {
    unsigned char c = static_cast<unsigned char>(out[i]);
    if (c == 0x1B) {
      ASSERT_LT(i + 1, out.size());
      ASSERT_EQ(out[i + 1], '[') << "at " << i;
      // Parameters may only be digits, ';', '?' and spaces, which covers the cursor, colour, mode
      // and clear sequences the writer emits.
      size_t j = i + 2;
      while (j < out.size() &&
             ((out[j] >= '0' && out[j] <= '9') || out[j] == ';' || out[j] == '?' || out[j] == ' '))
        ++j;
      ASSERT_LT(j, out.size());
      // An ESC that is followed by any other final byte is rejected, so an escape copied from cell
      // text would be caught here.
      ASSERT_NE(std::string("HCJmhlq").find(out[j]), std::string::npos)
          << "final " << out[j] << " at " << i;
      i = j + 1;
      continue;
    }
    ASSERT_GE(c, 0x20) << "control byte at " << i;
    ASSERT_NE(c, 0x7F) << "DEL at " << i;
    // In UTF-8, code points U+0080 to U+009F begin with 0xC2 and go on with 0x80 to 0x9F, which is
    // how a C1 control would appear in the stream.
    if (c == 0xC2) {
      ASSERT_LT(i + 1, out.size());
      unsigned char next = static_cast<unsigned char>(out[i + 1]);
      ASSERT_FALSE(next >= 0x80 && next <= 0x9F) << "C1 control at " << i;
    }
    ++i;
  }
}

TEST(TerminalOutput, ControlBytesFromTextShowAsGlyphsNeverAsControls) {
  for (CodePage page : {CodePage::Cp437, CodePage::Cp850, CodePage::Cp866}) {
    TerminalScreenWriter writer(page);
    writer.setTerminalSize(80, 25);
    Screen screen;
    // Puts all 256 byte values in rows 0 to 3 (256 / 80 rounds up to 4), so each glyph of the code
    // page is rendered once.
    for (int i = 0; i < 256; ++i)
      screen.at(i % 80, i / 80) = makeCell(static_cast<uint8_t>(i), 0x1E);
    // A message line trying to inject a title change and a screen clear.
    const std::string hostile =
        "\x1b]2;pwned\x07\x1b[2J\x9b"
        "2J\x1bP";
    for (size_t i = 0; i < hostile.size(); ++i) {
      screen.at(static_cast<int>(i), 10) = makeCell(static_cast<uint8_t>(hostile[i]), 0x07);
    }
    std::string out = render(writer, screen);
    expectOnlyOwnControls(out);
    // The title text may appear only as glyphs, never followed by a raw BEL that would end an OSC.
    EXPECT_EQ(out.find("pwned\x07"), std::string::npos);
    EXPECT_NE(out.find("\xe2\x86\x90]2;pwned\xe2\x80\xa2"), std::string::npos)
        << "ESC shows as its arrow glyph, BEL as its bullet";
  }
}

// Every byte value must map to a code point the terminal prints, for each code page; byte 0x00
// maps to a space.
TEST(TerminalOutput, EveryByteHasAPrintableGlyph) {
  for (CodePage page : {CodePage::Cp437, CodePage::Cp850, CodePage::Cp866}) {
    for (int byte = 0; byte < 256; ++byte) {
      char32_t glyph = platform::glyphOf(static_cast<uint8_t>(byte), page);
      EXPECT_GE(glyph, 0x20u) << byte;
      EXPECT_FALSE(glyph >= 0x7F && glyph <= 0x9F) << byte;
    }
  }
  struct Case {
    uint8_t byte;
    CodePage page;
    char32_t glyph;
  };
  const Case cases[] = {{0x01, CodePage::Cp437, 0x263A}, {0x1B, CodePage::Cp866, 0x2190},
                        {0x7F, CodePage::Cp850, 0x2302}, {0xC9, CodePage::Cp437, 0x2554},
                        {0x9B, CodePage::Cp850, 0x00F8}, {0x80, CodePage::Cp866, 0x0410},
                        {0x00, CodePage::Cp437, 0x20},   {'A', CodePage::Cp850, 'A'}};
  for (const Case& c : cases) EXPECT_EQ(platform::glyphOf(c.byte, c.page), c.glyph) << int(c.byte);
  // Only known code page numbers parse, and any other gives nullopt.
  EXPECT_EQ(platform::codePageFromText("866"), CodePage::Cp866);
  EXPECT_EQ(platform::codePageFromText("1252"), std::nullopt);
}

TEST(TerminalOutput, OneChangedCellSendsFewBytes) {
  struct Case {
    const char* name;
    bool cursorVisible;
    uint8_t newAttribute;
    uint8_t character;
  };
  const Case cases[] = {
      {"same colours", false, 0x1F, 'x'},
      {"new colours", false, 0xE4, 'x'},
      {"visible cursor, new colours, wide glyph", true, 0xCF, 0xDB},
  };
  for (const Case& c : cases) {
    TerminalScreenWriter writer;
    writer.setTerminalSize(200, 60);
    Screen screen;
    screen.width = 200;
    screen.height = 60;
    screen.cells.assign(200 * 60, makeCell('.', 0x1F));
    // The cursor sits far from the changed cell, so a move to the cell and a move back are both
    // needed.
    screen.cursor = {150, 55, c.cursorVisible, 12};
    std::string first = render(writer, screen);
    // A full first frame sends at least the 200 x 60 = 12000 cells.
    EXPECT_GT(first.size(), 12000u);
    EXPECT_EQ(render(writer, screen), "") << c.name << ": nothing changed, nothing sent";
    screen.at(117, 48) = makeCell(c.character, c.newAttribute);
    std::string update = render(writer, screen);
    EXPECT_LT(update.size(), 40u) << c.name << ": " << testing::PrintToString(update);
    // Cursor positions in CSI are one-based row;column, so the cell at x=117, y=48 is addressed as
    // 49;118.
    EXPECT_NE(update.find("\x1b[49;118H"), std::string::npos) << c.name;
  }
}

// The attribute's low nibble is the foreground and its high nibble the background, each in PC
// colour order. For example, 0x1F has foreground 15, bright white, giving 97, and background 1, PC
// blue, which is ANSI colour 4, giving 44. A high nibble of 8 or more selects a bright background
// (100 and up).
TEST(TerminalOutput, ColoursMapToSgr) {
  struct Case {
    uint8_t attribute;
    const char* sgr;
  };
  const Case cases[] = {{0x07, "\x1b[37;40m"},  {0x1F, "\x1b[97;44m"},  {0x4E, "\x1b[93;41m"},
                        {0x87, "\x1b[37;100m"}, {0xF0, "\x1b[30;107m"}, {0x31, "\x1b[34;46m"},
                        {0x5C, "\x1b[91;45m"},  {0x2A, "\x1b[92;42m"}};
  for (const Case& c : cases) EXPECT_EQ(platform::sgrFor(c.attribute), c.sgr) << int(c.attribute);
}

// The title is wrapped as OSC 2 and ended by BEL; ESC and BEL inside it are dropped, and byte 0x9B
// becomes its Cp437 glyph, here encoded as C2 A2.
TEST(TerminalOutput, TitleIsSanitised) {
  EXPECT_EQ(platform::titleSequence("Veltrim/Linux 1.51.1", CodePage::Cp437),
            "\x1b]2;Veltrim/Linux 1.51.1\x07");
  EXPECT_EQ(platform::titleSequence("a\x1b]0;x\x07\x9b"
                                    "b",
                                    CodePage::Cp437),
            "\x1b]2;a]0;x\xc2\xa2"
            "b\x07");
  // Long titles are cut to 200 bytes: 4 for the OSC opening, 200 of text and 1 BEL.
  EXPECT_EQ(platform::titleSequence(std::string(500, 'x'), CodePage::Cp437).size(), 4u + 200u + 1u);
}

TEST(TerminalOutput, ASmallerTerminalGetsAClearedScreenAndOnlyWhatFits) {
  TerminalScreenWriter writer;
  writer.setTerminalSize(80, 25);
  Screen screen;
  for (int y = 0; y < 25; ++y) {
    for (int x = 0; x < 80; ++x) screen.at(x, y) = makeCell('#', 0x1F);
  }
  screen.cursor = {79, 24, true, 12};
  render(writer, screen);
  // The screen stays 80 x 25 while the terminal shrinks, so only the top-left 60 x 20 part can be
  // drawn.
  writer.setTerminalSize(60, 20);
  std::string out = render(writer, screen);
  EXPECT_EQ(out.rfind("\x1b[0m\x1b[2J", 0), 0u) << "starts by clearing";
  expectOnlyOwnControls(out);
  // 60 x 20 cells, nothing beyond.
  size_t hashes = 0;
  for (char c : out) hashes += c == '#';
  EXPECT_EQ(hashes, 60u * 20u);
  // No cursor move may address row 21 or below on a 20-row terminal.
  EXPECT_EQ(out.find("\x1b[21;"), std::string::npos);
  EXPECT_NE(out.find("\x1b[?25l"), std::string::npos) << "a cursor outside the terminal is hidden";
  // Grown again: every cell comes back.
  writer.setTerminalSize(100, 30);
  out = render(writer, screen);
  hashes = 0;
  for (char c : out) hashes += c == '#';
  EXPECT_EQ(hashes, 80u * 25u);
}

// A scrolled region: the terminal scrolls (a region and index / reverse
// index at its edge) and the next render sends only the row scrolled in.
TEST(TerminalOutput, AScrolledRegionSendsOnlyTheRowScrolledIn) {
  // Each case sets a scroll region over rows 5 to 20 (6;21 one-based), puts the cursor on the edge
  // row, then uses index (ESC D) to scroll up or reverse index (ESC M) to scroll down, and finally
  // resets the region.
  struct Case {
    int lines;
    const char* sequence;
    int newRow;  // the row scrolled in
  };
  // Octal escapes: ESC followed by the letter D or M.
  const Case cases[] = {
      {1, "\033[6;21r\033[21;1H\033D\033[r", 20},
      {-1, "\033[6;21r\033[6;1H\033M\033[r", 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines);
    TerminalScreenWriter writer;
    writer.setTerminalSize(80, 25);
    Screen screen;
    // Consecutive rows differ (the 7 offset), so if the writer did not shift its own copy of the
    // screen, every moved row would count as changed and be sent.
    auto letter = [](int y, int x) { return static_cast<uint8_t>('a' + (y * 7 + x) % 26); };
    for (int y = 0; y < 25; ++y)
      for (int x = 0; x < 80; ++x) screen.at(x, y) = makeCell(letter(y, x), 0x07);
    render(writer, screen);

    std::string out;
    ASSERT_TRUE(writer.scrollRows(5, 20, c.lines, out));
    EXPECT_EQ(out, c.sequence);
    // The cells move the same way; the row scrolled in gets new text.
    for (int y = c.lines > 0 ? 5 : 20; y >= 5 && y <= 20 && y != c.newRow; y += c.lines)
      for (int x = 0; x < 80; ++x) screen.at(x, y) = screen.at(x, y + c.lines);
    for (int x = 0; x < 80; ++x) screen.at(x, c.newRow) = makeCell('#', 0x07);
    out = render(writer, screen);
    expectOnlyOwnControls(out);
    size_t hashes = 0;
    for (char ch : out) hashes += ch == '#';
    EXPECT_EQ(hashes, 80u);
    // Only the 80 new cells plus a few positioning bytes may be sent.
    EXPECT_LT(out.size(), 100u) << "nothing but the new row";
  }
  // Without a known screen, or for rows off the terminal, nothing is sent.
  TerminalScreenWriter fresh;
  fresh.setTerminalSize(80, 25);
  std::string out;
  // A writer that has not rendered yet cannot scroll what it does not know, so it refuses.
  EXPECT_FALSE(fresh.scrollRows(5, 20, 1, out));
  Screen screen;
  render(fresh, screen);
  // Row 25 is past the bottom of a 25-row terminal, so the scroll is refused and nothing is
  // appended.
  EXPECT_FALSE(fresh.scrollRows(5, 25, 1, out));
  EXPECT_EQ(out, "");
}

}  // namespace
}  // namespace vt::test
