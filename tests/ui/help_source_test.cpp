// The help source and its producer: what a source turns into, and the
// sources that are refused with the line and the reason.
#include "tools/help_source.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/run_program.h"
#include "tests/support/scratch_directory.h"
#include "ui/help_format.h"

namespace vt::help {
namespace {

// A one-character string holding the command marker, used to build the expected texts.
const std::string kMarker(1, static_cast<char>(kCommandMarker));

std::vector<TopicRecord> parsed(const std::string& source) {
  std::vector<TopicRecord> topics;
  std::string error;
  // Parsing is given the file name "t.txt", which is also the name the error messages begin with.
  EXPECT_TRUE(parseHelpSource(source, "t.txt", topics, error)) << error;
  return topics;
}

TEST(HelpSourceTest, TopicsBecomeTitledTextsWithReferencesAndCommandSpans) {
  // The source shows what the parser accepts: "@#" comment lines and blank lines before the first
  // topic, CR before LF, trailing blanks (trimmed), "@@" and "{{" (each becomes one character,
  // while a lone "}" stays), and blank lines at the end of a topic, which are dropped.
  auto topics = parsed(
      "@# comment before the first topic\r\n"
      "\n"
      "@topic 7 First\r\n"
      "See {the second|9} now.   \r\n"
      "@@ and {{braces}\n"
      "  <<ReadReplyMsg>> reply\n"
      "<<EditAbort:20>>x\n"
      "\n"
      "\n"
      "@topic 9 Second\n"
      "Back to {first|7}\n");
  ASSERT_EQ(topics.size(), 2u);
  EXPECT_EQ(topics[0].number, 7);
  // A span's width counts both markers: EditAbort:20 is 9 letters, 9 blanks and 2 markers, and
  // ReadReplyMsg without a width is 12 letters, 4 blanks and 2 markers, 18 columns.
  const std::string expected = "First\n=====\nSee the second now.\n@ and {braces}\n  " + kMarker +
                               "ReadReplyMsg    " + kMarker + " reply\n" + kMarker +
                               "EditAbort         " + kMarker + "x\n";
  EXPECT_EQ(topics[0].text, expected);
  ASSERT_EQ(topics[0].references.size(), 1u);
  const CrossReference& reference = topics[0].references[0];
  EXPECT_EQ(reference.target, 9);
  EXPECT_EQ(topics[0].text.substr(reference.offset, reference.length), "the second");

  EXPECT_EQ(topics[1].text, "Second\n======\nBack to first\n");
  ASSERT_EQ(topics[1].references.size(), 1u);
  EXPECT_EQ(topics[1].references[0].target, 7);
  // The text ends with a line feed, so the reference "first" runs to the end of its line.
  EXPECT_EQ(topics[1].text.substr(topics[1].references[0].offset), "first\n");
}

TEST(HelpSourceTest, CommandSpanIsNeverNarrowerThanTheNameAndMarkers) {
  auto topics = parsed("@topic 1 T\n<<AVeryLongCommandNameHere:4>>\n");
  ASSERT_EQ(topics.size(), 1u);
  // The 24-letter name and 2 markers need 26 columns, more than the 4 asked for, so the span is
  // the name between its markers with no padding.
  EXPECT_EQ(topics[0].text, "T\n=\n" + kMarker + "AVeryLongCommandNameHere" + kMarker + "\n");
}

struct BadSource {
  const char* name;
  std::string source;
  const char* where;  // "file:line:" expected at the start of the error
  const char* reason;
};

class HelpSourceRejects : public ::testing::TestWithParam<BadSource> {};

TEST_P(HelpSourceRejects, WithTheLineAndTheReason) {
  const BadSource& bad = GetParam();
  std::vector<TopicRecord> topics;
  std::string error;
  EXPECT_FALSE(parseHelpSource(bad.source, "t.txt", topics, error));
  // rfind from position 0 matches only at the start, so the error must begin with "file:line:".
  EXPECT_EQ(error.rfind(bad.where, 0), 0u) << error;
  EXPECT_NE(error.find(bad.reason), std::string::npos) << error;
}

// 79 columns is already too wide for a text line.
const std::string kLongLine(79, 'x');

INSTANTIATE_TEST_SUITE_P(
    Cases, HelpSourceRejects,
    ::testing::Values(
        BadSource{"NoTopics", "@# only a comment\n", "t.txt:0:", "no topics"},
        BadSource{"TextBeforeTopic", "hello\n@topic 1 T\n", "t.txt:1:", "before the first"},
        BadSource{"TopicZero", "@topic 0 T\n", "t.txt:1:", "from 1 to 65535"},
        BadSource{"TopicTooLarge", "@topic 65536 T\n", "t.txt:1:", "from 1 to 65535"},
        BadSource{"TopicNotANumber", "@topic one T\n", "t.txt:1:", "from 1 to 65535"},
        BadSource{"NoTitle", "@topic 3\n", "t.txt:1:", "title"},
        BadSource{"DuplicateTopic", "@topic 3 A\n@topic 3 B\n", "t.txt:2:", "line 1"},
        BadSource{"UnknownDirective", "@topic 1 T\n@include x\n", "t.txt:2:", "unknown directive"},
        BadSource{"ReferenceUnclosed", "@topic 1 T\nsee {this|1\n",
                  "t.txt:2:", "{shown text|topic}"},
        BadSource{"ReferenceWithoutTarget", "@topic 1 T\nsee {this}\n",
                  "t.txt:2:", "{shown text|topic}"},
        BadSource{"ReferenceEmptyText", "@topic 1 T\nsee {|1}\n", "t.txt:2:", "shown text"},
        BadSource{"ReferenceBadTarget", "@topic 1 T\nsee {this|x1}\n", "t.txt:2:", "topic number"},
        BadSource{"ReferenceUndefinedTarget", "@topic 1 T\n\nsee {this|5}\n@topic 2 U\n",
                  "t.txt:3:", "topic 5, which is not defined"},
        BadSource{"Tab", "@topic 1 T\na\tb\n", "t.txt:2:", "tab"},
        BadSource{"ControlByte", "@topic 1 T\na\x1b[2Jb\n", "t.txt:2:", "control character"},
        BadSource{"MarkerByte", "@topic 1 T\na\x80z\n", "t.txt:2:", "0x80"},
        BadSource{"TwoCommands", "@topic 1 T\n<<A>> <<B>>\n", "t.txt:2:", "one command per line"},
        BadSource{"CommandUnclosed", "@topic 1 T\n<<Name\n", "t.txt:2:", "<<Name>>"},
        BadSource{"CommandBadName", "@topic 1 T\n<<Bad-Name>>\n", "t.txt:2:", "letters and digits"},
        BadSource{"CommandEmptyName", "@topic 1 T\n<<>>\n", "t.txt:2:", "command name"},
        BadSource{"CommandBadWidth", "@topic 1 T\n<<Name:wide>>\n", "t.txt:2:", "number"},
        BadSource{"CommandTooWide", "@topic 1 T\n<<Name:79>>\n", "t.txt:2:", "wider than"},
        BadSource{"LineTooWide", "@topic 1 T\n" + kLongLine + "\n", "t.txt:2:", "79 columns"},
        BadSource{"LineTooWideAfterSpan", "@topic 1 T\n<<N>>" + std::string(61, 'y') + "\n",
                  "t.txt:2:", "79 columns"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(HelpSourceTest, TextBeyondSixteenBitsIsRefused) {
  std::string source = "@topic 1 T\n";
  const std::string line(70, 'a');
  // 940 lines of 71 bytes give 66740 bytes, more than the 16-bit text length field can hold.
  for (int i = 0; i < 940; ++i) source += line + "\n";  // 940 x 71 bytes > 65535
  std::vector<TopicRecord> topics;
  std::string error;
  EXPECT_FALSE(parseHelpSource(source, "t.txt", topics, error));
  EXPECT_NE(error.find("65535 bytes"), std::string::npos) << error;
}

TEST(HelpFormatTest, EncoderRefusesWhatDoesNotFitItsFields) {
  std::string file;
  std::string error;
  // The encoder checks its fields itself, apart from the parser: a 65536-byte text does not fit
  // the 16-bit length.
  TopicRecord tooLong{1, std::string(65536, 'a'), {}};
  EXPECT_FALSE(encodeHelpFile({tooLong}, file, error));
  EXPECT_NE(error.find("topic 1"), std::string::npos) << error;

  // The reference runs from 4 to 9, past the end of the 6-byte text.
  TopicRecord outside{2, "short\n", {CrossReference{1, 4, 5}}};
  EXPECT_FALSE(encodeHelpFile({outside}, file, error));
  EXPECT_NE(error.find("outside the text"), std::string::npos) << error;
}

TEST(HelpFormatTest, HeaderAndRecordBytesFollowTheLayout) {
  std::string file;
  std::string error;
  ASSERT_TRUE(
      encodeHelpFile({TopicRecord{0x1234, "ab\n", {CrossReference{0x0102, 1, 1}}}}, file, error));
  const std::string expected = std::string("VTHF") +
                               std::string("\x1b\x00\x00\x00", 4) +          // index offset 27
                               std::string("\x01\x00\x01\x00", 4) +          // 1 topic, 1 entry
                               std::string("\x03\x00", 2) + "ab\n" +         // length, text
                               std::string("\x34\x12\x01\x00", 4) +          // number, 1 reference
                               std::string("\x02\x01\x01\x00\x01\x00", 6) +  // 0x0102 at 1, 1 long
                               std::string("\x0c\x00\x00\x00\x34\x12", 6);   // record at 12
  EXPECT_EQ(file, expected);
}

TEST(MakeHelpTest, BadSourceFailsTheToolAndWritesNothing) {
  vt::testing::ScratchDirectory scratch;
  std::string source = scratch.write("bad.txt", "@topic 1 T\nsee {there|2}\n");
  std::string output = scratch / "veltrm.hlp";
  // Topic 2 is never defined, so the tool must exit with 1, report the file and line, and leave
  // neither the output nor a ".tmp" file behind.
  auto result = vt::testing::runProgram({VT_BINARY_DIR "/tools/make_help", source, output});
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.err.find("bad.txt:2: a reference to topic 2"), std::string::npos) << result.err;
  EXPECT_FALSE(std::filesystem::exists(output));
  EXPECT_FALSE(std::filesystem::exists(output + ".tmp"));
}

TEST(MakeHelpTest, GoodSourceWritesTheFile) {
  vt::testing::ScratchDirectory scratch;
  std::string source = scratch.write("good.txt", "@topic 1 T\ntext\n");
  std::string output = scratch / "veltrm.hlp";
  auto result = vt::testing::runProgram({VT_BINARY_DIR "/tools/make_help", source, output});
  EXPECT_EQ(result.status, 0) << result.err;
  // A good source exits with 0, and the written file opens with the magic.
  EXPECT_EQ(vt::testing::ScratchDirectory::read(output).substr(0, 4), "VTHF");
}

}  // namespace
}  // namespace vt::help
