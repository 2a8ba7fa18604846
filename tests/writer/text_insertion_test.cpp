// Putting files into the text being written, without a screen: the line
// placement, neutralising and wrapping of inserted lines, the begin and end
// lines, both encodings (also read back by Debian's uudecode and base64),
// the clipboard's text, and writing the marked lines to a file.
#include "writer/text_insertion.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "config/settings.h"
#include "tests/support/scratch_directory.h"
#include "writer/editor_file_commands.h"
#include "writer/file_encoding.h"
#include "writer/paragraph_wrap.h"

namespace vt {
namespace {

using testing::ScratchDirectory;

// Keeps each line's text with its line end, so wrapped pieces can be told apart from whole lines.
std::vector<std::string> textOf(const TextLineList& lines) {
  std::vector<std::string> out;
  for (const TextLine& line : lines) out.push_back(line.text);
  return out;
}

class InsertionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Settings are reset with the scratch directory as their path, and the list starts as "first"
    // and "last", so every insertion lands between them.
    resetSettings(dir.path(), 80);
    lines.append("first\n");
    lines.append("last\n");
  }
  // Inserts after the first line at a width of 20.
  LineInserter inserter() { return LineInserter(lines, lines.first(), 20); }

  ScratchDirectory dir;
  TextLineList lines;
};

TEST_F(InsertionTest, LinesGoInAfterTheLineInOrderNeutralisedAndWrapped) {
  LineInserter into = inserter();
  // A leading 0x01 byte is replaced by '@', and a line starting "--- " gets the settings'
  // invalidated tear-line prefix in place of its dashes.
  into.insertLine("\x01MSGID: 1:2/3 abc\n");
  into.insertLine("--- Tear 1.0\n");
  into.insertLine("a line much longer than the twenty cells\n");
  // insertUnchanged keeps the tear line as written.
  into.insertUnchanged("--- kept\n");
  const std::vector<std::string> text = textOf(lines);
  // Checked before indexing so that a short result fails cleanly instead of reading past the end.
  ASSERT_GE(text.size(), 7u);
  EXPECT_EQ(text[1], "@MSGID: 1:2/3 abc\n");
  EXPECT_EQ(text[2], settings().invalidatedTearLine + "Tear 1.0\n");
  // The long line is a paragraph wrapped at the width; the next line goes
  // in after its end.
  EXPECT_EQ(text[3], "a line much longer ");
  EXPECT_EQ(text.back(), "last\n");
  // The unchanged line sits directly before "last", so every insertion went in after the previous
  // one, in call order.
  EXPECT_EQ(text[text.size() - 2], "--- kept\n");
  EXPECT_EQ(into.last()->text, "--- kept\n");
}

// A new text's single empty line is replaced by the first inserted line instead of staying above
// it.
TEST_F(InsertionTest, TheEmptyLineOfANewTextTakesTheFirstLine) {
  TextLineList fresh;
  fresh.append("");
  LineInserter into(fresh, fresh.first(), 78);
  into.insertLine("one\n");
  into.insertLine("two\n");
  EXPECT_EQ(textOf(fresh), (std::vector<std::string>{"one\n", "two\n"}));
}

TEST_F(InsertionTest, MarkLinesPutTheBaseNameBeforeTheNameAsTyped) {
  struct Case {
    const char* pattern;
    const char* line;
  };
  // @file is a prefix of @filename, and the results show the longer token is recognised rather
  // than @file followed by "name".
  const Case cases[] = {
      {"=== Begin of @file ===\n", "=== Begin of /tmp/dir/notes.txt ===\n"},
      {"=== Begin of @FILENAME ===\n", "=== Begin of notes.txt ===\n"},
      {"@filename in @file\n", "notes.txt in /tmp/dir/notes.txt\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(insertionMarkLine(c.pattern, "/tmp/dir/notes.txt"), c.line);
  // Backslashes also separate path parts when the base name is taken.
  EXPECT_EQ(insertionMarkLine("@filename\n", "C:\\dos\\a.txt"), "a.txt\n");
}

TEST_F(InsertionTest, TextFilesGoInPlainQuotedOrBetweenMarks) {
  const std::string empty = dir.write("empty.txt", "");
  const std::string crlf = dir.write("crlf.txt", "one\r\ntwo\r\n");
  TextInsertion marked;
  marked.withMarks = true;
  marked.beginPattern = "begin @filename\n";
  marked.endPattern = "end @filename\n";
  struct Case {
    std::string file;
    bool withMarks;
    bool quoted;
    std::vector<std::string> inserted;
  };
  // An empty file with marks gives only the begin and end lines. CR LF line ends become LF, and
  // quoting puts " > " before each file line but not before the marks.
  const Case cases[] = {
      {empty, true, false, {"begin empty.txt\n", "end empty.txt\n"}},
      {crlf, false, false, {"one\n", "two\n"}},
      {crlf, true, true, {"begin crlf.txt\n", " > one\n", " > two\n", "end crlf.txt\n"}},
  };
  for (const Case& c : cases) {
    TextLineList text;
    text.append("x\n");
    LineInserter into(text, text.first(), 78);
    TextInsertion how = marked;
    how.withMarks = c.withMarks;
    how.quoted = c.quoted;
    ASSERT_TRUE(insertTextFile(into, c.file, how));
    std::vector<std::string> got = textOf(text);
    // Drops the anchor line "x" so only what was inserted is compared.
    got.erase(got.begin());
    EXPECT_EQ(got, c.inserted) << c.file;
  }
  LineInserter into = inserter();
  // A missing file returns false and adds nothing, not even the begin and end marks.
  EXPECT_FALSE(insertTextFile(into, dir / "missing.txt", marked));
  EXPECT_EQ(lines.size(), 2u) << "nothing inserted";
}

TEST_F(InsertionTest, EveryByteOfALongLineOrANulIsKept) {
  // A NUL byte and a blank inside a 5000-byte line test that neither ends the line or is lost when
  // it is split for wrapping.
  std::string line(5000, 'x');
  line[100] = '\0';
  line[2500] = ' ';
  const std::string file = dir.write("long.txt", line + "\n");
  TextLineList text;
  text.append("");
  LineInserter into(text, text.first(), 78);
  ASSERT_TRUE(insertTextFile(into, file, TextInsertion()));
  std::string whole;
  // The line is split into several list lines; joining their texts must give back every byte.
  for (const TextLine& l : text) whole += l.text;
  EXPECT_EQ(whole, line + "\n");
}

TEST_F(InsertionTest, ClipboardTextLosesTrailingBlanksAndEndsEachLine) {
  LineInserter into = inserter();
  // CR LF and trailing blanks and tabs are removed, and the last line, which has no line end, gets
  // one.
  insertPlainText(into, "x\r\nsecond line  \t\r\nlast");
  EXPECT_EQ(textOf(lines),
            (std::vector<std::string>{"first\n", "x\n", "second line\n", "last\n", "last\n"}));
  TextLineList one;
  one.append("");
  LineInserter single(one, one.first(), 78);
  // A final line end makes no extra empty line, and the new text's empty line is replaced.
  insertPlainText(single, "y\r\n");
  EXPECT_EQ(textOf(one), std::vector<std::string>{"y\n"});
}

TEST(FileEncoding, LinesOfBothEncodings) {
  struct Case {
    std::string bytes;
    const char* uu;
    const char* base64;
  };
  // A uu line starts with a length character: '#' for 3 bytes, '"' for 2, '!' for 1, and a blank
  // for none. Short groups are padded: with '`' in uuencoding and with '=' in base64.
  const Case cases[] = {
      {"", " \n", "\n"},
      {"abc", "#86)C\n", "YWJj\n"},
      {"ab", "\"86(`\n", "YWI=\n"},
      {"a", "!80``\n", "YQ==\n"},
      {std::string(3, '\0'), "#````\n", "AAAA\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(uuencodeLine(c.bytes), c.uu) << c.bytes;
    EXPECT_EQ(base64Line(c.bytes), c.base64) << c.bytes;
  }
  EXPECT_EQ(uuencodeLine(std::string(45, 'z')).size(), 62u);  // "M", 60, LF
  // 'M' is the length character of a full 45-byte line.
  EXPECT_EQ(uuencodeLine(std::string(45, 'z'))[0], 'M');
}

TEST_F(InsertionTest, EncodedFilesHaveTheirFrames) {
  const std::string empty = dir.write("empty.bin", "");
  const std::string bytes46 = dir.write("b46.bin", std::string(46, 'q'));
  {
    TextLineList text;
    text.append("");
    LineInserter into(text, text.first(), 78);
    ASSERT_TRUE(insertUuencoded(into, empty));
    // An empty file still gets its frame: the begin line with mode and name, the '`' line for zero
    // length, and end.
    EXPECT_EQ(textOf(text), (std::vector<std::string>{"begin 644 empty.bin\n", "`\n", "end\n"}));
  }
  {
    TextLineList text;
    text.append("");
    LineInserter into(text, text.first(), 78);
    ASSERT_TRUE(insertUuencoded(into, bytes46));
    const std::vector<std::string> got = textOf(text);
    // 46 bytes give begin, one full 45-byte line, one 1-byte line and end.
    ASSERT_EQ(got.size(), 5u);
    EXPECT_EQ(got[1][0], 'M');
    EXPECT_EQ(got[1].size(), 62u);
    EXPECT_EQ(got[2].substr(0, 1), "!");
    // The 1-byte line is "!", four encoded characters and a line end.
    EXPECT_EQ(got[2].size(), 6u);
  }
  {
    TextLineList text;
    text.append("");
    LineInserter into(text, text.first(), 78);
    ASSERT_TRUE(insertBase64(into, empty));
    // The header lines and a blank line come first, then one empty body line for an empty file.
    EXPECT_EQ(textOf(text), (std::vector<std::string>{
                                "Content-Type: application/octet-stream; name=\"empty.bin\"\n",
                                "Content-transfer-encoding: base64\n", "\n", "\n"}));
  }
  LineInserter into = inserter();
  EXPECT_FALSE(insertUuencoded(into, dir / "missing"));
  // Both encoders return false for a missing file.
  EXPECT_FALSE(insertBase64(into, dir / "missing"));
}

bool have(const char* program) {
  // `command -v` exits with 0 only when the shell finds the program.
  return std::system((std::string("command -v ") + program + " >/dev/null 2>&1").c_str()) == 0;
}

// What the insertion writes, decoded by Debian's uudecode (sharutils) and
// base64 (coreutils), gives the bytes back.
TEST_F(InsertionTest, PeersDecodeWhatIsInserted) {
  const bool uudecode = have("uudecode");
  // A fixed seed keeps the random bytes the same on every run.
  std::mt19937 random(7);
  // Sizes around 45 test the line boundary of uuencoding; the large size spans many lines.
  for (size_t size : {0, 1, 2, 3, 44, 45, 46, 100000}) {
    std::string bytes(size, '\0');
    for (char& b : bytes) b = static_cast<char>(random());
    const std::string name = "data" + std::to_string(size) + ".bin";
    const std::string source = dir.write(name, bytes);
    for (bool mime : {false, true}) {
      // Without uudecode only the base64 round trip runs.
      if (!mime && !uudecode) continue;
      TextLineList text;
      text.append("");
      LineInserter into(text, text.first(), 78);
      ASSERT_TRUE(mime ? insertBase64(into, source) : insertUuencoded(into, source));
      std::string encoded;
      // A uu text is decoded whole, while for base64 the header lines up to and including the
      // first empty line are skipped.
      bool body = !mime;
      for (const TextLine& l : text) {
        if (mime && !body) {
          body = l.text == "\n";  // the part's lines follow its header
          continue;
        }
        encoded += l.text;
      }
      const std::string encodedFile = dir.write("encoded.txt", encoded);
      const std::string out = dir / "decoded.bin";
      const std::string command =
          mime ? "base64 -d < " + encodedFile + " > " + out
               : "cd " + dir.path() + "/out && uudecode -o " + out + " " + encodedFile;
      // uudecode runs in its own fresh subdirectory and writes to the path given with -o.
      if (!mime) std::filesystem::create_directories(dir / "out");
      ASSERT_EQ(std::system(command.c_str()), 0) << command;
      EXPECT_EQ(ScratchDirectory::read(out), bytes) << size << (mime ? " base64" : " uu");
    }
  }
  // The skip comes after the loop, so the base64 checks have already run and count.
  if (!uudecode) GTEST_SKIP() << "uudecode (sharutils) is not installed; base64 checked";
}

TEST_F(InsertionTest, MarkedLinesAreWrittenOneFileLinePerParagraph) {
  TextLineList text;
  for (const char* line :
       {"unmarked\n", "a wrapped ", "paragraph\n", " > quoted", "plain\n", "after\n"}) {
    // Every line but the first is marked. "a wrapped " and " > quoted" have no line end, so each
    // is a paragraph that continues on the next line.
    text.append(line)->mark = std::string(line) == "unmarked\n" ? 0 : kLineMarked;
  }
  const std::string file = dir / "block.txt";
  ASSERT_TRUE(writeMarkedLines(text, file, false));
  // "a wrapped " and "paragraph" become one file line, but " > quoted" is written as its own line
  // before "plain" rather than joined with it.
  EXPECT_EQ(ScratchDirectory::read(file), "a wrapped paragraph\n > quoted\nplain\nafter\n");
  ASSERT_TRUE(writeMarkedLines(text, file, true));
  // Writing again with true adds to the file, so its size doubles.
  EXPECT_EQ(ScratchDirectory::read(file).size(),
            2 * std::string("a wrapped paragraph\n > quoted\nplain\nafter\n").size());
  // A path whose directories do not exist makes the write fail and return false.
  EXPECT_FALSE(writeMarkedLines(text, dir / "no/such/dir/file", false));
}

}  // namespace
}  // namespace vt
