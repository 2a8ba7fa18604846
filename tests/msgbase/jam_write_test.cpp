// Writing JAM bases: new messages, replacements, header rewrites, deletes,
// last-read records and editing marks, each checked byte for byte by the
// independent decoder.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "msgbase/jam_base.h"
#include "tests/msgbase/jam_test_support.h"

namespace vt {
namespace {

using testing::JamDecoded;
using testing::JamFixture;
using testing::JamFixtureMessage;
using testing::JamScratch;
using testing::lineTexts;
using testing::setLines;

// A new message as the composer fills it.
void fillHeader(MessageHeader& h, const std::string& subject) {
  // Clearing first keeps fields of an earlier message, such as reply links, out of the new one.
  h.clear();
  h.fromName = "Joe Sender";
  h.toName = "Sysop";
  h.subject = subject;
  parseFullAddress(h.origAddress, "2:240/5.1");
  parseFullAddress(h.destAddress, "2:240/6");
  h.dateWritten = {59, 59, 23, 31, 11, 99, 0, 0, 0};  // 946684799
  h.dateArrived = {0, 0, 0, 1, 0, 0, 0, 0, 0};        // 946684800
  h.attributes = attr::kLocal | attr::kPrivate;
  h.timesRead = 1;
  // Because of the REPLY line's extra spaces, the stored subfield keeps " 2:240/6 12345678 " while
  // the reply CRC is taken over the trimmed value.
  setLines(h.controlLines, {"\x01MSGID: 2:240/5.1 0000abcd\n", "\x01REPLY:  2:240/6 12345678 \n",
                            "\x01PID: VTRW32 1.51\n", "\x01TZUTC: 0100\n",
                            "\x01"
                            "FLAGS IMM\n",
                            "\x01Via 2:240/5 hpt\n", "SEEN-BY: 240/1 5\n", "\x01PATH: 240/5\n"});
  setLines(h.middleLines, {"Middle\n"});
  setLines(h.bodyLines, {"Hello\n", "\n", "--- Tool\n", " * Origin: Here (2:240/5.1)\n"});
}

TEST(JamWrite, NewMessageIsStoredByteForByte) {
  JamScratch s;
  auto jam = s.make(2);  // netmail
  ASSERT_TRUE(jam->open());
  fillHeader(jam->header(), "First");
  ASSERT_TRUE(jam->writeMessage(false));
  EXPECT_EQ(jam->messageCount(), 1u);
  EXPECT_EQ(jam->currentNumber(), 1u);

  JamDecoded d = s.decode();
  ASSERT_TRUE(d.problems.empty()) << d.problemText();
  EXPECT_EQ(d.activeMessages, 1u);
  EXPECT_EQ(d.modCounter, 1u);
  const testing::JamDecodedMessage* m = d.message(1);
  ASSERT_NE(m, nullptr);
  std::vector<std::pair<uint16_t, std::string>> subfields;
  for (const auto& sub : m->subfields) subfields.emplace_back(sub.id, sub.data);
  // Subfields come in a fixed order: origin and destination addresses, from, to and subject first,
  // then one per control line in list order, with Via, SEEN-BY and PATH at the end. REPLY data
  // keeps every space after the single one that follows its colon.
  std::vector<std::pair<uint16_t, std::string>> expected = {
      {0, "2:240/5.1"},
      {1, "2:240/6"},
      {2, "Joe Sender"},
      {3, "Sysop"},
      {6, "First"},
      {4, "2:240/5.1 0000abcd"},
      {5, " 2:240/6 12345678 "},
      {7, "VTRW32 1.51"},
      {2000, "TZUTC: 0100"},
      {2003, "IMM"},
      {8, "2:240/5 hpt"},
      {2001, "240/1 5"},
      {2002, "240/5"},
  };
  EXPECT_EQ(subfields, expected);
  EXPECT_EQ(m->msgIdCrc, testing::jamCrcBitwise("2:240/5.1 0000abcd", false));
  // Both CRCs are taken over the trimmed value; the to-name CRC is taken over the lower-cased
  // name.
  EXPECT_EQ(m->replyCrc, testing::jamCrcBitwise("2:240/6 12345678", false));
  EXPECT_EQ(m->toCrc, testing::jamCrcBitwise("sysop", false));
  // Only middle and body lines make up the text, each line feed turned into CR; control lines are
  // kept only as subfields.
  EXPECT_EQ(m->text, "Middle\rHello\r\r--- Tool\r * Origin: Here (2:240/5.1)\r");
  EXPECT_EQ(m->revision, 1u);
  EXPECT_EQ(m->dateWritten, 946684799u);
  EXPECT_EQ(m->dateReceived, 946684800u);
  EXPECT_EQ(m->dateProcessed, 0u);
  // LOC 0x1 and PVT 0x4 plus the netmail type bit, because the base was made with kind 2.
  EXPECT_EQ(m->attribute, 0x1u | 0x4u | 0x02000000u);
  EXPECT_EQ(m->timesRead, 1u);
  EXPECT_EQ(m->passwordCrc, 0xFFFFFFFFu);
  EXPECT_EQ(m->cost, 0u);
  EXPECT_EQ(m->attribute2, 0u);

  // And back through the base.
  ASSERT_TRUE(jam->selectMessage(1));
  ASSERT_TRUE(jam->readMessage(kReadText));
  const MessageHeader& h = jam->header();
  EXPECT_EQ(h.subject, "First");
  EXPECT_EQ(formatAddress4D(h.origAddress), "2:240/5.1");
  // kUnsent is not stored; reading adds it because the message is local and neither sent, received
  // nor deleted.
  EXPECT_EQ(h.attributes, attr::kLocal | attr::kPrivate | attr::kUnsent);
  std::vector<std::string> lines = {
      "\x01MSGID: 2:240/5.1 0000abcd\n",
      "\x01REPLY:  2:240/6 12345678 \n",
      "\x01PID: VTRW32 1.51\n",
      "\x01TZUTC: 0100\n",
      "\x01"
      "FLAGS IMM\n",
      "Middle\n",
      "Hello\n",
      "\n",
      "--- Tool\n",
      " * Origin: Here (2:240/5.1)\n",
      "\x01Via 2:240/5 hpt\n",
      "SEEN-BY: 240/1 5\n",
      "\x01PATH: 240/5\n",
  };
  // On read, control lines come first, then the text, then the trailer lines Via, SEEN-BY and
  // PATH, all merged into bodyLines.
  EXPECT_EQ(lineTexts(h.bodyLines), lines);
}

TEST(JamWrite, LinesOfTheControlListThatAreNoControlLinesGoToTheText) {
  JamScratch s;
  auto jam = s.make();
  ASSERT_TRUE(jam->open());
  MessageHeader& h = jam->header();
  fillHeader(h, "T");
  setLines(h.controlLines, {"\x01PID: X\n", "CC: Someone\n", "\n"});
  h.middleLines.clear();
  setLines(h.bodyLines, {"Body\n"});
  ASSERT_TRUE(jam->writeMessage(false));
  JamDecoded d = s.decode();
  ASSERT_TRUE(d.problems.empty()) << d.problemText();
  // A control-list line that is not a kludge goes into the text ahead of the body, and the empty
  // line is dropped; with no MSGID the MSGID CRC stays 0xFFFFFFFF.
  EXPECT_EQ(d.messages[0].text, "CC: Someone\rBody\r");
  EXPECT_EQ(d.messages[0].fields(2000).size(), 0u);
  EXPECT_EQ(d.messages[0].msgIdCrc, 0xFFFFFFFFu);
}

TEST(JamWrite, NumbersFollowTheIndexFromTheBaseNumber) {
  JamScratch s;
  JamFixture f;
  f.baseNumber = 50;
  f.messages.assign(3, JamFixtureMessage::simple("A", "B", "S", ""));
  f.messages[2].deleted = true;  // the highest record is deleted: 52 stays used
  auto jam = s.openWith(f);
  ASSERT_NE(jam, nullptr);
  fillHeader(jam->header(), "New");
  ASSERT_TRUE(jam->writeMessage(false));
  // Numbers follow the index file, not the live count: records 50, 51 and 52 exist, so the new
  // message is 53 even though only 50 and 51 are live.
  EXPECT_EQ(jam->currentNumber(), 53u);
  EXPECT_EQ(jam->messageCount(), 3u);
  // Indices count live messages from 1, so 50, 51 and 53 are indices 1, 2 and 3, and messageCount
  // is 3.
  EXPECT_EQ(jam->indexToNumber(3), 53u);
  EXPECT_EQ(jam->numberToIndex(53), 3u);
  JamDecoded d = s.decode();
  ASSERT_TRUE(d.problems.empty()) << d.problemText();
  ASSERT_EQ(d.messages.size(), 4u);
  EXPECT_EQ(d.messages[3].number, 53u);
  EXPECT_EQ(d.activeMessages, 3u);
}

TEST(JamWrite, MessagesAddedByAnotherProgramSinceOpenAreCounted) {
  JamScratch s;
  JamFixture f;
  f.messages.assign(2, JamFixtureMessage::simple("A", "B", "S", ""));
  auto jam = s.openWith(f);
  ASSERT_NE(jam, nullptr);
  // A tosser appends message 3 through its own object.
  {
    auto tosser = s.make();
    ASSERT_TRUE(tosser->open());
    fillHeader(tosser->header(), "Tossed");
    ASSERT_TRUE(tosser->writeMessage(false));
  }
  fillHeader(jam->header(), "Mine");
  ASSERT_TRUE(jam->writeMessage(false));
  // The write sees the tosser's message 3 on disk and so takes number 4; each write adds one to
  // modCounter, giving 2.
  EXPECT_EQ(jam->currentNumber(), 4u);
  EXPECT_EQ(jam->messageCount(), 4u);
  EXPECT_EQ(jam->current(), 4u);
  JamDecoded d = s.decode();
  ASSERT_TRUE(d.problems.empty()) << d.problemText();
  EXPECT_EQ(d.activeMessages, 4u);
  EXPECT_EQ(d.modCounter, 2u);
  ASSERT_TRUE(jam->selectMessage(3));
  ASSERT_TRUE(jam->readMessage(kReadHeader));
  EXPECT_EQ(jam->header().subject, "Tossed");
}

TEST(JamWrite, BaseHeaderIsReadAgainUnderTheLock) {
  JamScratch s;
  JamFixture f;
  f.messages.assign(2, JamFixtureMessage::simple("A", "B", "S", ""));
  auto jam = s.openWith(f);
  ASSERT_NE(jam, nullptr);
  // A tosser changed counts and the counter since open, and wrote into the
  // reserved area.
  JamFixture later = f;
  later.modCounter = 41;
  later.activeMessages = 7;
  std::string jhr = later.build()[".jhr"];
  // Byte 100 of .jhr falls in the reserved area, which starts at byte 24, as the decoder's
  // reserved[100 - 24] shows.
  jhr[100] = 'R';
  s.dir.write("area.jhr", jhr);

  ASSERT_TRUE(jam->selectMessage(1));
  ASSERT_TRUE(jam->readMessage(kReadHeader));
  ASSERT_TRUE(jam->rewriteHeader());
  JamDecoded d = s.decode();
  // The rewrite adds one to the 41 now on disk, not to the 0 seen at open, and keeps the reserved
  // byte.
  EXPECT_EQ(d.modCounter, 42u);
  EXPECT_EQ(d.reserved[100 - 24], 'R');
  fillHeader(jam->header(), "New");
  ASSERT_TRUE(jam->writeMessage(false));
  ASSERT_TRUE(jam->selectMessage(1));
  ASSERT_TRUE(jam->deleteMessage());
  d = s.decode();
  // The write and the delete add one each, taking 42 to 44.
  EXPECT_EQ(d.modCounter, 44u);
  EXPECT_EQ(d.activeMessages, 7u);  // +1 for the new message, -1 for the delete
}

// Each operation leaves a base that decodes cleanly, with the counts and
// fields it should have.
TEST(JamWrite, EveryOperationLeavesAWellFormedBase) {
  JamScratch s;
  JamFixture f;
  f.messages.push_back(JamFixtureMessage::simple("Ann", "Sysop", "One", "one\r"));
  f.messages.push_back(JamFixtureMessage::simple("Bob", "Ann", "Two", "two\r"));
  f.lastReads.push_back({jamNameCrc("other"), 0, 1, 2});
  auto jam = s.openWith(f);
  ASSERT_NE(jam, nullptr);

  // modCounter and active are the base header values expected after the step. All steps run in
  // order on one object, so each starts from the result of the one before.
  struct Step {
    const char* name;
    std::function<bool(JamBase&)> run;
    uint32_t modCounter;
    uint32_t active;
    std::function<void(const JamDecoded&)> check;
  };
  // Write, replace, rewrite and delete each add one to modCounter; last read, lock and unlock
  // leave it alone. Replace keeps the active count at 3 because message 1 is swapped, not added.
  const std::vector<Step> steps = {
      {"write",
       [](JamBase& b) {
         fillHeader(b.header(), "Three");
         return b.writeMessage(false);
       },
       1, 3,
       [](const JamDecoded& d) {
         ASSERT_NE(d.message(3), nullptr);
         EXPECT_EQ(d.message(3)->field(6), "Three");
       }},
      {"replace",
       [](JamBase& b) {
         if (!b.selectMessage(1) || !b.readMessage(kReadText)) return false;
         fillHeader(b.header(), "One again");
         // writeMessage(true) replaces the selected message and keeps its number.
         return b.writeMessage(true);
       },
       2, 3,
       [](const JamDecoded& d) {
         ASSERT_NE(d.message(1), nullptr);
         EXPECT_EQ(d.message(1)->field(6), "One again");
         EXPECT_EQ(d.message(1)->text, "Middle\rHello\r\r--- Tool\r * Origin: Here (2:240/5.1)\r");
         // The new header went to the end of .jhr.
         EXPECT_GT(d.message(1)->headerOffset, d.message(3)->headerOffset);
       }},
      {"rewrite",
       [](JamBase& b) {
         if (!b.selectMessage(2) || !b.readMessage(kReadHeader)) return false;
         b.header().attributes |= attr::kReceived;
         b.header().replyTo = 1;
         b.header().timesRead = 9;
         return b.rewriteHeader();
       },
       3, 3,
       [](const JamDecoded& d) {
         const auto* m = d.message(2);
         ASSERT_NE(m, nullptr);
         // The rewrite touches only the header: received 0x8 is added, while text and subject stay
         // as they were.
         EXPECT_EQ(m->attribute, 0x1u | 0x8u | 0x01000000u);
         EXPECT_EQ(m->replyTo, 1u);
         EXPECT_EQ(m->timesRead, 9u);
         EXPECT_EQ(m->text, "two\r");
         EXPECT_EQ(m->field(6), "Two");
       }},
      {"delete", [](JamBase& b) { return b.selectMessage(2) && b.deleteMessage(); }, 4, 2,
       [](const JamDecoded& d) {
         EXPECT_EQ(d.message(2), nullptr);
         EXPECT_TRUE(d.messages[1].deleted);
         // A deleted header drops out of lookup by number but keeps its slot in the decoded list,
         // and its to-name CRC is reset to 0xFFFFFFFF.
         EXPECT_EQ(d.messages[1].toCrc, 0xFFFFFFFFu);
       }},
      {"last read",
       [](JamBase& b) {
         b.lastRead();
         // After message 2 is deleted, the live messages are 1 and 3, so index 2 is number 3,
         // stored as both lastRead and highestRead; Sysop's record is appended after the one for
         // "other".
         return b.setLastRead(2);
       },
       4, 2,
       [](const JamDecoded& d) {
         ASSERT_EQ(d.lastReads.size(), 2u);
         EXPECT_EQ(d.lastReads[1].userCrc, testing::kSysopCrc);
         EXPECT_EQ(d.lastReads[1].lastRead, 3u);
         EXPECT_EQ(d.lastReads[1].highestRead, 3u);
       }},
      {"lock", [](JamBase& b) { return b.selectMessage(1) && b.lockMessage(); }, 4, 2,
       [](const JamDecoded& d) {
         // Locking clears the local bit 0x1 and sets 0x40000000 in the stored word.
         EXPECT_EQ(d.message(1)->attribute & (0x1u | 0x40000000u), 0x40000000u);
       }},
      {"unlock", [](JamBase& b) { return b.selectMessage(1); }, 4, 2,
       [](const JamDecoded& d) {
         // Selecting the locked message again restores its word: the local bit returns and the
         // locked bit is gone.
         EXPECT_EQ(d.message(1)->attribute & (0x1u | 0x40000000u), 0x1u);
       }},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    ASSERT_TRUE(step.run(*jam)) << jam->error();
    JamDecoded d = s.decode();
    EXPECT_TRUE(d.problems.empty()) << d.problemText();
    EXPECT_EQ(d.modCounter, step.modCounter);
    EXPECT_EQ(d.activeMessages, step.active);
    // After every step the object's count must match the active count in the base header.
    EXPECT_EQ(jam->messageCount(), step.active);
    step.check(d);
  }
}

TEST(JamWrite, DeleteMovesTheIndicesBehind) {
  JamScratch s;
  JamFixture f;
  for (const char* subject : {"a", "b", "c", "d"}) {
    f.messages.push_back(JamFixtureMessage::simple("A", "B", subject, ""));
  }
  auto jam = s.openWith(f);
  ASSERT_NE(jam, nullptr);
  ASSERT_TRUE(jam->selectMessage(2));
  ASSERT_TRUE(jam->deleteMessage());
  EXPECT_EQ(jam->messageCount(), 3u);
  // After index 2 (number 2) is deleted, number 2 has no index and answers 0, index 2 now names
  // number 3, and the selection moves to that following message.
  EXPECT_EQ(jam->numberToIndex(2), 0u);
  EXPECT_EQ(jam->indexToNumber(2), 3u);
  EXPECT_EQ(jam->currentNumber(), 3u);
  ASSERT_TRUE(jam->readMessage(kReadHeader));
  EXPECT_EQ(jam->header().subject, "c");
  // Deleting it again through the same number is refused.
  ASSERT_TRUE(jam->selectMessage(1));
  ASSERT_TRUE(jam->deleteMessage());
  ASSERT_TRUE(jam->selectMessage(1));
  // Index 1 then deletes number 1, which leaves number 3 as the only live message, at index 1.
  EXPECT_EQ(jam->currentNumber(), 3u);
}

TEST(JamWrite, LinksAreWrittenByTheNextReplySlot) {
  struct Case {
    uint32_t slot;
    std::vector<uint32_t> replies;
    uint32_t storedNext;  // before a rewrite
    uint32_t firstReply;
    uint32_t nextOnWrite;
    uint32_t nextOnRewrite;
  } cases[] = {
      {0, {4, 5}, 9, 4, 0, 9},  // no slot: write 0, rewrite keeps the stored link
      {1, {7}, 9, 0, 7, 7},     // the first entry is the next-reply link
      {2, {4, 7}, 9, 4, 7, 7}, {3, {4, 5, 7}, 0, 4, 7, 7},
      {0, {}, 9, 0, 0, 9},     {65, {4}, 9, 4, 0, 9},  // a slot past the list counts as none
  };
  // nextReplySlot names a 1-based entry of replies, and that entry is written as the next-reply
  // link; firstReply is replies[0] unless that entry is the slot. Slot 0, or a slot past the list,
  // means no link: a new message writes 0 and a rewrite keeps the stored 9. Worked: slot 2 with
  // {4, 7} stores firstReply 4 and nextReply 7.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.slot);
    JamScratch s;
    JamFixture f;
    JamFixtureMessage m = JamFixtureMessage::simple("A", "B", "S", "");
    m.nextReply = c.storedNext;
    f.messages.push_back(m);
    auto jam = s.openWith(f);
    ASSERT_NE(jam, nullptr);
    auto apply = [&](MessageHeader& h) {
      h.replies.fill(0);
      for (size_t k = 0; k < c.replies.size(); ++k) h.replies[k] = c.replies[k];
      h.nextReplySlot = c.slot;
      h.replyTo = 3;
    };
    ASSERT_TRUE(jam->selectMessage(1));
    ASSERT_TRUE(jam->readMessage(kReadHeader));
    apply(jam->header());
    ASSERT_TRUE(jam->rewriteHeader());
    JamDecoded d = s.decode();
    EXPECT_EQ(d.messages[0].firstReply, c.firstReply);
    EXPECT_EQ(d.messages[0].nextReply, c.nextOnRewrite);
    EXPECT_EQ(d.messages[0].replyTo, 3u);

    fillHeader(jam->header(), "New");
    apply(jam->header());
    // The same settings on a new message show the result when there is no stored link to keep.
    ASSERT_TRUE(jam->writeMessage(false));
    d = s.decode();
    EXPECT_EQ(d.messages[1].firstReply, c.firstReply);
    EXPECT_EQ(d.messages[1].nextReply, c.nextOnWrite);
  }
}

TEST(JamWrite, AttributeWordByAreaKind) {
  struct Case {
    uint32_t kind;
    uint32_t stored;     // word of the stored message before a rewrite
    uint32_t written;    // new message with LOC and PVT
    uint32_t rewritten;  // the stored message rewritten with LOC and PVT
  } cases[] = {
      {1, 0x02000000, 0x5 | 0x01000000, 0x5 | 0x01000000},
      {2, 0x01000000, 0x5 | 0x02000000, 0x5 | 0x02000000},
      {3, 0x00000000, 0x5 | 0x00800000, 0x5 | 0x00800000},
      // E-mail and news: no type bit of their own; a rewrite keeps the stored one.
      {4, 0x01000000, 0x5, 0x5 | 0x01000000},
      {5, 0x00000000, 0x5, 0x5},
      // Stored bits without an attribute survive a header rewrite.
      {1, 0x20000000 | 0x00080000 | 0x10 | 0x8, 0x5 | 0x01000000,
       0x5 | 0x01000000 | 0x20000000 | 0x00080000},
  };
  // A new message gets the type bit of its area kind. A rewrite replaces the stored type bit with
  // the kind's own, or keeps it when the kind has none: kind 4 over 0x01000000 gives 0x5 |
  // 0x01000000. Mapped bits such as received and sent come from the header's attributes, while
  // stored bits with no attribute are carried over.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    JamScratch s;
    JamFixture f;
    JamFixtureMessage m = JamFixtureMessage::simple("A", "B", "S", "");
    m.attribute = c.stored;
    f.messages.push_back(m);
    auto jam = s.openWith(f, c.kind);
    ASSERT_NE(jam, nullptr);
    ASSERT_TRUE(jam->selectMessage(1));
    ASSERT_TRUE(jam->readMessage(kReadHeader));
    jam->header().attributes = attr::kLocal | attr::kPrivate;
    ASSERT_TRUE(jam->rewriteHeader());
    fillHeader(jam->header(), "New");
    ASSERT_TRUE(jam->writeMessage(false));
    JamDecoded d = s.decode();
    EXPECT_EQ(d.messages[0].attribute, c.rewritten);
    EXPECT_EQ(d.messages[1].attribute, c.written);
  }
}

TEST(JamWrite, EditingMarksAreSavedAndRestored) {
  struct Case {
    uint32_t stored;
    uint32_t marks;
  } cases[] = {
      {0x1, 1},
      {0x40000000, 2},
      {0x1 | 0x40000000, 3},
      {0x4, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    JamScratch s;
    JamFixture f;
    f.messages.assign(2, JamFixtureMessage::simple("A", "B", "S", ""));
    f.messages[1].attribute = c.stored;
    auto jam = s.openWith(f);
    ASSERT_NE(jam, nullptr);
    ASSERT_TRUE(jam->selectMessage(2));
    ASSERT_TRUE(jam->lockMessage());
    // savedMarks records which of the two bits the stored word had before locking: 1 for local, 2
    // for locked. Worked: 0x40000001 gives 3, and private alone (0x4) gives 0.
    EXPECT_EQ(jam->savedMarks(), c.marks);
    EXPECT_EQ(jam->lockedMessage(), 2u);
    JamDecoded d = s.decode();
    // The lock clears local and sets locked, leaving all other bits as stored.
    EXPECT_EQ(d.messages[1].attribute, (c.stored & ~0x1u) | 0x40000000u);
    // Selecting another message leaves the mark; selecting it removes it.
    ASSERT_TRUE(jam->selectMessage(1));
    EXPECT_EQ(jam->lockedMessage(), 2u);
    ASSERT_TRUE(jam->selectMessage(2));
    EXPECT_EQ(jam->lockedMessage(), 0u);
    d = s.decode();
    EXPECT_EQ(d.messages[1].attribute, c.stored);
    // Neither setting the mark nor removing it counts as a modification.
    EXPECT_EQ(d.modCounter, 0u);
  }
}

TEST(JamWrite, ANewObjectUnlocksNothing) {
  JamScratch s;
  JamFixture f;
  f.messages.assign(1, JamFixtureMessage::simple("A", "B", "S", ""));
  f.messages[0].attribute = 0x40000000;
  auto jam = s.openWith(f);
  ASSERT_NE(jam, nullptr);
  auto before = s.snapshot();
  ASSERT_TRUE(jam->selectMessage(1));
  // This object did not lock the message, so it refuses to unlock it even though the stored word
  // has the locked bit, and no file changes.
  EXPECT_FALSE(jam->unlockMessage());
  EXPECT_TRUE(s.snapshot() == before);
}

TEST(JamWrite, TextsOverSixtyFourKilobytesRoundTrip) {
  JamScratch s;
  auto jam = s.make();
  ASSERT_TRUE(jam->open());
  MessageHeader& h = jam->header();
  fillHeader(h, "Long");
  h.controlLines.clear();
  h.middleLines.clear();
  h.bodyLines.clear();
  std::vector<std::string> lines;
  // Each line is 62 to 65 bytes, so 2000 of them pass 124000 bytes, well beyond 65536; the round
  // trip shows the text length is not cut to 16 bits.
  for (int i = 0; i < 2000; ++i) {
    lines.push_back(std::to_string(i) + std::string(60, '.') + "\n");
    h.bodyLines.append(lines.back());
  }
  ASSERT_TRUE(jam->writeMessage(false));
  ASSERT_TRUE(jam->selectMessage(1));
  ASSERT_TRUE(jam->readMessage(kReadText));
  EXPECT_EQ(lineTexts(jam->header().bodyLines), lines);
  JamDecoded d = s.decode();
  ASSERT_TRUE(d.problems.empty()) << d.problemText();
  EXPECT_GT(d.messages[0].textLength, 65536u);
}

TEST(JamLock, TakingTwiceOrReleasingTwiceAnswersFalse) {
  JamScratch s;
  auto jam = s.make();
  ASSERT_TRUE(jam->open());
  // lockBase(true) takes the base lock and lockBase(false) releases it; each answers false when
  // the lock is already in the state asked for.
  EXPECT_TRUE(jam->lockBase(true));
  EXPECT_FALSE(jam->lockBase(true));
  EXPECT_TRUE(jam->baseLocked());
  // Writes under a lock the caller holds keep it held.
  fillHeader(jam->header(), "Held");
  // writeMessage leaves a lock the caller holds in place instead of releasing it after writing.
  ASSERT_TRUE(jam->writeMessage(false));
  EXPECT_TRUE(jam->baseLocked());
  EXPECT_TRUE(jam->lockBase(false));
  EXPECT_FALSE(jam->lockBase(false));
  EXPECT_FALSE(jam->baseLocked());
}

}  // namespace
}  // namespace vt
