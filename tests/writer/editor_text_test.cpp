// The editor's text model as tables: a text, a cursor and keys give lines
// (with their LF or soft end) and a cursor.
#include "writer/editor_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/writer/editor_test_script.h"
#include "writer/line_stores.h"
#include "writer/paragraph_wrap.h"

namespace vt::test {
namespace {

struct EditCase {
  const char* name;
  size_t margin;
  std::vector<std::string> text;
  size_t line, column;  // cursor before, 0-based
  const char* keys;
  std::vector<std::string> expected;
  size_t expectedLine, expectedColumn;
};

class EditTable : public ::testing::TestWithParam<EditCase> {
 protected:
  void SetUp() override {
    deletedLines().clear();
    blockBuffer().clear();
  }
};

TEST_P(EditTable, GivesLinesAndCursor) {
  const EditCase& c = GetParam();
  TextLineList list;
  setLines(list, c.text);
  EditorText text(list, c.margin);
  const std::vector<TextPair> abbreviations{{"brb", "be right back"}, {"imo", "in my opinion"}};
  text.setAbbreviations(&abbreviations);
  text.gotoLine(c.line, c.column);
  playScript(text, c.keys);
  EXPECT_EQ(linesOf(list), c.expected);
  EXPECT_EQ(text.lineIndex(), c.expectedLine);
  EXPECT_EQ(text.column(), c.expectedColumn);
  EXPECT_EQ(text.line()->prev == nullptr, text.lineIndex() == 0) << "index and line agree";
}

// clang-format off
const EditCase kEditCases[] = {
    // Typing past the margin in a paragraph moves the last word on; the
    // cursor stays on its character.
    {"WrapKeepsCursorOnItsCharacter", 20,
     {"one two three four ", "five six\n"}, 0, 4, "XY",
     {"one XYtwo three ", "four five six\n"}, 0, 6},
    // The cursor's own word moves: the cursor goes with it.
    {"CursorFollowsTheWordThatMoves", 20,
     {"one two three four ", "five six\n"}, 0, 18, "ss",
     {"one two three ", "fourss five six\n"}, 1, 6},
    // A typed blank at the margin: the next character starts the next line.
    {"TypingOnAfterABlankAtTheMargin", 20,
     {"one two three four\n"}, 0, 18, " zz",
     {"one two three four ", "zz\n"}, 1, 2},
    // A hard line end past the margin makes a new line.
    {"LongLineBreaksIntoANewLine", 20,
     {"aaaa bbbb cccc dddd\n"}, 0, 19, " eeee",
     {"aaaa bbbb cccc dddd ", "eeee\n"}, 1, 4},
    // Deleting the LF joins the lines and re-flows the paragraph.
    {"DeletingTheLineEndJoinsAndReflows", 20,
     {"alpha beta\n", "gamma delta epsilon ", "zeta eta theta\n"}, 0, 10, "{del}",
     {"alpha beta gamma ", "delta epsilon zeta ", "eta theta\n"}, 0, 10},
    {"BackspaceAtColumnOneJoins", 20,
     {"alpha beta\n", "gamma delta\n"}, 1, 0, "{bs}",
     {"alpha beta gamma ", "delta\n"}, 0, 10},
    {"BackspaceInTheLine", 20, {"abcd\n"}, 0, 2, "{bs}", {"acd\n"}, 0, 1},
    {"DeleteOnAnEmptyLineDeletesIt", 20, {"a\n", "\n", "b\n"}, 1, 0, "{del}", {"a\n", "b\n"}, 1, 0},
    {"DeleteToEndKeepsTheLineEnd", 20, {"abcdef\n"}, 0, 2, "{eol}", {"ab\n"}, 0, 2},
    // Enter after the quote prefix copies it; inside the prefix it does not;
    // at the end of a quoted line the new line is empty.
    {"EnterAfterQuotePrefix", 30,
     {" JD> hello world\n"}, 0, 11, "{enter}",
     {" JD> hello \n", " JD> world\n"}, 1, 5},
    {"EnterInsideQuotePrefix", 30,
     {" JD> hello world\n"}, 0, 2, "{enter}",
     {" J\n", "D> hello world\n"}, 1, 0},
    {"EnterAtEndOfQuotedLine", 30,
     {" JD> hello world\n"}, 0, 16, "{enter}",
     {" JD> hello world\n", "\n"}, 1, 0},
    {"EnterOnSoftQuotedLineEndsItFirst", 30,
     {" JD> hello world"}, 0, 11, "{enter}",
     {" JD> hello \n", " JD> world\n"}, 1, 5},
    {"EnterInPlainText", 30,
     {"hello world\n"}, 0, 6, "{enter}",
     {"hello \n", "world\n"}, 1, 0},
    // Tab stops: to the next column 8n + 1 (1-based), at least one blank.
    {"TabFromColumnEight", 78, {"abcdefg\n"}, 0, 7, "{tab}", {"abcdefg         \n"}, 0, 16},
    {"TabFromColumnOne", 78, {"x\n"}, 0, 0, "{tab}", {"        x\n"}, 0, 8},
    {"TabFromColumnTwo", 78, {"x\n"}, 0, 1, "{tab}", {"x       \n"}, 0, 8},
    // Reformat fills a quote block up to the margin, each line with its prefix.
    {"ReformatQuoteBlock", 30,
     {" JD> one two three\n", " JD> four five six\n", " JD> seven eight\n", "after\n"}, 0, 0,
     "{reformat}",
     {" JD> one two three four five ", " JD> six seven eight\n", "after\n"}, 0, 0},
    {"ReformatStopsAtAnotherPrefix", 30,
     {" JD> one\n", " XY> two\n"}, 0, 0, "{reformat}", {" JD> one\n", " XY> two\n"}, 0, 0},
    // Abbreviations: the word before a typed blank, exactly and with case.
    {"AbbreviationExpands", 78, {"say brb\n"}, 0, 7, " ", {"say be right back \n"}, 0, 18},
    {"AbbreviationKeepsCase", 78, {"say BRB\n"}, 0, 7, " ", {"say BRB \n"}, 0, 8},
    {"AbbreviationWrapsTheLine", 20, {"one two three imo\n"}, 0, 17, " ",
     {"one two three in my ", "opinion \n"}, 1, 8},
    // Word moves cross line ends.
    {"WordRightToLineEnd", 78, {"one two\n", "three\n"}, 0, 4, "{wr}", {"one two\n", "three\n"}, 0, 7},
    {"WordRightToNextLine", 78, {"one two\n", "three\n"}, 0, 7, "{wr}", {"one two\n", "three\n"}, 1, 0},
    {"WordRightSkipsBlanks", 78, {"one   two\n"}, 0, 1, "{wr}", {"one   two\n"}, 0, 6},
    {"WordLeftToPreviousLine", 78, {"one two\n", "three\n"}, 1, 0, "{wl}", {"one two\n", "three\n"}, 0, 7},
    {"WordLeftInLine", 78, {"one two\n", "three\n"}, 0, 7, "{wl}{wl}", {"one two\n", "three\n"}, 0, 0},
    {"CharRightWraps", 78, {"ab\n", "c\n"}, 0, 2, "{right}", {"ab\n", "c\n"}, 1, 0},
    {"CharLeftWraps", 78, {"ab\n", "c\n"}, 1, 0, "{left}", {"ab\n", "c\n"}, 0, 2},
    {"VerticalMoveClampsColumn", 78, {"abcdef\n", "ab\n"}, 0, 5, "{down}", {"abcdef\n", "ab\n"}, 1, 2},
    // Overwrite replaces; on the line end it inserts.
    {"OverwriteMode", 78, {"abcdef\n"}, 0, 2, "{ins}XY{end}Z", {"abXYefZ\n"}, 0, 7},
    // Blocks of whole lines.
    {"CutAndPasteBlock", 78, {"a\n", "b\n", "c\n", "d\n", "e\n"}, 1, 0,
     "{mark}{down}{down}{mark}{cut}", {"a\n", "e\n"}, 0, 0},
    {"PasteInsertsBeforeTheLine", 78, {"a\n", "b\n", "c\n", "d\n", "e\n"}, 1, 0,
     "{mark}{down}{mark}{cut}{down}{paste}{paste}",
     {"a\n", "b\n", "c\n", "b\n", "c\n", "d\n", "e\n"}, 1, 0},
    {"MarkUpwardsThenDelete", 78, {"a\n", "b\n", "c\n", "d\n"}, 3, 0,
     "{mark}{up}{up}{mark}{delblock}", {"a\n"}, 0, 0},
    {"BlockAtTheStartLeavesTheLineAfter", 78, {"a\n", "b\n", "c\n"}, 0, 0,
     "{mark}{down}{mark}{cut}", {"c\n"}, 0, 0},
    {"CuttingEverythingLeavesAnEmptyLine", 78, {"a\n", "b\n"}, 0, 0,
     "{mark}{down}{mark}{delblock}", {""}, 0, 0},
    // Deleted lines come back before the current line.
    {"DeleteAndUndeleteLine", 78, {"a\n", "b\n", "c\n"}, 0, 0, "{dl}{down}{undel}",
     {"b\n", "a\n", "c\n"}, 1, 0},
    {"DeleteTheOnlyLine", 78, {"abc\n"}, 0, 1, "{dl}", {""}, 0, 0},
    {"DeleteQuotesDownToTheText", 78, {"> a\n", "> b\n", "text\n"}, 0, 0, "{zapq}", {"text\n"}, 0, 0},
    {"DeleteQuotesKeepsTheLastLine", 78, {"x\n", "> a\n", "> b\n"}, 1, 0, "{zapq}",
     {"x\n", "> b\n"}, 1, 0},
    // Line tools.
    {"CaseTools", 78, {"Hello World 1\n"}, 0, 0, "{upper}", {"HELLO WORLD 1\n"}, 0, 0},
    {"ToggleCase", 78, {"Hello World\n"}, 0, 0, "{toggle}", {"hELLO wORLD\n"}, 0, 0},
    {"Rot13Line", 78, {"Hello\n"}, 0, 0, "{rot13}", {"Uryyb\n"}, 0, 0},
};
// clang-format on

std::string caseName(const ::testing::TestParamInfo<EditCase>& param) {
  return param.param.name;
}
INSTANTIATE_TEST_SUITE_P(Editor, EditTable, ::testing::ValuesIn(kEditCases), caseName);

TEST(EditorText, TheFiftySecondDeletedLineDropsTheOldest) {
  deletedLines().clear();
  TextLineList list;
  for (int i = 1; i <= 53; ++i) list.append("line " + std::to_string(i) + "\n");
  EditorText text(list);
  for (int i = 0; i < 52; ++i) text.deleteLine();
  ASSERT_EQ(deletedLines().size(), DeletedLines::kCapacity);
  EXPECT_EQ(deletedLines().at(0), "line 52\n");
  EXPECT_EQ(deletedLines().at(50), "line 2\n");
  text.undeleteLine();
  EXPECT_EQ(linesOf(list), (std::vector<std::string>{"line 52\n", "line 53\n"}));
}

TEST(EditorText, StartWrapsEveryLineAndLeavesOneLineInAnEmptyText) {
  TextLineList empty;
  EditorText none(empty);
  none.start();
  EXPECT_EQ(linesOf(empty), std::vector<std::string>{""});

  TextLineList list;
  setLines(list, {"one two three four five six\n", "JD> quoted text that is long\n"});
  list.first()->mark = kLineMarked;
  EditorText text(list, 20);
  text.start();
  EXPECT_EQ(linesOf(list), (std::vector<std::string>{"one two three four ", "five six\n",
                                                     "JD> quoted text ", "JD> that is long\n"}));
  EXPECT_EQ(text.markedCount(), 0u);

  // A long quoted line becomes several, each with the prefix.
  setLines(list, {" JD> aaaa bbbb cccc dddd eeee ffff gggg\n"});
  EditorText quote(list, 20);
  quote.start();
  EXPECT_EQ(linesOf(list), (std::vector<std::string>{" JD> aaaa bbbb cccc ", " JD> dddd eeee ffff ",
                                                     " JD> gggg\n"}));
}

TEST(EditorText, KludgeLinesAreNeverWrapped) {
  TextLineList list;
  const std::string kludge = "\x01PATH: 2:5020/1 2:5020/2 2:5020/3 2:5020/4\n";
  setLines(list, {"soft line ", kludge});
  EditorText text(list, 20);
  text.start();
  EXPECT_EQ(linesOf(list), (std::vector<std::string>{"soft line ", kludge}));
}

TEST(EditorText, EndingCutsAfterTheFirstLineEndAndEndsQuotedLines) {
  TextLineList list;
  setLines(list, {" JD> quoted soft ", "plain soft ", "end\n", "cut\nafter", "\x01KLUDGE"});
  EditorText text(list);
  text.finish();
  EXPECT_EQ(linesOf(list), (std::vector<std::string>{" JD> quoted soft \n", "plain soft ", "end\n",
                                                     "cut\n", "\x01KLUDGE"}));
}

TEST(EditorText, ControlBytesFromOutsideAreKept) {
  TextLineList list;
  const std::string line = std::string("a\x02\x1b[31m\x7f\xff b") + "\n";
  setLines(list, {line});
  EditorText text(list);
  text.start();
  text.finish();
  EXPECT_EQ(linesOf(list), std::vector<std::string>{line});
}

TEST(EditorText, LongLinesGrowWithoutLimit) {
  TextLineList list;
  list.append(std::string(1000, 'x') + "\n");
  EditorText text(list, 300);
  text.start();
  // A word longer than the margin is cut hard at margin - 1 characters.
  ASSERT_EQ(list.size(), 4u);
  EXPECT_EQ(list.first()->text.size(), 299u);
  text.textEnd();
  text.typeChar('y');
  EXPECT_EQ(list.last()->text, std::string(1000 - 3 * 299, 'x') + "y\n");
}

TEST(EditorText, WholeTextJoinsTheLines) {
  TextLineList list;
  setLines(list, {"a ", "b\n", "c"});
  EXPECT_EQ(EditorText(list).wholeText(), "a b\nc");
}

}  // namespace
}  // namespace vt::test
