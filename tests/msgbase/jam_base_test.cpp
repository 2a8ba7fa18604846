// Opening and reading JAM bases laid out by the fixture generator: the base
// number, deleted records, read modes, texts, reply chains, last-read records.
#include "msgbase/jam_base.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "tests/msgbase/jam_test_support.h"

namespace vt {
namespace {

using namespace std::string_literals;
using testing::JamFixture;
using testing::JamFixtureMessage;
using testing::JamScratch;
using testing::lineTexts;

// An empty path makes open() fail with kErrorMemory rather than any of the file errors.
TEST(JamOpen, WithoutPathIsError3) {
  JamBase jam("", 0);
  EXPECT_FALSE(jam.open());
  EXPECT_EQ(jam.error(), kErrorMemory);
}

TEST(JamOpen, CreatesTheFourFilesWhenNoneExists) {
  JamScratch s;
  auto jam = s.make();
  ASSERT_TRUE(jam->open());
  EXPECT_EQ(jam->messageCount(), 0u);
  jam->close();
  testing::JamDecoded d = s.decode();
  EXPECT_TRUE(d.problems.empty()) << d.problemText();
  // A newly created base starts numbering at 1, with an all-ones password CRC, a zero modification
  // counter and no active messages.
  EXPECT_EQ(d.baseNumber, 1u);
  EXPECT_EQ(d.passwordCrc, 0xFFFFFFFFu);
  EXPECT_EQ(d.modCounter, 0u);
  EXPECT_EQ(d.activeMessages, 0u);
  // The reserved area of the base header is written as 1000 zero bytes.
  EXPECT_EQ(d.reserved, std::string(1000, '\0'));
  int64_t now = platform::secondsSince1970();
  // The creation stamp is compared with the clock within 60 seconds, so a slow run or a second
  // boundary does not fail the check.
  EXPECT_LE(std::abs(now - static_cast<int64_t>(d.created)), 60);
  auto files = s.snapshot();
  // Only the 1024-byte base header is written; the index, text and last-read files are created
  // empty.
  EXPECT_EQ(files[".jhr"].size(), 1024u);
  EXPECT_EQ(files[".jdt"].size() + files[".jdx"].size() + files[".jlr"].size(), 0u);
}

TEST(JamOpen, IncompleteBaseIsError5AndNothingIsCreated) {
  // Each entry is a partial set of files; open must report kErrorMissing and must not create the
  // absent ones.
  const std::vector<std::vector<std::string>> present = {
      {".jhr"}, {".jhr", ".jdx"}, {".jdt"}, {".jdx", ".jdt", ".jlr"}};
  for (const auto& files : present) {
    JamScratch s;
    auto built = JamFixture{}.build();
    for (const std::string& extension : files) s.dir.write("area" + extension, built[extension]);
    auto jam = s.make();
    EXPECT_FALSE(jam->open());
    EXPECT_EQ(jam->error(), kErrorMissing);
    for (const char* extension : testing::kJamExtensions) {
      // An extension should exist afterwards exactly when it was written before the open.
      bool wanted = std::find(files.begin(), files.end(), extension) != files.end();
      EXPECT_EQ(std::filesystem::exists(s.base + extension), wanted) << extension;
    }
  }
}

TEST(JamOpen, FailedCreationLeavesNothingBehind) {
  // A directory in the place of the header file: the index file is made
  // first, then creating the header file fails.
  JamScratch s;
  std::filesystem::create_directory(s.base + ".jhr");
  auto jam = s.make();
  EXPECT_FALSE(jam->open());
  EXPECT_EQ(jam->error(), kErrorWrite);
  // The index file made before the header failed is removed again, and the other two files are
  // never created.
  for (const char* extension : {".jdx", ".jdt", ".jlr"}) {
    EXPECT_FALSE(std::filesystem::exists(s.base + extension)) << extension;
  }
}

TEST(JamOpen, MissingLastReadFileIsCreatedEmpty) {
  JamScratch s;
  JamFixture f;
  f.messages.push_back(JamFixtureMessage::simple("A", "B", "S", "T\r"));
  f.writeTo(s.base);
  // Removing only the last-read file leaves a readable base, so open succeeds and recreates that
  // file with zero bytes.
  std::filesystem::remove(s.base + ".jlr");
  auto jam = s.make();
  ASSERT_TRUE(jam->open());
  EXPECT_EQ(jam->messageCount(), 1u);
  EXPECT_TRUE(std::filesystem::exists(s.base + ".jlr"));
  EXPECT_EQ(std::filesystem::file_size(s.base + ".jlr"), 0u);
}

// A message with every kind of subfield, read field for field.
TEST(JamRead, FixtureMessageReadsBackFieldForField) {
  JamScratch s;
  JamFixture f;
  // With base number 10, the records number 10, 11 and 12; record 11 is deleted, so only two
  // messages count.
  f.baseNumber = 10;
  JamFixtureMessage full;
  full.subfields = {
      {0, "2:240/5.1@fidonet"},
      {1, "2:240/6"},
      {2, "Joe Sender"},
      {3, "Sysop"},
      {6, "Greetings"},
      {4, "2:240/5.1 1a2b3c4d"},
      {5, "2:240/6 00000001"},
      {7, "Tool 1.0"},
      {2000, "TZUTC: 0100"},
      {2001, "240/1 5 6"},
      {2003, "DIR"},
      {9, "file.zip"},
      {2001, "240/7"},
      {2002, "240/5 1"},
      {8, "2:240/5 @20240101 hpt"},
      {4711, "odd"},
  };
  // The text mixes CR LF, a lone CR and a missing final terminator; each becomes one line ending
  // in LF.
  full.text = "Line one\r\nLine two\rLast";
  // 1234567890 seconds is 2009-02-13 23:31:30, a Friday and day 43 of the year, which the expected
  // BrokenDownTime holds with the year as 9.
  full.dateWritten = 1234567890;
  full.dateReceived = 946684800;
  // The processed date is set here, but the expected arrival is the received date 946684800,
  // 2000-01-01 00:00, so the received date wins when present.
  full.dateProcessed = 5;
  full.timesRead = 3;
  full.replyTo = 7;
  full.firstReply = 12;
  full.nextReply = 13;
  // Four raw attribute bits are set; the flags they read back as are checked below.
  full.attribute = 0x1 | 0x4 | 0x100 | 0x01000000;
  f.messages.push_back(full);
  JamFixtureMessage gone = JamFixtureMessage::simple("X", "Y", "Z", "gone\r");
  gone.deleted = true;
  f.messages.push_back(gone);
  JamFixtureMessage processed = JamFixtureMessage::simple("Ann", "Bob", "Two", "");
  processed.dateProcessed = 946684799;
  f.messages.push_back(processed);
  auto jam = s.openWith(f);
  ASSERT_NE(jam, nullptr);
  ASSERT_EQ(jam->messageCount(), 2u);

  ASSERT_TRUE(jam->selectMessage(1));
  ASSERT_TRUE(jam->readMessage(kReadText));
  const MessageHeader& h = jam->header();
  EXPECT_EQ(h.fromName, "Joe Sender");
  EXPECT_EQ(h.toName, "Sysop");
  EXPECT_EQ(h.subject, "Greetings");
  EXPECT_EQ(formatAddress5D(h.origAddress), "2:240/5.1@fidonet");
  EXPECT_EQ(formatAddress5D(h.destAddress), "2:240/6");
  EXPECT_EQ(h.dateWritten, (BrokenDownTime{30, 31, 23, 13, 1, 9, 5, 43, 0}));
  EXPECT_TRUE(h.hasArrivalDate);
  EXPECT_EQ(h.dateArrived, (BrokenDownTime{0, 0, 0, 1, 0, 0, 6, 0, 0}));
  EXPECT_EQ(h.attributes, attr::kLocal | attr::kPrivate | attr::kCrash | attr::kUnsent);
  EXPECT_EQ(h.timesRead, 3);
  EXPECT_EQ(h.replyTo, 7u);
  // A header read lists the first reply in slot 0 and the message's own next-reply link in slot 1;
  // nextReplySlot then names the first free slot, 2.
  EXPECT_EQ(h.replies[0], 12u);
  EXPECT_EQ(h.replies[1], 13u);
  EXPECT_EQ(h.replies[2], 0u);
  EXPECT_EQ(h.nextReplySlot, 2u);
  // The number is the base number plus the record's position (10 + 0), while index counts only
  // active messages from 1.
  EXPECT_EQ(h.number, 10u);
  EXPECT_EQ(h.index, 1u);
  // Both CRCs are taken over the raw MSGID and REPLY subfield data, as the fixture's bitwise
  // reference computes them.
  EXPECT_EQ(h.msgIdCrc, testing::jamCrcBitwise("2:240/5.1 1a2b3c4d", false));
  EXPECT_EQ(h.replyIdCrc, testing::jamCrcBitwise("2:240/6 00000001", false));
  // Kludge-style subfields come first in subfield order, then the text lines, then the SEEN-BY,
  // PATH and Via lines; the subfield with data "odd" comes out as a kludge line of its data alone.
  std::vector<std::string> expected = {
      "\x01MSGID: 2:240/5.1 1a2b3c4d\n",
      "\x01REPLY: 2:240/6 00000001\n",
      "\x01PID: Tool 1.0\n",
      "\x01TZUTC: 0100\n",
      "\x01"
      "FLAGS DIR\n",
      "\x01JAM-subfield [attach]: \"file.zip\"\n",
      "\x01odd\n",
      "Line one\n",
      "Line two\n",
      "Last\n",
      "SEEN-BY: 240/1 5 6\n",
      "SEEN-BY: 240/7\n",
      "\x01PATH: 240/5 1\n",
      "\x01Via 2:240/5 @20240101 hpt\n",
  };
  EXPECT_EQ(lineTexts(h.bodyLines), expected);
  testing::JamDecoded d = s.decode();
  // textSize counts the text bytes plus the length of the subfield block taken from the decoded
  // header.
  EXPECT_EQ(h.textSize, full.text.size() + d.messages[0].subfieldLength);

  // The second active message is number 12: its arrival is the processed date.
  ASSERT_TRUE(jam->selectMessage(2));
  ASSERT_TRUE(jam->readMessage(kReadText));
  EXPECT_EQ(jam->header().number, 12u);
  EXPECT_TRUE(jam->header().hasArrivalDate);
  EXPECT_EQ(jam->header().dateArrived, (BrokenDownTime{59, 59, 23, 31, 11, 99, 5, 364, 0}));
  // An empty text still yields one empty line.
  EXPECT_EQ(lineTexts(jam->header().bodyLines), std::vector<std::string>{"\n"});
}

TEST(JamRead, LongNamesAndSubjectsAreCutToTheirFields) {
  JamScratch s;
  JamFixture f;
  f.messages.push_back(
      JamFixtureMessage::simple(std::string(80, 'f'), "To\0junk"s, std::string(300, 's'), ""));
  auto jam = s.openWith(f);
  ASSERT_NE(jam, nullptr);
  ASSERT_TRUE(jam->selectMessage(1));
  ASSERT_TRUE(jam->readMessage(kReadHeader));
  // The sender is cut to 35 characters and the subject to 71, whatever their stored length.
  EXPECT_EQ(jam->header().fromName, std::string(35, 'f'));
  EXPECT_EQ(jam->header().toName, "To");
  EXPECT_EQ(jam->header().subject, std::string(71, 's'));
}

TEST(JamNumbers, DeletedRecordsAndTheBaseNumber) {
  struct Case {
    uint32_t base;
    std::vector<bool> deleted;                           // per index record
    std::vector<uint32_t> numbers;                       // index 1..count
    std::vector<std::pair<uint32_t, uint32_t>> toIndex;  // number -> index
  } cases[] = {
      {1,
       {false, false, true, false, true, false},
       {1, 2, 4, 6},
       {{0, 0}, {1, 1}, {2, 2}, {3, 0}, {4, 3}, {5, 0}, {6, 4}, {7, 0}}},
      {100,
       {true, false, false, true, false},
       {101, 102, 104},
       {{0, 0}, {1, 0}, {99, 0}, {100, 0}, {101, 1}, {103, 0}, {104, 3}, {105, 0}}},
      {5, {true, true}, {}, {{5, 0}, {6, 0}}},
      {1, {false, true, true}, {1}, {{1, 1}, {2, 0}, {3, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.base);
    JamScratch s;
    JamFixture f;
    f.baseNumber = c.base;
    for (bool deleted : c.deleted) {
      JamFixtureMessage m = JamFixtureMessage::simple("A", "B", "S", "");
      m.deleted = deleted;
      f.messages.push_back(m);
    }
    auto jam = s.openWith(f);
    ASSERT_NE(jam, nullptr);
    ASSERT_EQ(jam->messageCount(), c.numbers.size());
    for (uint32_t i = 0; i < c.numbers.size(); ++i) {
      EXPECT_EQ(jam->indexToNumber(i + 1), c.numbers[i]);
    }
    // Index 0 and the index one past the count both give number 0.
    EXPECT_EQ(jam->indexToNumber(0), 0u);
    EXPECT_EQ(jam->indexToNumber(static_cast<uint32_t>(c.numbers.size()) + 1), 0u);
    for (auto [number, index] : c.toIndex) EXPECT_EQ(jam->numberToIndex(number), index) << number;
  }
}

TEST(JamNumbers, IndicesAndNumbersAgreeOverALargeIndex) {
  JamScratch s;
  JamFixture f;
  f.baseNumber = 3;
  for (int k = 0; k < 600; ++k) {
    JamFixtureMessage m = JamFixtureMessage::simple("A", "B", "S", "");
    // Every record with k % 3 == 1 is deleted, plus the run k = 201..259, so the map has to skip
    // both scattered and long gaps.
    m.deleted = k % 3 == 1 || (k > 200 && k < 260);
    f.messages.push_back(m);
  }
  auto jam = s.openWith(f);
  ASSERT_NE(jam, nullptr);
  uint32_t expectedNumber = 0;
  uint32_t index = 0;
  for (int k = 0; k < 600; ++k) {
    if (f.messages[static_cast<size_t>(k)].deleted) continue;
    // A number is always base plus record position, however many deleted records come before it.
    expectedNumber = 3 + static_cast<uint32_t>(k);
    ++index;
    ASSERT_EQ(jam->indexToNumber(index), expectedNumber);
    ASSERT_EQ(jam->numberToIndex(expectedNumber), index);
  }
  EXPECT_EQ(jam->messageCount(), index);
  // The highest number is that of the last active record, k = 599, which gives 602.
  EXPECT_EQ(jam->highestNumber(), expectedNumber);
}

TEST(JamSelect, OutOfRangeIsError6AndKeepsTheSelection) {
  JamScratch s;
  JamFixture f;
  f.messages.assign(3, JamFixtureMessage::simple("A", "B", "S", ""));
  auto jam = s.openWith(f);
  ASSERT_NE(jam, nullptr);
  ASSERT_TRUE(jam->selectMessage(2));
  // With three messages, indices 0 and 4 both fail with kErrorRange and leave message 2 selected.
  for (uint32_t index : {0u, 4u}) {
    EXPECT_FALSE(jam->selectMessage(index));
    EXPECT_EQ(jam->error(), kErrorRange);
    EXPECT_EQ(jam->current(), 2u);
    EXPECT_EQ(jam->currentNumber(), 2u);
  }
}

TEST(JamRead, DeletedIndexRecordIsError5) {
  JamScratch s;
  JamFixture f;
  f.messages.assign(2, JamFixtureMessage::simple("A", "B", "S", "x\r"));
  auto jam = s.openWith(f);
  ASSERT_NE(jam, nullptr);
  ASSERT_TRUE(jam->selectMessage(2));
  // Another program deletes message 2 after the index was scanned.
  JamFixture later = f;
  // Rewriting only the index file marks record 2 deleted after open, so every read mode must check
  // the record again rather than trust the open-time scan.
  later.messages[1].deleted = true;
  s.dir.write("area.jdx", later.build()[".jdx"]);
  for (uint32_t mode : {kReadText, kReadHeader, kReadToKey, kReadLinks}) {
    SCOPED_TRACE(mode);
    EXPECT_FALSE(jam->readMessage(mode));
    EXPECT_EQ(jam->error(), kErrorMissing);
  }
}

TEST(JamRead, ModesReadWhatTheyAskFor) {
  JamScratch s;
  JamFixture f;
  JamFixtureMessage parent = JamFixtureMessage::simple("Joe", "Sysop", "Topic", "Body\r");
  parent.subfields.push_back({7, "Tool"});
  parent.subfields.push_back({2001, "240/1"});
  // The parent names message 2 as first reply and 9 as the message it answers; message 2 links on
  // to 3.
  parent.firstReply = 2;
  parent.replyTo = 9;
  f.messages.push_back(parent);
  JamFixtureMessage a = JamFixtureMessage::simple("B", "Joe", "Re: Topic", "");
  a.nextReply = 3;
  f.messages.push_back(a);
  f.messages.push_back(JamFixtureMessage::simple("C", "Joe", "Re: Topic", ""));
  auto jam = s.openWith(f);
  ASSERT_NE(jam, nullptr);

  struct Case {
    uint32_t mode;
    bool names;
    std::vector<std::string> lines;
    std::vector<uint32_t> replies;
  } cases[] = {
      {kReadHeader, true, {}, {2}},
      {kReadText, true, {"\x01PID: Tool\n", "Body\n", "SEEN-BY: 240/1\n"}, {2}},
      {kReadLinks, false, {}, {2, 3}},
      {kReadHeader | kReadLinks, true, {}, {2, 3}},
      {kReadText | kReadLinks, true, {"\x01PID: Tool\n", "Body\n", "SEEN-BY: 240/1\n"}, {2, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    ASSERT_TRUE(jam->selectMessage(1));
    // The stale name shows whether a read clears the header before filling it.
    jam->header().fromName = "stale";
    ASSERT_TRUE(jam->readMessage(c.mode));
    const MessageHeader& h = jam->header();
    // kReadLinks alone leaves the names empty and the number 0, yet still follows the chain to {2,
    // 3}; replyTo reads as 9 in every mode.
    EXPECT_EQ(h.fromName, c.names ? "Joe" : "");
    EXPECT_EQ(h.subject, c.names ? "Topic" : "");
    EXPECT_EQ(h.number, c.names ? 1u : 0u);
    EXPECT_EQ(h.replyTo, 9u);
    EXPECT_EQ(lineTexts(h.bodyLines), c.lines);
    std::vector<uint32_t> replies;
    for (uint32_t r : h.replies) {
      if (r != 0) replies.push_back(r);
    }
    EXPECT_EQ(replies, c.replies);
    // No mode but kReadToKey fills toKey.
    EXPECT_EQ(h.toKey, 0u);
  }

  // Mode 4 only sets the personal key: the addressee CRC of the index.
  jam->header().fromName = "kept";
  ASSERT_TRUE(jam->readMessage(kReadToKey));
  // The key is the index's addressee CRC, which equals jamNameCrc of the lower-cased "sysop"; the
  // header otherwise stays as it was, so "kept" survives.
  EXPECT_EQ(jam->header().toKey, jamNameCrc("sysop"));
  EXPECT_EQ(jam->header().fromName, "kept");
}

TEST(JamRead, EmptyAndShortTexts) {
  struct Case {
    std::vector<testing::JamFixtureSubfield> extra;
    std::string text;
    std::vector<std::string> lines;
  } cases[] = {
      {{}, "", {"\n"}},
      {{}, "\r", {"\n"}},
      {{}, "\n\0"s, {"\n"}},
      {{}, "A\r\nB\r", {"A\n", "B\n"}},
      {{}, "no end", {"no end\n"}},
      {{{7, "P"}}, "", {"\x01PID: P\n"}},
      // The empty text is still one empty line ahead of the trailer lines.
      {{{2001, "1/1"}}, "", {"\n", "SEEN-BY: 1/1\n"}},
  };
  // A lone CR or an LF followed by a NUL each gives a single empty line, and a missing terminator
  // gets an LF; a PID line alone does not add an empty text line.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    JamScratch s;
    JamFixture f;
    JamFixtureMessage m = JamFixtureMessage::simple("A", "B", "S", c.text);
    for (const auto& sub : c.extra) m.subfields.push_back(sub);
    f.messages.push_back(m);
    auto jam = s.openWith(f);
    ASSERT_NE(jam, nullptr);
    ASSERT_TRUE(jam->selectMessage(1));
    ASSERT_TRUE(jam->readMessage(kReadText));
    EXPECT_EQ(lineTexts(jam->header().bodyLines), c.lines);
  }
}

TEST(JamRead, TextsOverSixtyFourKilobytes) {
  JamScratch s;
  JamFixture f;
  std::string many;
  // 1000 lines of 100 bytes give 100000 bytes, more than 65536, split into lines; the second text
  // is one 100000-byte line with no terminator.
  for (int i = 0; i < 1000; ++i) many += std::string(99, static_cast<char>('a' + i % 26)) + "\r";
  std::string one(100000, 'z');
  f.messages.push_back(JamFixtureMessage::simple("A", "B", "many", many));
  f.messages.push_back(JamFixtureMessage::simple("A", "B", "one", one));
  auto jam = s.openWith(f);
  ASSERT_NE(jam, nullptr);

  ASSERT_TRUE(jam->selectMessage(1));
  ASSERT_TRUE(jam->readMessage(kReadText));
  std::vector<std::string> lines = lineTexts(jam->header().bodyLines);
  ASSERT_EQ(lines.size(), 1000u);
  // 999 % 26 is 11, so the last line is 99 'l' characters.
  EXPECT_EQ(lines[999], std::string(99, static_cast<char>('a' + 999 % 26)) + "\n");
  testing::JamDecoded d = s.decode();
  EXPECT_EQ(jam->header().textSize, many.size() + d.messages[0].subfieldLength);

  ASSERT_TRUE(jam->selectMessage(2));
  ASSERT_TRUE(jam->readMessage(kReadText));
  ASSERT_EQ(jam->header().bodyLines.size(), 1u);
  EXPECT_EQ(jam->header().bodyLines.first()->text, one + "\n");
}

// Collects the nonzero reply slots in order, so that empty slots do not matter when lists are
// compared.
std::vector<uint32_t> filled(const MessageHeader& h) {
  std::vector<uint32_t> out;
  for (uint32_t r : h.replies) {
    if (r != 0) out.push_back(r);
  }
  return out;
}

TEST(JamLinks, MessageWithSixtyFourReplies) {
  // Message 1 has 65 answers (2..66) chained by next-reply links, and its own
  // next-reply link to 67.
  JamScratch s;
  JamFixture f;
  JamFixtureMessage parent = JamFixtureMessage::simple("P", "All", "Topic", "");
  parent.firstReply = 2;
  parent.nextReply = 67;
  f.messages.push_back(parent);
  for (uint32_t n = 2; n <= 66; ++n) {
    JamFixtureMessage answer = JamFixtureMessage::simple("R", "P", "Re: Topic", "");
    answer.replyTo = 1;
    answer.nextReply = n < 66 ? n + 1 : 0;
    f.messages.push_back(answer);
  }
  f.messages.push_back(JamFixtureMessage::simple("S", "All", "Other", ""));
  auto jam = s.openWith(f);
  ASSERT_NE(jam, nullptr);
  ASSERT_TRUE(jam->selectMessage(1));

  ASSERT_TRUE(jam->readMessage(kReadHeader | kReadLinks));
  const MessageHeader& h = jam->header();
  // Following links, slots 0..62 hold 2..64 and slot 63 keeps the parent's own next-reply 67;
  // answers 65 and 66 do not appear, and nextReplySlot is 64.
  for (uint32_t k = 0; k < 63; ++k) EXPECT_EQ(h.replies[k], k + 2) << k;
  EXPECT_EQ(h.replies[63], 67u);
  EXPECT_EQ(h.nextReplySlot, 64u);

  // Without links, only the first reply and the own next-reply link are listed, and nextReplySlot
  // is 2.
  ASSERT_TRUE(jam->readMessage(kReadHeader));
  EXPECT_EQ(filled(jam->header()), (std::vector<uint32_t>{2, 67}));
  EXPECT_EQ(jam->header().nextReplySlot, 2u);
}

TEST(JamLinks, ChainsThatLoopOrBreakStop) {
  struct Case {
    uint32_t firstReply;
    std::vector<uint32_t> nextOf;  // next-reply link of messages 2, 3, 4
    std::vector<uint32_t> replies;
  } cases[] = {
      {2, {3, 2, 0}, {2, 3}},       // 2 -> 3 -> 2 loops
      {2, {2, 0, 0}, {2}},          // links to itself
      {2, {3, 99, 0}, {2, 3, 99}},  // 99 does not exist: the chain ends there
      {3, {0, 0, 0}, {3}},
  };
  for (const Case& c : cases) {
    JamScratch s;
    JamFixture f;
    JamFixtureMessage parent = JamFixtureMessage::simple("P", "All", "T", "");
    parent.firstReply = c.firstReply;
    f.messages.push_back(parent);
    for (uint32_t next : c.nextOf) {
      JamFixtureMessage m = JamFixtureMessage::simple("R", "P", "T", "");
      m.nextReply = next;
      f.messages.push_back(m);
    }
    auto jam = s.openWith(f);
    ASSERT_NE(jam, nullptr);
    ASSERT_TRUE(jam->selectMessage(1));
    ASSERT_TRUE(jam->readMessage(kReadLinks));
    // A chain stops when it comes back to a message already listed or links to itself; a missing
    // target such as 99 is listed, and the chain ends there.
    EXPECT_EQ(filled(jam->header()), c.replies);
    EXPECT_EQ(jam->header().nextReplySlot, 0u);
  }
}

TEST(JamLinks, NextReplyWithoutFirstReplyTakesTheFirstSlot) {
  JamScratch s;
  JamFixture f;
  JamFixtureMessage m = JamFixtureMessage::simple("P", "All", "T", "");
  m.nextReply = 5;
  f.messages.push_back(m);
  auto jam = s.openWith(f);
  ASSERT_NE(jam, nullptr);
  ASSERT_TRUE(jam->selectMessage(1));
  ASSERT_TRUE(jam->readMessage(kReadHeader));
  // With no first reply, the next-reply link takes slot 0, and nextReplySlot is 1.
  EXPECT_EQ(jam->header().replies[0], 5u);
  EXPECT_EQ(jam->header().nextReplySlot, 1u);
  // Written back as read: still no first reply, the same next-reply link.
  ASSERT_TRUE(jam->rewriteHeader());
  testing::JamDecoded d = s.decode();
  EXPECT_TRUE(d.problems.empty()) << d.problemText();
  EXPECT_EQ(d.messages[0].firstReply, 0u);
  EXPECT_EQ(d.messages[0].nextReply, 5u);
}

TEST(JamLastRead, RecordsKeyedByTheUserCrc) {
  // Numbers 1..6 with 3 and 5 deleted: indices 1..4 are 1, 2, 4, 6.
  struct Case {
    bool hasRecord;
    uint32_t lastReadNumber;
    uint32_t index;
  } cases[] = {
      {false, 0, 4},  // no record: everything read
      {true, 0, 0},  {true, 1, 1},  {true, 4, 3},
      {true, 6, 4},  {true, 3, 2},   // deleted since: the message before it
      {true, 5, 3},  {true, 40, 4},  // above the highest: everything
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lastReadNumber);
    JamScratch s;
    JamFixture f;
    for (int k = 1; k <= 6; ++k) {
      JamFixtureMessage m = JamFixtureMessage::simple("A", "B", "S", "");
      m.deleted = k == 3 || k == 5;
      f.messages.push_back(m);
    }
    // Another user's record comes first, so the lookup has to match by CRC, not by position.
    f.lastReads.push_back({jamNameCrc("someone else"), 0, 6, 6});
    if (c.hasRecord) f.lastReads.push_back({testing::kSysopCrc, 1, c.lastReadNumber, 6});
    auto jam = s.openWith(f);
    ASSERT_NE(jam, nullptr);
    EXPECT_EQ(jam->lastRead(), c.index);
  }
}

TEST(JamLastRead, SetLastReadAppendsOrUpdatesTheUsersRecord) {
  JamScratch s;
  JamFixture f;
  f.messages.assign(4, JamFixtureMessage::simple("A", "B", "S", ""));
  f.messages[1].deleted = true;
  f.lastReads.push_back({jamNameCrc("other"), 0, 2, 4});
  auto jam = s.openWith(f);
  ASSERT_NE(jam, nullptr);
  // Number 2 is deleted, so the numbers are 1, 3, 4; with no record for this user, lastRead is the
  // count, 3.
  EXPECT_EQ(jam->lastRead(), 3u);
  ASSERT_TRUE(jam->setLastRead(2));  // index 2 is number 3
  testing::JamDecoded d = s.decode();
  ASSERT_TRUE(d.problems.empty()) << d.problemText();
  ASSERT_EQ(d.lastReads.size(), 2u);
  EXPECT_EQ(d.lastReads[0].userCrc, jamNameCrc("other"));
  EXPECT_EQ(d.lastReads[1].userCrc, testing::kSysopCrc);
  EXPECT_EQ(d.lastReads[1].userId, 1u);
  // The new record stores the number 3 for index 2, user id 1, and the highest number, 4, as
  // highestRead.
  EXPECT_EQ(d.lastReads[1].lastRead, 3u);
  EXPECT_EQ(d.lastReads[1].highestRead, 4u);

  // Read again through a new object, then moved: the same record changes.
  auto again = s.make();
  ASSERT_TRUE(again->open());
  // A fresh object finds the record appended above and maps number 3 back to index 2.
  EXPECT_EQ(again->lastRead(), 2u);
  ASSERT_TRUE(again->setLastRead(3));
  d = s.decode();
  ASSERT_EQ(d.lastReads.size(), 2u);
  EXPECT_EQ(d.lastReads[1].lastRead, 4u);
  // setLastRead(3) rewrites the same record with number 4 and leaves the other user's record as it
  // was.
  EXPECT_EQ(d.lastReads[0].lastRead, 2u);
}

TEST(JamLastRead, RecordAddedByAnotherProgramIsNotOverwritten) {
  JamScratch s;
  JamFixture f;
  f.messages.assign(2, JamFixtureMessage::simple("A", "B", "S", ""));
  auto jam = s.openWith(f);
  ASSERT_NE(jam, nullptr);
  EXPECT_EQ(jam->lastRead(), 2u);  // no record: position 0 remembered
  // Another program adds its user's record meanwhile.
  f.lastReads.push_back({jamNameCrc("other"), 0, 1, 2});
  // The last-read file gains another user's record after open, so the position remembered at open
  // would now overwrite it.
  s.dir.write("area.jlr", f.build()[".jlr"]);
  ASSERT_TRUE(jam->setLastRead(1));
  testing::JamDecoded d = s.decode();
  ASSERT_EQ(d.lastReads.size(), 2u);
  EXPECT_EQ(d.lastReads[0].userCrc, jamNameCrc("other"));
  // The user's record is appended after the new record instead of replacing it.
  EXPECT_EQ(d.lastReads[1].userCrc, testing::kSysopCrc);
  EXPECT_EQ(d.lastReads[1].userId, 1u);
}

TEST(JamScan, ScanAreaCountsAndCloses) {
  JamScratch s;
  JamFixture f;
  f.messages.assign(3, JamFixtureMessage::simple("A", "B", "S", ""));
  f.lastReads.push_back({testing::kSysopCrc, 0, 2, 3});
  f.writeTo(s.base);
  auto jam = s.make();
  uint32_t count = 99;
  uint32_t last = 99;
  // The outputs start at 99 so that it shows they are really written: 3 messages, and last-read
  // number 2, which is index 2.
  ASSERT_TRUE(jam->scanArea(count, last));
  EXPECT_EQ(count, 3u);
  EXPECT_EQ(last, 2u);
  // scanArea closes the base again after counting.
  EXPECT_FALSE(jam->isOpen());

  // A base that cannot be opened leaves both untouched.
  JamBase broken(s.dir / "none/area", 0);
  count = last = 77;
  EXPECT_FALSE(broken.scanArea(count, last));
  EXPECT_EQ(count, 77u);
  EXPECT_EQ(last, 77u);
}

}  // namespace
}  // namespace vt
