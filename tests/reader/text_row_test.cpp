// Drawing text rows: quote colours by nesting level, markup spans in the
// three markup modes, the highlight text, visible spaces; the markup test
// and ROT13 on their own.
#include "reader/text_row.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/colour_table.h"
#include "reader/markup.h"
#include "reader/rot13.h"
#include "reader/text_layout.h"

namespace vt {
namespace {

using platform::Cell;

// Distinct attributes for the colours under test: the entry number itself.
class TextRowTest : public ::testing::Test {
 protected:
  // Entries 1 to kColourCount get their own numbers as attributes, so each cell's attribute tells
  // which table entry drew it; the global table is saved first and restored in TearDown.
  void SetUp() override {
    saved_ = colourTable();
    for (int i = 1; i <= kColourCount; ++i)
      colourTable()[static_cast<size_t>(i)] = static_cast<uint8_t>(i);
  }
  void TearDown() override { colourTable() = saved_; }

  struct Row {
    std::string text;
    std::vector<int> colours;
  };
  // Each cell keeps the character in its low byte and the attribute above it. Trailing blanks with
  // attribute 93 are dropped, so expectations list only the drawn text however wide the row is.
  Row render(const DisplayLine& line, const TextRowStyle& style, int width = 40) {
    std::vector<Cell> cells(static_cast<size_t>(width));
    renderTextRow(line, style, cells);
    Row row;
    for (Cell cell : cells) {
      row.text.push_back(static_cast<char>(cell & 0xFF));
      row.colours.push_back(cell >> 8);
    }
    while (!row.text.empty() && row.text.back() == ' ' && row.colours.back() == 93) {
      row.text.pop_back();
      row.colours.pop_back();
    }
    return row;
  }
  // texts_ keeps the text that the returned line points at; length counts the trailing line end.
  DisplayLine lineOf(const std::string& text, DisplayKind kind = DisplayKind::Plain) {
    texts_.push_back(text);
    DisplayLine line;
    line.text = texts_.back().c_str();
    line.length = static_cast<uint32_t>(texts_.back().size());
    line.kind = kind;
    return line;
  }

 private:
  std::array<uint8_t, kColourCount + 1> saved_{};
  std::vector<std::string> texts_{std::vector<std::string>()};
};

// Runs of (attribute, count) become one attribute per cell: {{93, 2}, {23, 6}} gives 93 twice and
// then 23 six times.
std::vector<int> repeat(std::initializer_list<std::pair<int, int>> runs) {
  std::vector<int> out;
  for (auto [colourIndex, count] : runs)
    out.insert(out.end(), static_cast<size_t>(count), colourIndex);
  return out;
}

TEST_F(TextRowTest, QuoteColoursChangeWithEachNestingLevel) {
  TextRowStyle style;
  // In ">> ab" the first '>' is drawn in 96 and the second '>' starts 97 for itself and the rest;
  // in "XY> ab" the "XY" stays in 93 and the quote colour starts at the '>'.
  EXPECT_EQ(render(lineOf(">> ab\n", DisplayKind::Quote), style).colours,
            repeat({{96, 1}, {97, 4}}));
  EXPECT_EQ(render(lineOf("XY> ab\n", DisplayKind::Quote), style).colours,
            repeat({{93, 2}, {96, 4}}));
  // A `<` or quote mark stops the nesting count; no colour change.
  EXPECT_EQ(render(lineOf("<a> b\n"), style).colours, repeat({{93, 5}}));
  // A continuation piece of a two-level quote starts in the second colour,
  // under the text after the prefix.
  DisplayLine piece = lineOf("more text\n", DisplayKind::Quote);
  // prefixLength 3 leaves three blank cells where the prefix would stand, and quoteParity 2 picks
  // the second quote colour, 97; parity 1 picks the first, 96.
  piece.prefixLength = 3;
  piece.quoteParity = 2;
  Row row = render(piece, style);
  EXPECT_EQ(row.text, "   more text");
  EXPECT_EQ(std::vector<int>(row.colours.begin() + 3, row.colours.end()), repeat({{97, 9}}));
  piece.quoteParity = 1;
  EXPECT_EQ(render(piece, style).colours.back(), 96);
}

TEST_F(TextRowTest, KludgeAndHiddenLinesHaveTheirColours) {
  TextRowStyle style;
  style.firstTextColumn = 3;  // only plain text moves
  // The 0x01 byte is drawn in one cell like any other; kludge pieces take 94 and hidden-prefix
  // pieces 95 throughout with no shift, while plain text moves right by two blanks to column 3.
  Row kludge = render(lineOf("\x01MSGID: x\n", DisplayKind::Kludge), style);
  EXPECT_EQ(kludge.text, "\x01MSGID: x");
  EXPECT_EQ(kludge.colours, repeat({{94, 9}}));
  EXPECT_EQ(render(lineOf("SEEN-BY: 1/2\n", DisplayKind::HiddenPrefix), style).colours,
            repeat({{95, 12}}));
  EXPECT_EQ(render(lineOf("text\n"), style).text, "  text");
}

TEST_F(TextRowTest, MarkupModes) {
  struct Case {
    MarkupMode mode;
    std::string line;
    std::string text;
    std::vector<int> colours;
  };
  // A closed span takes its style's entry (23 bold, 25 bold and italic together, 30 underline)
  // over the text and any markers drawn; Colour keeps the markers, HideMarkers drops them and
  // MarkersAsBlanks draws blanks in their place.
  const Case cases[] = {
      {MarkupMode::Colour, "a *bold* b\n", "a *bold* b", repeat({{93, 2}, {23, 6}, {93, 2}})},
      {MarkupMode::HideMarkers, "a *bold* b\n", "a bold b", repeat({{93, 2}, {23, 4}, {93, 2}})},
      {MarkupMode::MarkersAsBlanks, "a *bold* b\n", "a  bold  b",
       repeat({{93, 2}, {23, 6}, {93, 2}})},
      {MarkupMode::Colour, "*/both/*\n", "*/both/*", repeat({{25, 8}})},
      {MarkupMode::Colour, "_under_\n", "_under_", repeat({{30, 7}})},
      {MarkupMode::HideMarkers, "a *b.c* d\n", "a *b.c* d", repeat({{93, 9}})},  // full stop
      {MarkupMode::HideMarkers, "a * b* d\n", "a * b* d", repeat({{93, 8}})},    // blank after
      {MarkupMode::HideMarkers, "a*b* c\n", "a*b* c", repeat({{93, 6}})},  // not after a blank
      {MarkupMode::HideMarkers, "*ab*cd\n", "*ab*cd", repeat({{93, 6}})},  // letter after
      {MarkupMode::Off, "a *bold* b\n", "a *bold* b", repeat({{93, 10}})},
  };
  for (const Case& c : cases) {
    TextRowStyle style;
    style.markupMode = c.mode;
    Row row = render(lineOf(c.line), style);
    EXPECT_EQ(row.text, c.text) << c.line;
    EXPECT_EQ(row.colours, c.colours) << c.line;
  }
}

TEST_F(TextRowTest, HighlightAndVisibleSpaces) {
  TextRowStyle style;
  style.highlight = "FOO";
  Row row = render(lineOf("a foo b Foo\n"), style);
  EXPECT_EQ(row.text, "a foo b Foo");
  // The highlight text "FOO" is found without regard to case, so "foo" and "Foo" both take 120.
  EXPECT_EQ(row.colours, repeat({{93, 2}, {120, 3}, {93, 3}, {120, 3}}));
  TextRowStyle spaces;
  // With visibleSpaces the blank and the line end are each drawn as a substitute glyph in one
  // cell.
  spaces.visibleSpaces = true;
  EXPECT_EQ(render(lineOf("a b\n"), spaces).text,
            "a\xFA"
            "b\x14");
}

TEST_F(TextRowTest, EveryByteIsOneGlyphAndWideRowsShowWholePieces) {
  TextRowStyle style;
  // Every byte goes into its own cell as it is, so the row shows exactly the bytes of the line.
  const std::string hostile = "\x1b]2;x\x07\x08\x9b\x7f";
  EXPECT_EQ(render(lineOf(hostile + "\n"), style).text, hostile);
  // The piece is cut at width - 1 characters, whatever the width.
  const std::string wide(300, 'w');
  // 300 characters on a 200-cell row show 199; 150 show whole.
  EXPECT_EQ(render(lineOf(wide + "\n"), style, 200).text, std::string(199, 'w'));
  EXPECT_EQ(render(lineOf(std::string(150, 'v') + "\n"), style, 200).text, std::string(150, 'v'));
}

// markupAt tests for a span starting at `at`, with chars as the marker set and delimiters as
// characters a span may not hold; it returns the styles of all opening markers and the length
// including the markers, or 0 and 0. "*_two words_*." gives 13: the span may hold a blank and ends
// before the full stop.
TEST(MarkupTest, SpansAndTheirStyles) {
  const std::string chars = "_/*#";
  const std::string delimiters = "().,;-+<=>[\\\"]{|}";
  struct Case {
    std::string text;
    size_t at;
    uint8_t styles;
    size_t length;
  };
  const Case cases[] = {
      {"*bold*", 0, kMarkupBold, 6},
      {"x /it/ y", 2, kMarkupItalic, 4},
      {"#rev# ", 0, kMarkupReverse, 5},
      {"*_two words_*.", 0, kMarkupBold | kMarkupUnderline, 13},
      {"*/x", 0, 0, 0},   // never closed
      {"*x *", 0, 0, 0},  // a blank before the closing marker
      {"*never closed", 0, 0, 0},
      {"x*y*", 1, 0, 0},   // not after a blank
      {"*(x)*", 0, 0, 0},  // a word delimiter inside
      {"*x*y", 0, 0, 0},   // a letter after the span
  };
  for (const Case& c : cases) {
    MarkupSpan span = markupAt(c.text, c.at, chars, delimiters);
    EXPECT_EQ(span.styles, c.styles) << c.text;
    EXPECT_EQ(span.length, c.length) << c.text;
  }
}

// Letters rotate on ordinary lines; a tear line stays whole. An Origin line with an address in
// parentheses rotates only the text after " * Origin: ", and one without an address stays as it
// is.
TEST(Rot13Test, LettersTurnTearAndOriginAddressesStay) {
  struct Case {
    std::string line;
    std::string rotated;
  };
  const Case cases[] = {
      {"Hello, World! 123\n", "Uryyb, Jbeyq! 123\n"},
      {"--- Tear line\n", "--- Tear line\n"},
      {"---\n", "---\n"},
      {" * Origin: My BBS (2:5020/1)\n", " * Origin: Zl OOF (2:5020/1)\n"},
      {" * Origin: no address\n", " * Origin: no address\n"},
  };
  for (const Case& c : cases) {
    std::string line = c.line;
    rot13Line(line);
    EXPECT_EQ(line, c.rotated);
    rot13Line(line);
    EXPECT_EQ(line, c.line) << "twice restores";
  }
  TextLineList lines;
  lines.append("\x01MSGID: abc\n")->hidden = true;
  lines.append("abc\n");
  // rot13Lines leaves hidden lines as they are and rotates the others.
  rot13Lines(lines);
  EXPECT_EQ(lines.first()->text, "\x01MSGID: abc\n");
  EXPECT_EQ(lines.last()->text, "nop\n");
}

}  // namespace
}  // namespace vt
