/*
 * Checks NodelistReader against files written to a scratch directory. Each line is checked for its
 * text and the byte offset where it starts, with CR LF or LF line ends. An end-of-text byte (0x1A)
 * is honoured at a line's end but kept inside a line, and lines over 254 characters are reported
 * as too long and skipped whole.
 */
#include "compiler/nodelist_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/file.h"
#include "tests/support/scratch_directory.h"

namespace vt {
namespace {

// offset is where the line starts in the file, counted in bytes.
struct Line {
  std::string text;  // "<long>" for an over-long line
  int64_t offset;
};

// Over-long lines still report their offset, so skipping one must not lose count of bytes.
std::vector<Line> readAll(const std::string& contents) {
  testing::ScratchDirectory dir;
  std::string path = dir.write("list.txt", contents);
  std::unique_ptr<platform::File> file = platform::File::open(path, "rb");
  NodelistReader reader(*file);
  std::vector<Line> lines;
  std::string_view text;
  int64_t offset = 0;
  bool tooLong = false;
  while (reader.next(text, offset, tooLong))
    lines.push_back({tooLong ? "<long>" : std::string(text), offset});
  return lines;
}

TEST(NodelistReaderTest, LinesEndsAndOffsets) {
  // Offsets in the skip case: 3 after "a\r\n", then 3+300+2=305, 305+3=308, and
  // 308+200000+2=200310.
  std::string longLine(300, 'x');
  std::string hugeLine(200000, 'y');
  // 254 bytes plus CR LF puts the next line at 256.
  std::string max(254, 'm');
  struct Case {
    const char* what;
    std::string contents;
    std::vector<Line> lines;
  } cases[] = {
      {"CR LF and a final end-of-text byte", "a,1\r\nb,2\r\n\x1A", {{"a,1", 0}, {"b,2", 5}}},
      {"line feeds only, last line without one", "a\nbb\nccc", {{"a", 0}, {"bb", 2}, {"ccc", 5}}},
      {"end-of-text byte at the end of the last line", "a\r\nb\x1A", {{"a", 0}, {"b", 3}}},
      {"nothing after an end-of-text line is read", "a\r\n\x1A\r\nhidden\r\n", {{"a", 0}}},
      {"an end-of-text byte inside a line is kept",
       "a\x1A"
       "b\r\n",
       {{"a\x1A"
         "b",
         0}}},
      {"over-long lines are skipped whole",
       "a\r\n" + longLine + "\r\nb\r\n" + hugeLine + "\r\nc",
       {{"a", 0}, {"<long>", 3}, {"b", 305}, {"<long>", 308}, {"c", 200310}}},
      {"254 characters are kept, 255 are too many",
       max + "\r\n" + max + "z\r\n",
       {{max, 0}, {"<long>", 256}}},
      {"an over-long last line without line end", "a\n" + longLine, {{"a", 0}, {"<long>", 2}}},
      {"empty file", "", {}},
      {"empty lines", "\r\n\n", {{"", 0}, {"", 2}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<Line> lines = readAll(c.contents);
    ASSERT_EQ(lines.size(), c.lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
      EXPECT_EQ(lines[i].text, c.lines[i].text) << i;
      EXPECT_EQ(lines[i].offset, c.lines[i].offset) << i;
    }
  }
}

}  // namespace
}  // namespace vt
