// Laying text out for the reader: the quote test and prefix, the break rule,
// tab expansion, hidden-prefix lines and the quote percentage.
#include "reader/text_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vt {
namespace {

// "abcde> x" is a quote but "abcdef> x" is not, so the '>' has to come within the first six
// characters; a '<' or a quote mark before it, or no '>' at all, gives false, while a leading
// blank does not.
TEST(TextLayoutTest, QuoteTest) {
  struct Case {
    const char* line;
    bool quoted;
  };
  const Case cases[] = {
      {"> text\n", true},   {"AB> text\n", true},  {"abcde> x\n", true},    {"abcdef> x\n", false},
      {"<a> tag\n", false}, {"\"a> b\"\n", false}, {"'q'> x\n", false},     {"\n", false},
      {"", false},          {">>> deep\n", true},  {"plain text\n", false}, {" XY>> x\n", true},
  };
  for (const Case& c : cases) EXPECT_EQ(isQuotedLine(c.line), c.quoted) << c.line;
}

// quotePrefixEnd gives the offset just past the quote prefix, or 0 when the line has none, and
// countQuoteMarks counts the '>' signs within that many characters.
TEST(TextLayoutTest, QuotePrefixEnd) {
  struct Case {
    const char* line;
    size_t end;
    uint32_t marks;
  };
  const Case cases[] = {
      {"> text\n", 1, 1},                        // the only `>` is the first character: no blank
      {"AB> text\n", 4, 1},                      // the blank after the `>` belongs to it
      {">> text\n", 3, 2},     {"AB>\n", 0, 0},  // a `>` at the end of the line
      {"AB> \n", 3, 1},                          // a blank without text after it stays out
      {"<AB> x\n", 0, 0},                        // `<` first: no prefix
      {"A<B> x\n", 0, 0},                        // `<` shortens the window before the `>`
      {"AB>C>D> x\n", 8, 3},  // the last `>` of the 7-character window, and its blank
      {"ABCDEFGH> x\n", 0, 0}, {"no quote\n", 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(quotePrefixEnd(c.line), c.end) << c.line;
    EXPECT_EQ(countQuoteMarks(c.line, c.end), c.marks) << c.line;
  }
}

// The pieces of one line as texts.
std::vector<std::string> pieces(const std::string& line, int width) {
  TextLineList lines;
  lines.append(line);
  std::vector<DisplayLine> display;
  LayoutOptions options;
  options.wrapWidth = width;
  // The pieces point into the text held by lines, so they are turned into strings before lines
  // goes out of scope.
  layoutText(lines, options, display);
  std::vector<std::string> out;
  for (const DisplayLine& piece : display) out.emplace_back(piece.view());
  return out;
}

// Width 10 allows at most 9 characters per piece. For "abcd efghijkl" the first 9 characters "abcd
// efgh" hold a blank at offset 4; breaking after it at 5 is at least half of 10, so the pieces are
// "abcd" and "efghijkl" and the blank is dropped. In "ab cdefghijklmn" the break would fall at 3,
// under half, so the line is cut hard after 9 characters.
TEST(TextLayoutTest, BreakRule) {
  struct Case {
    const char* what;
    std::string line;
    int width;
    std::vector<std::string> pieces;
  };
  const Case cases[] = {
      {"fits: at most width-1 characters", "short lin\n", 10, {"short lin\n"}},
      {"exactly the width with a blank at the last position breaks after it",
       "abcdefghi \n",
       10,
       {"abcdefghi", "\n"}},
      {"the run of blanks is taken at most up to the width",
       "abcdefghi      jkl\n",
       10,
       {"abcdefghi", "     jkl\n"}},
      {"breaks after the last blank at or after half the width",
       "abcd efghijkl\n",
       10,
       {"abcd", "efghijkl\n"}},
      {"a word longer than half the width is cut hard at width-1",
       "ab cdefghijklmn\n",
       10,
       {"ab cdefgh", "ijklmn\n"}},
      {"no blank at all", "abcdefghijklmnopqrstu\n", 10, {"abcdefghi", "jklmnopqr", "stu\n"}},
      {"exactly the width without blanks", "abcdefghij\n", 10, {"abcdefghi", "j\n"}},
      {"an empty line", "\n", 10, {"\n"}},
      {"a line with a carriage return inside is cut at the width",
       "abcdefghi\rjklmnop\n",
       10,
       {"abcdefghi\r", "jklmnop\n"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(pieces(c.line, c.width), c.pieces) << c.what;
  }
}

// A quote too long for width 16, a line with tabs, a kludge line marked hidden, and a SEEN-BY line
// that is hidden only through options.hiddenPrefixes.
TEST(TextLayoutTest, PiecesOfAQuoteCarryThePrefixAndTabsAreExpanded) {
  TextLineList lines;
  lines.append("AB> one two three four five six\n");
  lines.append("\tx\ty\n");
  lines.append("\x01MSGID: 1:2/3 abc\n")->hidden = true;
  lines.append("SEEN-BY: 1/2 3\n");
  std::vector<DisplayLine> display;
  const std::vector<std::string> prefixes{"SEEN-BY"};
  LayoutOptions options;
  options.wrapWidth = 16;
  options.hiddenPrefixes = &prefixes;
  LayoutTotals totals = layoutText(lines, options, display);
  ASSERT_GE(display.size(), 5u);
  EXPECT_EQ(display[0].kind, DisplayKind::Quote);
  // The first piece holds the prefix in its own text, so prefixLength is 0; the continuation
  // records the 4 characters of "AB> " to draw before it, and parity 1 for the prefix's single
  // '>'.
  EXPECT_EQ(display[0].prefixLength, 0u);
  EXPECT_EQ(display[1].kind, DisplayKind::Quote);
  EXPECT_EQ(display[1].prefixLength, 4u);
  EXPECT_EQ(display[1].quoteParity, 1u);
  // Tabs are expanded in the stored line itself, to stops every 8 columns: eight blanks, x at
  // column 8, seven blanks, y at column 16.
  EXPECT_EQ(lines.first()->next->text, "        x       y\n");
  EXPECT_EQ(display[display.size() - 2].kind, DisplayKind::Kludge);
  EXPECT_EQ(display.back().kind, DisplayKind::HiddenPrefix);
  EXPECT_TRUE(lines.last()->hidden);
  // quotedBytes counts the whole quoted line including its line end; quotePercent divides by
  // totalBytes in integers and gives 0 for empty totals.
  const uint64_t quoted = std::string("AB> one two three four five six\n").size();
  EXPECT_EQ(totals.quotedBytes, quoted);
  EXPECT_EQ(totals.quotePercent(), static_cast<int>(quoted * 100 / totals.totalBytes));
  EXPECT_EQ(LayoutTotals{}.quotePercent(), 0);
}

TEST(TextLayoutTest, ManyPiecesPointIntoTheLines) {
  std::string longLine(100000, 'x');
  longLine += '\n';
  TextLineList lines;
  lines.append(longLine);
  std::vector<DisplayLine> display;
  LayoutOptions options;
  options.wrapWidth = 200;
  layoutText(lines, options, display);
  // 100000 characters in pieces of 199 fill 502 pieces (99898 characters), and a 503rd holds the
  // other 102 with the line end.
  EXPECT_EQ(display.size(), 100000u / 199 + 1);
  // The first piece points at the line's own buffer, not at a copy.
  EXPECT_EQ(display.front().text, lines.first()->text.data());
  EXPECT_EQ(display[0].length, 199u);
}

}  // namespace
}  // namespace vt
