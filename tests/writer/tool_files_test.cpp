// The tool commands' files: the text written without tear and origin lines
// and read back with them, the header block, the line rules of a text file
// read in, links never followed when writing or deleting.
#include "writer/tool_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/file_access.h"
#include "config/area_record.h"
#include "fido/area_kinds.h"
#include "fido/attributes.h"
#include "tests/support/scratch_directory.h"
#include "tests/writer/tool_base_fixture.h"

namespace vt {
namespace {

using testing::HeaderOnlyBase;
using testing::ScratchDirectory;

// Tests the file layer behind the tool commands without an editor: line lists are built by hand,
// passed through writeTextPlain, writeText, readTextFile or readEditedFile, and compared as plain
// strings via textsOf. A nullptr base leaves macros no message to draw from, while HeaderOnlyBase
// supplies a header and area for the header block and macro-expanded deletes. Tear and origin
// lines put aside by a plain write are shared state picked up by the next edited read, so tests
// depending on them call forgetPutAsideLines first.
std::vector<std::string> textsOf(const TextLineList& lines) {
  std::vector<std::string> texts;
  for (const TextLine& line : lines) texts.push_back(line.text);
  return texts;
}

TEST(ToolFilesTest, PlainTextPutsAsideTearAndOriginAndReadingBringsThemBack) {
  ScratchDirectory dir;
  forgetPutAsideLines();
  TextLineList lines;
  // A line with no final LF is a soft break joined to the next on writing, so "soft " and "end\n"
  // become one line; the kludge, both tears and both origins leave the file, yet only the last
  // tear and origin come back, the origin even in capitals and now ending in LF.
  for (const char* text : {"\x01MSGID: 1:2/3 1\n", "Hello\n", " * Origin: first (1:2/3)\n", "---\n",
                           "soft ", "end\n", "--- Tosser 1.0\n", " * ORIGIN: second (1:2/4)"}) {
    lines.append(text);
  }
  ASSERT_TRUE(writeTextPlain(nullptr, lines, dir / "plain.txt"));
  EXPECT_EQ(ScratchDirectory::read(dir / "plain.txt"), "Hello\nsoft end\n");

  TextLineList read;
  ASSERT_TRUE(readEditedFile(nullptr, dir / "plain.txt", read));
  EXPECT_EQ(textsOf(read), (std::vector<std::string>{"Hello\n", "soft end\n", "--- Tosser 1.0\n",
                                                     " * ORIGIN: second (1:2/4)\n"}));
  // Taken back once: a second read gets nothing appended.
  ASSERT_TRUE(readEditedFile(nullptr, dir / "plain.txt", read));
  EXPECT_EQ(textsOf(read), (std::vector<std::string>{"Hello\n", "soft end\n"}));
}

TEST(ToolFilesTest, EditedFileLosesItsOwnTearAndOriginLines) {
  ScratchDirectory dir;
  forgetPutAsideLines();
  TextLineList read;
  // In an edited file a bare "---" and an origin line are dropped, but "----" is ordinary text and
  // stays.
  ASSERT_TRUE(readEditedFile(nullptr, dir.write("e.txt", "a\n---\n * Origin: x\n----\nb\n"), read));
  EXPECT_EQ(textsOf(read), (std::vector<std::string>{"a\n", "----\n", "b\n"}));
  // A file holding only a tear line reads as one empty line rather than no lines at all.
  ASSERT_TRUE(readEditedFile(nullptr, dir.write("only.txt", "--- only\n"), read));
  EXPECT_EQ(textsOf(read), (std::vector<std::string>{"\n"}));
}

TEST(ToolFilesTest, TextFileLineRules) {
  struct Case {
    const char* name;
    std::string contents;
    std::vector<std::string> lines;
  };
  const std::string longLine(600, 'x');
  // Each case pairs file bytes with the lines expected: every line ends in LF whatever its ending,
  // CR LF and a lone CR each end a line, a missing final LF is supplied, a NUL vanishes (its
  // string is built with length 4 so the NUL is kept), and an empty file still gives one empty
  // line.
  const Case cases[] = {
      {"empty", "", {"\n"}},
      {"one empty line", "\n", {"\n"}},
      {"no final LF", "a\nb", {"a\n", "b\n"}},
      {"CR LF", "a\r\n\r\nb\r\n", {"a\n", "\n", "b\n"}},
      {"lone CR", "a\rb\n", {"a\n", "b\n"}},
      {"long line", longLine + "\nz\n", {longLine + "\n", "z\n"}},
      {"NUL dropped", std::string("a\0b\n", 4), {"ab\n"}},
  };
  ScratchDirectory dir;
  for (const Case& c : cases) {
    TextLineList lines;
    // The same file name is rewritten for each case; the case name labels any failure.
    ASSERT_TRUE(readTextFile(nullptr, dir.write("t.txt", c.contents), lines)) << c.name;
    EXPECT_EQ(textsOf(lines), c.lines) << c.name;
  }
}

TEST(ToolFilesTest, WrittenTextKeepsSoftBreaksJoinedAndSkipsKludges) {
  ScratchDirectory dir;
  TextLineList lines;
  // The literal is split after \x01 because a hex escape would otherwise swallow the following C
  // as another hex digit.
  for (const char* text : {"\x01"
                           "CHRS: CP437 2\n",
                           "one ", "two\n", "SEEN-BY: 1/2\n", "three"}) {
    lines.append(text);
  }
  // Unlike the plain write, writeText drops only the \x01 kludge, keeps SEEN-BY and adds no LF
  // after "three"; with no base [oname] expands to nothing, leaving w.txt.
  ASSERT_TRUE(writeText(nullptr, lines, dir / "[oname]w.txt"));
  EXPECT_EQ(ScratchDirectory::read(dir / "w.txt"), "one two\nSEEN-BY: 1/2\nthree");
}

// One header-block scenario: area kind, internet sender, whether an arrival date exists, and the
// lines expected.
struct HeaderCase {
  const char* name;
  uint8_t kind;
  const char* internetFrom;
  bool arrived;
  std::vector<std::string> lines;
};

TEST(ToolFilesTest, HeaderBlockLines) {
  // Every expected line is 79 characters wide, e.g. " Subj: Hi there" is 15 characters padded with
  // 64 spaces.
  const std::string rule = std::string(79, '\xC4');
  // The position left in 30 columns, the attribute column right in 41.
  const std::string msgs = " Msgs: 3 von 7 (#12)" + std::string(17 + 1 + 33, ' ') + "pvt CRA ";
  // The cases differ only in the From and To lines: netmail, which also has an arrival date, shows
  // the recipient's address and that date, echomail shows the name alone, and the email kind puts
  // the internet sender where name and address would be.
  const HeaderCase cases[] = {
      {"netmail",
       kKindNetmail,
       "",
       true,
       {" Area: NETMAIL (Net mail)", msgs,
        " Von:  Ann Sender                     2:240/5.1             05 Jan 24 13:07:09",
        " An  : Bob                            1:2/3                 06 Feb 25 01:02:03",
        " Subj: Hi there" + std::string(64, ' '), rule}},
      {"echomail",
       kKindEchomail,
       "",
       false,
       {" Area: NETMAIL (Net mail)", msgs,
        " Von:  Ann Sender                     2:240/5.1             05 Jan 24 13:07:09",
        " An  : Bob" + std::string(27 + 1 + 24, ' '), " Subj: Hi there" + std::string(64, ' '),
        rule}},
      {"gated",
       kKindEmail,
       "ann@example.org",
       false,
       {" Area: NETMAIL (Net mail)", msgs,
        " Von : ann@example.org" + std::string(52 - 15, ' ') + " 05 Jan 24 13:07:09",
        " An  : Bob" + std::string(27 + 1 + 24, ' '), " Subj: Hi there" + std::string(64, ' '),
        rule}},
  };
  for (const HeaderCase& c : cases) {
    AreaRecord area;
    area.tag = "NETMAIL";
    area.description = "Net mail";
    // The kind goes in the bits above the low four, ORed with the base type.
    area.baseAndKind = static_cast<uint8_t>(kBaseMsg | (c.kind << 4));
    HeaderOnlyBase base(&area, 7);
    MessageHeader& h = base.header();
    h.index = 3;
    h.number = 12;
    h.attributes = attr::kPrivate | attr::kCrash;
    h.fromName = "Ann Sender";
    h.toName = "Bob";
    h.subject = "Hi there";
    h.internetFrom = c.internetFrom;
    h.origAddress = FidoAddress{2, 240, 5, 1, ""};
    h.destAddress = FidoAddress{1, 2, 3, 0, ""};
    // Fields run as in struct tm: seconds 9, minutes 7, hour 13, day 5, month 0 for January, year
    // 124 after 1900, printed as 05 Jan 24 13:07:09.
    h.dateWritten = BrokenDownTime{9, 7, 13, 5, 0, 124};
    h.hasArrivalDate = c.arrived;
    h.dateArrived = BrokenDownTime{3, 2, 1, 6, 1, 125};
    std::string expected;
    for (const std::string& line : c.lines) expected += line + "\n";
    EXPECT_EQ(headerBlockText(base), expected) << c.name;
  }
}

TEST(ToolFilesTest, LinksAreNeverFollowedWhenWritingOrDeleting) {
  ScratchDirectory dir;
  const std::string target = dir.write("target.txt", "keep\n");
  std::filesystem::create_symlink(target, dir / "link.txt");
  // The write open refuses the link at the end of the name.
  EXPECT_EQ(openShared(dir / "link.txt", "wbn"), nullptr);
  EXPECT_EQ(openShared(dir / "link.txt", "abn"), nullptr);
  // Deleting removes the link itself and leaves its target.
  EXPECT_TRUE(deleteToolFile(dir / "link.txt", nullptr));
  EXPECT_FALSE(std::filesystem::is_symlink(dir / "link.txt"));
  EXPECT_EQ(ScratchDirectory::read(target), "keep\n");
  // A missing file is silently not deleted.
  EXPECT_FALSE(deleteToolFile(dir / "missing.txt", nullptr));
}

TEST(ToolFilesTest, DeletedNameHasItsMacrosExpanded) {
  ScratchDirectory dir;
  AreaRecord area;
  area.tag = "FIDO.TEST";
  HeaderOnlyBase base(&area);
  const std::string file = dir.write("FIDO.TEST.lst", "x");
  // With a base, [AreaTag] becomes FIDO.TEST before the delete, so FIDO.TEST.lst is what gets
  // removed.
  EXPECT_TRUE(deleteToolFile(dir / "[AreaTag].lst", &base));
  EXPECT_FALSE(std::filesystem::exists(file));
}

}  // namespace
}  // namespace vt
