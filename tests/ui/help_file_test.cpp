// The help file reader over files made by the producer: topics, references
// and their display lines, and damaged files, which only ever raise the
// error count.
#include "ui/help_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/little_endian.h"
#include "tests/support/scratch_directory.h"
#include "tools/help_source.h"

namespace vt {
namespace {

const char kSource[] =
    "@topic 1 Contents\n"
    "{Second|20} and {Third|30}\n"
    "@topic 20 Second\n"
    "line a\n"
    "  <<ReadReplyMsg>> reply\n"
    "back to {contents|1}\n"
    "@topic 30 Third\n"
    "text\n";

std::string helpFileFrom(const std::string& source) {
  std::vector<help::TopicRecord> topics;
  std::string file;
  std::string error;
  // A failed parse or encode is only reported through EXPECT, so the helper still returns whatever
  // file was built and the calling test goes on to fail on its own checks.
  EXPECT_TRUE(help::parseHelpSource(source, "fixture", topics, error)) << error;
  EXPECT_TRUE(help::encodeHelpFile(topics, file, error)) << error;
  return file;
}

class HelpFileTest : public ::testing::Test {
 protected:
  // The fixture file with changes, written to the scratch directory.
  std::string write(const std::string& contents) { return scratch_.write("veltrm.hlp", contents); }

  vt::testing::ScratchDirectory scratch_;
  // Each test gets a fresh encoding of kSource, and the damage tests copy and change it byte by
  // byte.
  const std::string good_ = helpFileFrom(kSource);
};

TEST_F(HelpFileTest, ReadsTopicsWithLinesAndReferences) {
  THelpFile file(write(good_));
  ASSERT_TRUE(file.readIndex());
  ASSERT_EQ(file.entryCount(), 3);
  EXPECT_EQ(file.index()[0].topic, 1);
  EXPECT_EQ(file.index()[1].topic, 20);
  EXPECT_EQ(file.index()[2].topic, 30);

  auto topic = file.loadTopic(20);
  ASSERT_NE(topic, nullptr);
  EXPECT_EQ(topic->number(), 20);
  // The five lines are the title, an underline of '=' as long as the title, and the three source
  // lines of topic 20, with the braces and command brackets gone.
  ASSERT_EQ(topic->lineCount(), 5);
  EXPECT_EQ(topic->line(0), "Second");
  EXPECT_EQ(topic->line(1), "======");
  EXPECT_EQ(topic->line(2), "line a");
  // The command lies between two markers in a span of 18 columns.
  EXPECT_EQ(topic->line(3), "  \x80ReadReplyMsg    \x80 reply");
  EXPECT_EQ(topic->line(4), "back to contents");
  ASSERT_EQ(topic->references().size(), 1u);
  const THelpTopic::Reference& back = topic->references()[0];
  EXPECT_EQ(back.target, 1);
  EXPECT_EQ(back.line, 4);
  // The reference offset counts into the whole topic text, not into the line, and it points at the
  // shown text once the braces are removed.
  EXPECT_EQ(topic->text().substr(back.offset, back.length), "contents");

  auto contents = file.loadTopic(1);
  ASSERT_NE(contents, nullptr);
  ASSERT_EQ(contents->references().size(), 2u);
  EXPECT_EQ(contents->references()[0].target, 20);
  EXPECT_EQ(contents->references()[1].target, 30);
  EXPECT_EQ(contents->references()[1].line, 2);
  EXPECT_EQ(contents->text().substr(contents->references()[1].offset, 5), "Third");
  EXPECT_EQ(file.errorCount(), 0);
}

TEST_F(HelpFileTest, TopicMissingFromTheIndexMakesTheFileUnusable) {
  THelpFile file(write(good_));
  ASSERT_TRUE(file.readIndex());
  // Asking for a topic the index lacks is itself a failure and counts one error.
  EXPECT_EQ(file.loadTopic(999), nullptr);
  EXPECT_EQ(file.errorCount(), 1);
  // The count is never reset: the file stays unusable.
  EXPECT_EQ(file.loadTopic(1), nullptr);
  EXPECT_FALSE(file.readIndex());
  EXPECT_NE(file.errorCount(), 0);
}

TEST_F(HelpFileTest, MissingFileCountsOneError) {
  // The constructor counts the error for a file it cannot open, and the later calls that refuse do
  // not add to it.
  THelpFile file(scratch_ / "absent.hlp");
  EXPECT_EQ(file.errorCount(), 1);
  EXPECT_FALSE(file.readIndex());
  EXPECT_EQ(file.loadTopic(1), nullptr);
  EXPECT_EQ(file.errorCount(), 1);
}

TEST_F(HelpFileTest, WrongMagicIsAnError) {
  std::string bad = good_;
  // Byte 3 is the last of the four magic bytes that open the file.
  bad[3] = 'X';
  THelpFile file(write(bad));
  EXPECT_FALSE(file.readIndex());
  EXPECT_EQ(file.errorCount(), 1);
}

TEST_F(HelpFileTest, TruncatedAtEveryLengthIsOneErrorNeverACrash) {
  // Every proper prefix, from the empty file up to one byte short, must be refused with exactly
  // one error.
  for (size_t cut = 0; cut < good_.size(); ++cut) {
    THelpFile file(write(good_.substr(0, cut)));
    EXPECT_FALSE(file.readIndex()) << "cut at " << cut;
    EXPECT_EQ(file.errorCount(), 1) << "cut at " << cut;
    EXPECT_EQ(file.loadTopic(1), nullptr);
  }
}

// A field of the fixture file overwritten: where, with what, and whether the
// index still reads (the topic then fails to load).
struct Damage {
  const char* name;
  // A function, not a fixed offset, because fields after topic 1's text move with that text's
  // length, which is read from the file.
  size_t (*position)(const std::string& file);
  size_t width;  // 2 or 4 bytes
  uint32_t value;
  bool indexReads;
};

// Fields of the fixture file: its header, the record of topic 1 at offset
// 12 (length, text, number, reference count, references) and the index.
size_t entryCountField(const std::string&) {
  // The entry count is the 16-bit field at 10, after the 16-bit topic count at 8.
  return 10;
}
size_t indexOffsetField(const std::string&) {
  return 4;
}
size_t textLength(const std::string& file) {
  // Topic 1's record is the first one, at offset 12, and begins with its 16-bit text length.
  return loadLe16(reinterpret_cast<const unsigned char*>(file.data()) + 12);
}
size_t lengthField(const std::string&) {
  return 12;
}
size_t referenceCountField(const std::string& file) {
  // 14 skips the header and the length field, then the text, then the 2-byte topic number. With
  // the 3-byte text "ab\n" this gives 19, the count bytes in the layout test.
  return 14 + textLength(file) + 2;
}
size_t firstReferenceOffset(const std::string& file) {
  // After the number and the count, 2 more bytes skip the reference's target: 14 + 3 + 4 + 2 = 23
  // for "ab\n".
  return 14 + textLength(file) + 4 + 2;
}
size_t firstReferenceLength(const std::string& file) {
  return 14 + textLength(file) + 4 + 4;
}
size_t firstEntryOffset(const std::string& file) {
  // The index starts at the offset stored at 4, and its first entry opens with the 32-bit record
  // offset, so this is that field's position.
  return loadLe32(reinterpret_cast<const unsigned char*>(file.data()) + 4);
}
size_t firstEntryTopic(const std::string& file) {
  // The 16-bit topic number follows the entry's 4-byte record offset.
  return firstEntryOffset(file) + 4;
}

class HelpFileDamage : public HelpFileTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(HelpFileDamage, IsAnErrorWithoutACrash) {
  const Damage& damage = GetParam();
  std::string bad = good_;
  // The position is taken from the undamaged copy, so length-dependent fields read the real text
  // length.
  auto* field = reinterpret_cast<unsigned char*>(bad.data()) + damage.position(good_);
  if (damage.width == 4) {
    storeLe32(field, damage.value);
  } else {
    storeLe16(field, static_cast<uint16_t>(damage.value));
  }
  THelpFile file(write(bad));
  // Damage to the header's index fields fails readIndex. The other cases pass it and fail only
  // when topic 1 is loaded; for NoEntries and TopicNotInTheIndex that is because topic 1 is no
  // longer in the index.
  EXPECT_EQ(file.readIndex(), damage.indexReads);
  if (damage.indexReads) {
    EXPECT_EQ(file.loadTopic(1), nullptr);
    // The other topics are intact, but the file has failed once.
    EXPECT_EQ(file.loadTopic(20), nullptr);
  }
  // Whatever the damage, exactly one error: the calls made after the first failure add none.
  EXPECT_EQ(file.errorCount(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Fields, HelpFileDamage,
    ::testing::Values(Damage{"HugeEntryCount", entryCountField, 2, 0xFFFF, false},
                      Damage{"IndexOffsetBeyondTheFile", indexOffsetField, 4, 0xFFFFFFF0, false},
                      Damage{"NoEntries", entryCountField, 2, 0, true},
                      Damage{"HugeTextLength", lengthField, 2, 0xFFFF, true},
                      Damage{"HugeReferenceCount", referenceCountField, 2, 0xFFFF, true},
                      Damage{"ReferenceBeyondTheText", firstReferenceOffset, 2, 0xFFF0, true},
                      Damage{"ReferenceLongerThanTheText", firstReferenceLength, 2, 0x8000, true},
                      Damage{"RecordBeyondTheFile", firstEntryOffset, 4, 0xFFFFFFF0, true},
                      Damage{"RecordAtTheHeader", firstEntryOffset, 4, 0, true},
                      Damage{"TopicNotInTheIndex", firstEntryTopic, 2, 2, true}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(HelpTopicTest, TextAfterTheLastLineFeedIsNotShown) {
  THelpTopic topic(5, "one\ntwo", {});
  ASSERT_EQ(topic.lineCount(), 1);
  EXPECT_EQ(topic.line(0), "one");
  EXPECT_EQ(topic.line(1), "");
}

TEST(HelpTopicTest, ReferencesLieOnTheLineThatHoldsThemOrAreLeftOut) {
  //                  0123 4567 89
  THelpTopic topic(5, "abc\ndef\ngh",
                   {help::CrossReference{1, 5, 2},    // "ef" on line 1
                    help::CrossReference{2, 2, 3},    // "c\nd" crosses a line feed
                    help::CrossReference{3, 8, 2},    // "gh" after the last line feed
                    help::CrossReference{4, 0, 3}});  // "abc" on line 0
  // References that cross a line feed or lie after the last one are dropped; the rest keep their
  // order and get the line that holds them.
  ASSERT_EQ(topic.references().size(), 2u);
  EXPECT_EQ(topic.references()[0].target, 1);
  EXPECT_EQ(topic.references()[0].line, 1);
  EXPECT_EQ(topic.references()[1].target, 4);
  EXPECT_EQ(topic.references()[1].line, 0);
}

TEST(ShippedHelpFileTest, LoadsWithContentsReferringToEveryTopic) {
  // The file the build ships, not a fixture: topic 1 must exist, and so must topic 10.
  THelpFile file(VT_BINARY_DIR "/bin/veltrm.hlp");
  ASSERT_TRUE(file.readIndex()) << "errors: " << file.errorCount();
  auto contents = file.loadTopic(1);
  ASSERT_NE(contents, nullptr);
  ASSERT_NE(file.loadTopic(10), nullptr);
  std::vector<int> referred;
  for (const auto& reference : contents->references()) referred.push_back(reference.target);
  for (const help::IndexEntry& entry : file.index()) {
    if (entry.topic == 1) continue;
    // Every topic in the index but topic 1 itself must be referred to from topic 1 and must load
    // without an error.
    EXPECT_NE(std::find(referred.begin(), referred.end(), entry.topic), referred.end())
        << "topic 1 does not refer to topic " << entry.topic;
    EXPECT_NE(file.loadTopic(entry.topic), nullptr) << "topic " << entry.topic;
  }
  EXPECT_EQ(file.errorCount(), 0);
}

}  // namespace
}  // namespace vt
