// Damaged JAM files: every bad signature, length and offset gives an error
// code, never a crash, and nothing is written over a message that does not
// read back as itself.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "msgbase/jam_base.h"
#include "tests/msgbase/jam_test_support.h"

namespace vt {
namespace {

using testing::JamFixture;
using testing::JamFixtureMessage;
using testing::JamScratch;

using Files = std::map<std::string, std::string>;

JamFixture sample() {
  JamFixture f;
  f.messages.push_back(JamFixtureMessage::simple("Ann", "Sysop", "One", "one\r"));
  f.messages.push_back(JamFixtureMessage::simple("Bob", "Ann", "Two", "two\r"));
  return f;
}

// Offset of message 2's header in the sample's .jhr.
constexpr size_t kSecondHeader = 1024 + 76 + 8 * 5 + 7 + 7 + 3 + 5 + 3;

TEST(JamCorrupt, BadBaseFilesFailToOpen) {
  struct Case {
    const char* name;
    std::function<void(Files&)> damage;
    uint32_t error;
  } cases[] = {
      {"base signature", [](Files& f) { f[".jhr"][1] = 'X'; }, kErrorRead},
      {"short base header", [](Files& f) { f[".jhr"].resize(500); }, kErrorRead},
      {"empty .jhr", [](Files& f) { f[".jhr"].clear(); }, kErrorRead},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    JamScratch s;
    Files files = sample().build();
    c.damage(files);
    for (const auto& [extension, bytes] : files) s.dir.write("area" + extension, bytes);
    auto before = s.snapshot();
    auto jam = s.make();
    jam->setRereadPause(0);
    EXPECT_FALSE(jam->open());
    EXPECT_EQ(jam->error(), c.error);
    EXPECT_FALSE(jam->isOpen());
    EXPECT_TRUE(s.snapshot() == before);
  }
}

TEST(JamCorrupt, DamagedMessagesGiveErrorCodesAndAreNotWritten) {
  struct Case {
    const char* name;
    std::function<void(JamFixtureMessage&)> damage;
    bool headerReads;  // mode 1 succeeds (the damage lies in the text)
    bool writable;     // the 76-byte header itself is sound
  } cases[] = {
      {"header signature",
       [](JamFixtureMessage& m) {
         m.signature = "JAX";
         m.signature += '\0';
       },
       false, false},
      {"subfields past .jhr", [](JamFixtureMessage& m) { m.subfieldLength = 100000; }, false,
       false},
      {"huge subfield length", [](JamFixtureMessage& m) { m.subfieldLength = 0xFFFFFFF0; }, false,
       false},
      {"subfield past the header's subfield length",
       [](JamFixtureMessage& m) { m.subfieldLength = 10; }, false, true},
      {"subfield data length past the block",
       [](JamFixtureMessage& m) {
         m.subfields[0].data = std::string(3, 'x');
         m.subfieldLength = 8;
       },
       false, true},
      {"header offset in the base header", [](JamFixtureMessage& m) { m.headerOffset = 24; }, false,
       false},
      {"header offset past .jhr", [](JamFixtureMessage& m) { m.headerOffset = 900000; }, false,
       false},
      {"text offset past .jdt", [](JamFixtureMessage& m) { m.textOffset = 5000; }, true, true},
      {"text length past .jdt", [](JamFixtureMessage& m) { m.textLength = 0xFFFFFFFF; }, true,
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    JamScratch s;
    JamFixture f = sample();
    c.damage(f.messages[1]);
    auto jam = s.openWith(f);
    ASSERT_NE(jam, nullptr);
    jam->setRereadPause(0);
    ASSERT_EQ(jam->messageCount(), 2u);
    ASSERT_TRUE(jam->selectMessage(2));
    EXPECT_FALSE(jam->readMessage(kReadText));
    EXPECT_EQ(jam->error(), kErrorRead);
    EXPECT_EQ(jam->readMessage(kReadHeader), c.headerReads);
    EXPECT_TRUE(jam->header().bodyLines.empty());

    // A header that does not read is never written over; one whose 76 bytes
    // are sound can still be changed (a broken message can be deleted).
    auto before = s.snapshot();
    EXPECT_EQ(jam->rewriteHeader(), c.writable);
    if (!c.writable) {
      EXPECT_FALSE(jam->deleteMessage());
      EXPECT_FALSE(jam->lockMessage());
      EXPECT_FALSE(jam->writeMessage(true));
      EXPECT_TRUE(s.snapshot() == before);
      EXPECT_EQ(jam->messageCount(), 2u);
    } else {
      EXPECT_TRUE(jam->deleteMessage());
      EXPECT_EQ(jam->messageCount(), 1u);
    }
    // The sound message still reads.
    ASSERT_TRUE(jam->selectMessage(1));
    ASSERT_TRUE(jam->readMessage(kReadText));
    EXPECT_EQ(jam->header().subject, "One");
  }
}

TEST(JamCorrupt, HeaderOfAnotherNumberIsNotWrittenOver) {
  // The index record of message 2 points at message 1's header (a base
  // packed by another program while this one had it open looks the same).
  JamScratch s;
  JamFixture f = sample();
  f.messages[1].headerOffset = 1024;
  auto jam = s.openWith(f);
  ASSERT_NE(jam, nullptr);
  ASSERT_TRUE(jam->selectMessage(2));
  ASSERT_TRUE(jam->readMessage(kReadHeader));
  EXPECT_EQ(jam->header().subject, "One");
  EXPECT_EQ(jam->header().number, 2u);  // the number the index gives, as lookups use it
  auto before = s.snapshot();
  for (auto* op :
       {+[](JamBase& b) { return b.rewriteHeader(); },
        +[](JamBase& b) { return b.deleteMessage(); }, +[](JamBase& b) { return b.lockMessage(); },
        +[](JamBase& b) { return b.writeMessage(true); }}) {
    EXPECT_FALSE(op(*jam));
    EXPECT_EQ(jam->error(), kErrorMissing);
  }
  EXPECT_TRUE(s.snapshot() == before);
}

TEST(JamCorrupt, FilesCutShortAfterOpen) {
  struct Case {
    const char* extension;
    size_t keep;
    uint32_t mode;
  } cases[] = {
      {".jdx", 12, kReadText},  // record 2 is cut in half
      {".jdx", 8, kReadToKey},
      {".jhr", kSecondHeader + 40, kReadHeader},
      {".jhr", kSecondHeader + 80, kReadText},  // subfields cut
      {".jdt", 5, kReadText},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.extension) + " " + std::to_string(c.keep));
    JamScratch s;
    auto jam = s.openWith(sample());
    ASSERT_NE(jam, nullptr);
    jam->setRereadPause(0);
    std::filesystem::resize_file(s.base + c.extension, c.keep);
    ASSERT_TRUE(jam->selectMessage(2));
    EXPECT_FALSE(jam->readMessage(c.mode));
    EXPECT_EQ(jam->error(), kErrorRead);
  }
}

TEST(JamCorrupt, IndexLengthsAndNumbersAtTheLimits) {
  struct Case {
    const char* name;
    uint32_t baseNumber;
    std::string jdxTail;
    uint32_t count;
  } cases[] = {
      {"partial record at the end", 1, "\x01\x02\x03\x04\x05", 2},
      {"numbers past 2^32 - 1 are left out", 0xFFFFFFFFu, "", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    JamScratch s;
    JamFixture f = sample();
    f.baseNumber = c.baseNumber;
    Files files = f.build();
    files[".jdx"] += c.jdxTail;
    for (const auto& [extension, bytes] : files) s.dir.write("area" + extension, bytes);
    auto jam = s.make();
    ASSERT_TRUE(jam->open());
    EXPECT_EQ(jam->messageCount(), c.count);
    ASSERT_TRUE(jam->selectMessage(c.count));
    EXPECT_TRUE(jam->readMessage(kReadText));
  }
  // A new message in a base whose numbers are used up is refused.
  JamScratch s;
  JamFixture f = sample();
  f.baseNumber = 0xFFFFFFFFu;
  auto jam = s.openWith(f);
  ASSERT_NE(jam, nullptr);
  auto before = s.snapshot();
  EXPECT_FALSE(jam->writeMessage(false));
  EXPECT_EQ(jam->error(), kErrorFull);
  EXPECT_TRUE(s.snapshot() == before);
}

TEST(JamCorrupt, BaseNumberZeroIsDamage) {
  // Numbers count from the base number and 0 means "no message": with base
  // number 0 every number would name its neighbour's record, the first
  // message could not be read and a post would take a number in use.
  JamScratch s;
  JamFixture f = sample();
  f.baseNumber = 0;
  f.writeTo(s.base);
  auto before = s.snapshot();
  auto jam = s.make();
  jam->setRereadPause(0);
  EXPECT_FALSE(jam->open());
  EXPECT_EQ(jam->error(), kErrorRead);
  EXPECT_TRUE(s.snapshot() == before);

  // Set to 0 by another program while the base is open: the next post
  // reads the base header again and refuses.
  jam = s.openWith(sample());
  ASSERT_NE(jam, nullptr);
  jam->setRereadPause(0);
  std::string jhr = testing::ScratchDirectory::read(s.base + ".jhr");
  jhr.replace(20, 4, std::string(4, '\0'));
  s.dir.write("area.jhr", jhr);
  before = s.snapshot();
  jam->header().clear();
  jam->header().toName = "All";
  testing::setLines(jam->header().bodyLines, {"text\n"});
  EXPECT_FALSE(jam->writeMessage(false));
  EXPECT_EQ(jam->error(), kErrorRead);
  EXPECT_TRUE(s.snapshot() == before);
}

TEST(JamCorrupt, OffsetsPastFourGigabytesMakeTheBaseFull) {
  // Header and text offsets are 32 bits wide: a text file that leaves no room
  // for the next text refuses the post, and nothing is written.
  JamScratch s;
  auto jam = s.openWith(sample());
  ASSERT_NE(jam, nullptr);
  std::filesystem::resize_file(s.base + ".jdt", uint64_t{UINT32_MAX} - 4);  // sparse
  std::string jhr = testing::ScratchDirectory::read(s.base + ".jhr");
  std::string jdx = testing::ScratchDirectory::read(s.base + ".jdx");
  jam->header().clear();
  jam->header().toName = "All";
  testing::setLines(jam->header().bodyLines, {"a text longer than four bytes\n"});
  EXPECT_FALSE(jam->writeMessage(false));
  EXPECT_EQ(jam->error(), kErrorFull);
  EXPECT_EQ(testing::ScratchDirectory::read(s.base + ".jhr"), jhr);
  EXPECT_EQ(testing::ScratchDirectory::read(s.base + ".jdx"), jdx);
  EXPECT_EQ(std::filesystem::file_size(s.base + ".jdt"), uint64_t{UINT32_MAX} - 4);
  std::filesystem::remove(s.base + ".jdt");
}

TEST(JamCorrupt, ShortLastReadFileIsReadUpToItsLastWholeRecord) {
  JamScratch s;
  JamFixture f = sample();
  f.lastReads.push_back({jamNameCrc("other"), 0, 1, 2});
  Files files = f.build();
  files[".jlr"] += std::string("\x01\x02\x03", 3);
  for (const auto& [extension, bytes] : files) s.dir.write("area" + extension, bytes);
  auto jam = s.make();
  ASSERT_TRUE(jam->open());
  EXPECT_EQ(jam->lastRead(), 2u);
  ASSERT_TRUE(jam->setLastRead(1));
  testing::JamDecoded d = s.decode();
  EXPECT_TRUE(d.problems.empty()) << d.problemText();
  ASSERT_EQ(d.lastReads.size(), 2u);
  EXPECT_EQ(d.lastReads[1].userCrc, testing::kSysopCrc);
}

}  // namespace
}  // namespace vt
