/*
 * Tests File: opens that fall back to a path differing only in case, exclusive and exact creation,
 * mode and directory refusal, buffered length and seeking, positioned readAt/writeAt that see the
 * stream's buffered data without moving its position, and readLine's text-mode splitting with CR
 * LF, the 0x1A end-of-text byte and a length limit. A refused open returns nullptr with errno set,
 * as the ENOENT and EEXIST checks show.
 */
#include "platform/file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <vector>

#include "tests/support/scratch_directory.h"

namespace vt::platform {
namespace {

using vt::testing::ScratchDirectory;

TEST(FileOpen, FallsBackToNameDifferingOnlyInCase) {
  ScratchDirectory dir;
  dir.write("Mail/AREA01/1.MSG", "old");

  // Reading finds the upper-case file through a lower-case path with DOS separators.
  auto reader = File::open(dir.path() + "\\mail\\area01\\1.msg", "rb");
  ASSERT_NE(reader, nullptr);
  // path() reports the spelling found on disk, not the one asked for.
  EXPECT_EQ(reader->path(), dir / "Mail/AREA01/1.MSG");
  char text[8] = {};
  EXPECT_EQ(reader->read(text, sizeof text), 3u);
  EXPECT_STREQ(text, "old");

  // A creating open writes into the existing file instead of making a twin.
  auto writer = File::open(dir / "MAIL/area01/1.msg", "wb");
  ASSERT_NE(writer, nullptr);
  EXPECT_TRUE(writer->write("new"));
  writer.reset();
  EXPECT_EQ(ScratchDirectory::read(dir / "Mail/AREA01/1.MSG"), "new");
  // Exactly one entry in the directory proves the "wb" open truncated the existing 1.MSG instead
  // of creating 1.msg beside it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir / "Mail/AREA01"),
                          std::filesystem::directory_iterator()),
            1);

  // A name that exists in no spelling is created as given, in the existing directory.
  auto created = File::open(dir / "mail/area01/2.msg", "wb");
  ASSERT_NE(created, nullptr);
  // The directory part is still resolved to its disk spelling; only the missing last component
  // keeps the spelling given.
  EXPECT_EQ(created->path(), dir / "Mail/AREA01/2.msg");

  EXPECT_EQ(File::open(dir / "mail/area01/3.msg", "rb"), nullptr);
  EXPECT_EQ(errno, ENOENT);
}

TEST(FileOpen, ExclusiveCreateFailsWhenTheFileExistsInAnyCase) {
  ScratchDirectory dir;
  auto first = File::open(dir / "5.msg", "wbx");
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->isWritable());
  // The "x" flag makes the open exclusive, and the case fallback also applies here: "5.MSG" counts
  // as existing because "5.msg" does.
  EXPECT_EQ(File::open(dir / "5.msg", "w+bx"), nullptr);
  EXPECT_EQ(errno, EEXIST);
  EXPECT_EQ(File::open(dir / "5.MSG", "wbx"), nullptr);
  EXPECT_EQ(errno, EEXIST);
}

TEST(FileOpen, CreateExactMakesOnlyThatNameAndCanBeReadBack) {
  ScratchDirectory dir;
  dir.write("VT1.TMP", "other");
  // Unlike open, createExact ignores other spellings, so vt1.tmp is made beside VT1.TMP, which
  // keeps its own content.
  auto made = File::createExact(dir / "vt1.tmp");
  ASSERT_NE(made, nullptr) << "another spelling is not this name";
  EXPECT_EQ(made->path(), dir / "vt1.tmp");
  EXPECT_TRUE(made->write("data"));
  // The read-back after seek(0) shows the created file is opened for reading as well as writing.
  EXPECT_TRUE(made->seek(0));
  char text[8] = {};
  EXPECT_EQ(made->read(text, sizeof text), 4u);
  made.reset();
  EXPECT_EQ(ScratchDirectory::read(dir / "VT1.TMP"), "other");
  EXPECT_EQ(File::createExact(dir / "vt1.tmp"), nullptr);
  EXPECT_EQ(errno, EEXIST);
}

// A link planted under the name is an existing file: the create fails and
// reaches nothing through it, whether the link points at a file or nowhere.
TEST(FileOpen, CreateExactNeverFollowsASymbolicLink) {
  ScratchDirectory dir;
  const std::string target = dir.write("target", "kept");
  std::filesystem::create_symlink(target, dir / "to-file");
  std::filesystem::create_symlink(dir / "missing", dir / "dangling");

  EXPECT_EQ(File::createExact(dir / "to-file"), nullptr);
  EXPECT_EQ(errno, EEXIST);
  EXPECT_EQ(File::createExact(dir / "dangling"), nullptr);
  EXPECT_EQ(errno, EEXIST);
  EXPECT_EQ(ScratchDirectory::read(target), "kept");
  EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
}

TEST(FileOpen, RefusesBadModesAndDirectories) {
  ScratchDirectory dir;
  dir.write("f", "x");
  // Rejected modes include an empty one, unknown letters, "x" with a read mode and trailing junk.
  for (const char* mode : {"", "q", "rz", "rx", "r++b?"}) {
    EXPECT_EQ(File::open(dir / "f", mode), nullptr) << mode;
  }
  EXPECT_EQ(File::open(dir.path(), "rb"), nullptr);
  auto readOnly = File::open(dir / "f", "rb", ShareMode::DenyWrite);
  ASSERT_NE(readOnly, nullptr);
  EXPECT_FALSE(readOnly->isWritable());
  // A stream opened "rb" is not writable, and write reports 0 bytes rather than failing an
  // assertion.
  EXPECT_EQ(readOnly->write("y", 1), 0u);
}

TEST(FileIo, LengthSeekAndDirectionChanges) {
  ScratchDirectory dir;
  auto file = File::open(dir / "data.bin", "w+b");
  ASSERT_NE(file, nullptr);
  ASSERT_TRUE(file->write("hello world"));
  // Buffered output counts and the position stays where it was.
  EXPECT_EQ(file->length(), 11);
  EXPECT_EQ(file->tell(), 11);

  // Writing right after reading goes to the logical position, not behind the
  // read-ahead buffer.
  ASSERT_TRUE(file->seek(0));
  char word[5];
  ASSERT_EQ(file->read(word, 5), 5u);
  // The "_" overwrites the space at offset 5, and the next read goes on from 6, giving "world".
  ASSERT_TRUE(file->write("_"));
  ASSERT_EQ(file->read(word, 5), 5u);
  EXPECT_EQ(std::string(word, 5), "world");

  ASSERT_TRUE(file->seek(3));
  // Truncating "hello_world" to 7 bytes leaves the position at 3 rather than moving it, which is
  // why the final content is "hello_w".
  EXPECT_TRUE(file->setLength(7));
  EXPECT_EQ(file->tell(), 3);
  EXPECT_EQ(file->length(), 7);
  EXPECT_TRUE(file->seekRelative(2));
  EXPECT_EQ(file->tell(), 5);
  EXPECT_TRUE(file->seekEnd());
  EXPECT_EQ(file->tell(), 7);
  EXPECT_FALSE(file->seek(-1));
  file.reset();
  EXPECT_EQ(ScratchDirectory::read(dir / "data.bin"), "hello_w");
}

TEST(FileIo, PositionedTransfersStayConsistentWithTheStream) {
  ScratchDirectory dir;
  auto file = File::open(dir / "records.bin", "w+b");
  ASSERT_NE(file, nullptr);
  ASSERT_TRUE(file->write("aaaabbbbcccc"));  // still in the stream's buffer
  char record[4];
  // The 12 bytes are not yet flushed, yet readAt at offset 4 returns "bbbb", so it must account
  // for the stream's pending output.
  ASSERT_EQ(file->readAt(4, record, 4), 4u);  // sees the buffered output
  EXPECT_EQ(std::string(record, 4), "bbbb");
  EXPECT_EQ(file->tell(), 12);  // position untouched

  ASSERT_TRUE(file->seek(0));
  ASSERT_EQ(file->read(record, 2), 2u);  // the stream has read ahead
  // The stream has read ahead past offset 8, so unless writeAt dropped that buffer the following
  // read would return the stale "cccc".
  ASSERT_EQ(file->writeAt(8, "CCCC", 4), 4u);
  ASSERT_TRUE(file->seek(8));
  ASSERT_EQ(file->read(record, 4), 4u);  // the read-ahead was dropped
  EXPECT_EQ(std::string(record, 4), "CCCC");

  // From offset 10 only 2 of the 12 bytes remain, so the count is 2; a negative offset transfers
  // nothing.
  EXPECT_EQ(file->readAt(10, record, 4), 2u);  // short at the end of the file
  EXPECT_EQ(file->readAt(-1, record, 4), 0u);
  EXPECT_EQ(file->writeAt(12, "dd", 2), 2u);  // extends the file
  EXPECT_EQ(file->length(), 14);
  file.reset();
  EXPECT_EQ(ScratchDirectory::read(dir / "records.bin"), "aaaabbbbCCCCdd");
}

// name becomes the generated test name, so it must stay a valid identifier for the parameter name
// generator to accept it.
struct ReadLineCase {
  const char* name;
  std::string contents;
  std::vector<std::string> lines;
};

class ReadLineTest : public ::testing::TestWithParam<ReadLineCase> {};

TEST_P(ReadLineTest, SplitsLinesAsTextModeWould) {
  const ReadLineCase& c = GetParam();
  ScratchDirectory dir;
  auto file = File::open(dir.write("t.txt", c.contents), "rt");
  ASSERT_NE(file, nullptr);
  std::vector<std::string> lines;
  std::string line;
  while (file->readLine(line)) lines.push_back(line);
  EXPECT_EQ(lines, c.lines);
  // Once the lines run out, atEnd holds and further readLine calls keep returning false.
  EXPECT_TRUE(file->atEnd());
  EXPECT_FALSE(file->readLine(line));
}

// A CR ends a line only when an LF follows it, so "a\rb\r\r\n" is one line keeping both earlier
// CRs. A line made only of 0x1A bytes ends the text and whatever follows is ignored, a 0x1A at the
// very end of the file is dropped together with a CR before it, and a 0x1A followed by other text
// is data. Literals are split after "\x1A" because a hex escape would otherwise swallow the
// following b or c.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadLineTest,
    ::testing::Values(ReadLineCase{"Empty", "", {}},
                      ReadLineCase{"CrLf", "one\r\ntwo\r\n", {"one", "two"}},
                      ReadLineCase{"LastLineWithoutEnd", "one\ntwo", {"one", "two"}},
                      ReadLineCase{"EmptyLines", "\n\r\n\n", {"", "", ""}},
                      ReadLineCase{"LoneCrIsData", "a\rb\r\r\n", {"a\rb\r"}},
                      ReadLineCase{"EofByteAlone", "one\r\n\x1A", {"one"}},
                      ReadLineCase{"EofByteEndsLine", "one\r\ntwo\x1A", {"one", "two"}},
                      ReadLineCase{"EofPadding", "one\n\x1A\x1A\x1A\r\n\x1A", {"one"}},
                      ReadLineCase{"CrBeforeEofByte", "one\r\x1A", {"one"}},
                      ReadLineCase{"EofByteInsideTextIsData",
                                   "a\x1A"
                                   "b\n\x1A"
                                   "c\n",
                                   {"a\x1A"
                                    "b",
                                    "\x1A"
                                    "c"}},
                      ReadLineCase{
                          "NulBytesKept", std::string("a\0b\n", 4), {std::string("a\0b", 3)}}),
    [](const ::testing::TestParamInfo<ReadLineCase>& param) { return param.param.name; });

TEST(FileReadLine, OverLongLineIsReadWholeAndReportedCut) {
  ScratchDirectory dir;
  auto file = File::open(dir.write("t.txt", "abcdefgh\r\nxyzw\r\nabcde"), "rb");
  ASSERT_NE(file, nullptr);
  std::string line;
  bool truncated = false;
  // With a limit of 4 the first line comes back as "abcd" and flagged cut; the rest of that line
  // is skipped, so the next call starts at "xyzw".
  ASSERT_TRUE(file->readLine(line, 4, &truncated));
  EXPECT_EQ(line, "abcd");
  EXPECT_TRUE(truncated);
  ASSERT_TRUE(file->readLine(line, 4, &truncated));  // exactly the limit is not cut
  EXPECT_EQ(line, "xyzw");
  EXPECT_FALSE(truncated);
  // The last line has no terminator and is still cut and flagged.
  ASSERT_TRUE(file->readLine(line, 4, &truncated));
  EXPECT_EQ(line, "abcd");
  EXPECT_TRUE(truncated);
  EXPECT_FALSE(file->readLine(line, 4, &truncated));
}

TEST(FileReadLine, SeekAfterEndOfTextReadsAgain) {
  ScratchDirectory dir;
  auto file = File::open(dir.write("t.txt", "one\n\x1A"), "rb");
  ASSERT_NE(file, nullptr);
  std::string line;
  ASSERT_TRUE(file->readLine(line));
  EXPECT_FALSE(file->readLine(line));
  // Reaching the end-of-text byte is not permanent: a seek clears it and lines can be read again.
  ASSERT_TRUE(file->seek(0));
  ASSERT_TRUE(file->readLine(line));
  EXPECT_EQ(line, "one");
}

}  // namespace
}  // namespace vt::platform
