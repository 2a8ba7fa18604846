/*
 * Checks how HudsonBase reads one board of a Hudson base. Each test writes the base files into a
 * scratch folder with writeHudson, or builds them first with buildHudson so it can damage them. It
 * then opens a base for one board and area kind, selects messages by their 1-based position within
 * that board, and reads them in a chosen mode. Last-read tests also check lastread.bbs as 400-byte
 * records, one per user, holding one word per board.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/area_record.h"
#include "msgbase/hudson_base.h"
#include "msgbase/name_keys.h"
#include "tests/support/hudson_fixture.h"
#include "tests/support/scratch_directory.h"

namespace vt {
namespace {

using testing::HudsonMessage;
using testing::ScratchDirectory;

// Collects only the text of each line, which ends in "\n" as read back.
std::vector<std::string> linesOf(const TextLineList& list) {
  std::vector<std::string> out;
  for (const TextLine& line : list) out.push_back(line.text);
  return out;
}

// Other fields keep the HudsonMessage defaults; the tests expect subject "Hello" and the body
// "Hello there\n" from them.
HudsonMessage message(int number, int board) {
  HudsonMessage m;
  m.number = number;
  m.board = board;
  return m;
}

class HudsonReadTest : public ::testing::Test {
 protected:
  // A failed open fails the test without stopping it, and the base is still returned so the caller
  // can look at error().
  std::unique_ptr<HudsonBase> openBase(int board, uint32_t kind = kKindEchomail,
                                       uint32_t user = 0) {
    auto base = std::make_unique<HudsonBase>(board, dir_.path(), "", user);
    base->setAreaKind(kind);
    EXPECT_TRUE(base->open()) << base->error();
    return base;
  }
  ScratchDirectory dir_;
};

// Four records: 7 on board 5, 8 on board 3, a deleted 10 on board 5 and 9 on board 5. Only 7 and 9
// count for board 5.
TEST_F(HudsonReadTest, TableHoldsTheBoardsActiveMessagesInIndexOrder) {
  HudsonMessage deleted = message(10, 5);
  deleted.deleted = true;
  testing::writeHudson(dir_.path(), {message(7, 5), message(8, 3), deleted, message(9, 5)});
  auto base = openBase(5);
  ASSERT_EQ(base->messageCount(), 2u);
  // Positions are 1-based; position 0 and any position past the count give number 0.
  EXPECT_EQ(base->indexToNumber(1), 7u);
  EXPECT_EQ(base->indexToNumber(2), 9u);
  EXPECT_EQ(base->indexToNumber(0), 0u);
  EXPECT_EQ(base->indexToNumber(3), 0u);
  // recordOf gives the header record in the file: message 9 is record 3 because the deleted 10
  // sits at record 2.
  EXPECT_EQ(base->recordOf(1), 0);
  EXPECT_EQ(base->recordOf(2), 3);
  EXPECT_EQ(base->numberToIndex(9), 2u);
  EXPECT_EQ(base->numberToIndex(7), 1u);
  EXPECT_EQ(base->numberToIndex(8), 0u);  // another board's
  EXPECT_EQ(base->numberToIndex(0), 0u);
  // The board's count in memory is the number of messages found.
  EXPECT_EQ(base->info().active[4], 2);

  // Position 0 fails with kErrorRange, and current() stays 0 until a select succeeds.
  EXPECT_FALSE(base->selectMessage(0));
  EXPECT_EQ(base->error(), kErrorRange);
  EXPECT_FALSE(base->selectMessage(3));
  EXPECT_EQ(base->current(), 0u);
  EXPECT_TRUE(base->selectMessage(2));
  EXPECT_EQ(base->current(), 2u);
}

TEST_F(HudsonReadTest, HeaderFieldsConvert) {
  HudsonMessage m = message(12, 1);
  m.to = "Jane Receiver";
  m.from = "Joe Sender";
  m.subject = "About the meeting";
  m.time = "23:59";
  m.date = "12-31-03";
  m.previousReply = 11;
  m.nextReply = 14;
  m.timesRead = 3;
  m.cost = 25;
  // The comma operators assign all three address fields in one statement.
  m.destZone = 2, m.destNet = 240, m.destNode = 5;
  m.origZone = 1, m.origNet = 123, m.origNode = 45;
  testing::writeHudson(dir_.path(), {m});
  auto base = openBase(1);
  ASSERT_TRUE(base->selectMessage(1));
  ASSERT_TRUE(base->readMessage(kReadHeader));
  const MessageHeader& h = base->header();
  EXPECT_EQ(h.number, 12u);
  EXPECT_EQ(h.index, 1u);
  EXPECT_EQ(h.toName, "Jane Receiver");
  EXPECT_EQ(h.fromName, "Joe Sender");
  EXPECT_EQ(h.subject, "About the meeting");
  EXPECT_EQ(h.replyTo, 11u);
  EXPECT_EQ(h.replies[0], 14u);
  EXPECT_EQ(h.timesRead, 3);
  EXPECT_EQ(h.cost, 25);
  EXPECT_EQ(h.destAddress.zone, 2);
  EXPECT_EQ(h.destAddress.net, 240);
  EXPECT_EQ(h.destAddress.node, 5);
  EXPECT_EQ(h.origAddress.zone, 1);
  EXPECT_EQ(h.origAddress.net, 123);
  EXPECT_EQ(h.origAddress.node, 45);
  // "23:59" and "12-31-03" give month 11, as months count from 0, and year 3 from the two stored
  // digits; seconds read 0 because the text has none.
  EXPECT_EQ(h.dateWritten.hour, 23);
  EXPECT_EQ(h.dateWritten.minute, 59);
  EXPECT_EQ(h.dateWritten.second, 0);
  EXPECT_EQ(h.dateWritten.month, 11);
  EXPECT_EQ(h.dateWritten.day, 31);
  EXPECT_EQ(h.dateWritten.year, 3);
  EXPECT_FALSE(h.hasArrivalDate);
  EXPECT_TRUE(h.bodyLines.empty());  // header only
}

TEST_F(HudsonReadTest, DatesAreTakenFromFixedPlacesAndBadDigitsReadAsZero) {
  struct Case {
    std::string time, date;
    int hour, minute, month, day, year;
  };
  // Each field is read from fixed character places. "9:5" puts ':' where a digit belongs, so every
  // field reads 0. "xx" gives hour 0 while minute 30 survives, "02" gives month 1, and
  // out-of-range values clamp to 23, 59, 11 and 31.
  const Case cases[] = {
      {"09:05", "07-04-76", 9, 5, 6, 4, 76},
      {"9:5", "7-4-76", 0, 0, 0, 0, 0},           // not at the fixed places
      {"xx:30", "02-yy-00", 0, 30, 1, 0, 0},      // non-digits
      {"99:99", "13-32-99", 23, 59, 11, 31, 99},  // out of range
      {"", "", 0, 0, 0, 0, 0},
  };
  // Message i + 1 in record order holds case i, so selecting position i + 1 reaches it.
  std::vector<HudsonMessage> messages;
  for (size_t i = 0; i < std::size(cases); ++i) {
    HudsonMessage m = message(static_cast<int>(i) + 1, 1);
    m.time = cases[i].time;
    m.date = cases[i].date;
    messages.push_back(m);
  }
  testing::writeHudson(dir_.path(), messages);
  auto base = openBase(1);
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].time + " " + cases[i].date);
    ASSERT_TRUE(base->selectMessage(static_cast<uint32_t>(i) + 1));
    ASSERT_TRUE(base->readMessage(kReadHeader));
    const BrokenDownTime& t = base->header().dateWritten;
    EXPECT_EQ(t.hour, cases[i].hour);
    EXPECT_EQ(t.minute, cases[i].minute);
    EXPECT_EQ(t.month, cases[i].month);
    EXPECT_EQ(t.day, cases[i].day);
    EXPECT_EQ(t.year, cases[i].year);
  }
}

TEST_F(HudsonReadTest, AttributeWordMapsToTheSetAndUnsentDependsOnTheAreaKind) {
  struct Case {
    uint16_t word;
    uint32_t kind;
    AttributeSet expected;
  };
  using namespace attr;
  // Bits 0x0008 to 0x8000 each map to one attribute, and 0x0040 maps to local. Unsent needs local
  // plus the area kind's export mark (0x0020 for echomail, both 0x0002 and 0x0004 for netmail), no
  // sent or received bit, and a kind other than local.
  const Case cases[] = {
      {0x0008, kKindEchomail, kPrivate},
      {0x0010, kKindEchomail, kReceived},
      {0x0080, kKindEchomail, kHold},
      {0x0100, kKindEchomail, kKillSent},
      {0x0200, kKindEchomail, kSent},
      {0x0400, kKindEchomail, kFileAttach},
      {0x0800, kKindEchomail, kCrash},
      {0x1000, kKindEchomail, kReturnReceiptReq},
      {0x2000, kKindEchomail, kAuditRequest},
      {0x4000, kKindEchomail, kReturnReceipt},
      {0x8000, kKindEchomail, kFileRequest},
      {0x0026, kKindEchomail, 0},  // export marks alone are no attributes
      // Unsent: local, marked for export by the area kind's mark.
      {0x0040 | 0x0020, kKindEchomail, kLocal | kUnsent},
      {0x0040 | 0x0006, kKindEchomail, kLocal},
      {0x0040 | 0x0006, kKindNetmail, kLocal | kUnsent},
      {0x0040 | 0x0004, kKindNetmail, kLocal},  // both netmail marks needed
      {0x0040 | 0x0026, kKindLocal, kLocal},    // never in a local area
      {0x0040 | 0x0020 | 0x0200, kKindEchomail, kLocal | kSent},
      {0x0040 | 0x0020 | 0x0010, kKindEchomail, kLocal | kReceived},
      {0x0040 | 0x0020, kKindEchomail, kLocal | kUnsent},
  };
  std::vector<HudsonMessage> messages;
  for (size_t i = 0; i < std::size(cases); ++i) {
    HudsonMessage m = message(static_cast<int>(i) + 1, 1);
    m.attributes = cases[i].word;
    messages.push_back(m);
  }
  testing::writeHudson(dir_.path(), messages);
  // A new base is opened for each case, because the area kind is set before open.
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    auto base = openBase(1, cases[i].kind);
    ASSERT_TRUE(base->selectMessage(static_cast<uint32_t>(i) + 1));
    ASSERT_TRUE(base->readMessage(kReadHeader));
    EXPECT_EQ(base->header().attributes, cases[i].expected);
  }
}

TEST_F(HudsonReadTest, DeletedBitReadsAsDeleted) {
  // A header with the deleted bit whose index record is still active (a
  // tosser between its two writes).
  HudsonMessage m = message(3, 1);
  // Deleted (0x0001), local (0x0040) and the echomail export mark (0x0020) read as deleted and
  // local only; unsent does not appear.
  m.attributes = 0x0001 | 0x0040 | 0x0020;
  testing::writeHudson(dir_.path(), {m});
  auto base = openBase(1);
  ASSERT_TRUE(base->selectMessage(1));
  ASSERT_TRUE(base->readMessage(kReadHeader));
  EXPECT_EQ(base->header().attributes, attr::kDeleted | attr::kLocal);
}

TEST_F(HudsonReadTest, TextsReadBackByTheLineRules) {
  struct Case {
    std::string name;
    std::string stored;
    std::vector<std::string> lines;
  };
  // 255 bytes exactly fill one block's text; 256 bytes need a second block holding one byte.
  std::string long255(254, 'a');
  long255 += '\r';
  std::string long256(255, 'b');
  long256 += '\r';
  std::string big;
  std::vector<std::string> bigLines;
  // Adds lines of about 80 bytes until the text passes 70000 bytes, more than a 16-bit count
  // reaches.
  for (int i = 0; big.size() < 70000; ++i) {
    std::string line = "line " + std::to_string(i) + std::string(70, '.');
    big += line + '\r';
    bigLines.push_back(line + '\n');
  }
  // Carriage returns end lines, and a last line without one still counts. "\n" and NUL bytes are
  // dropped, and an empty text gives one empty line.
  const Case cases[] = {
      {"empty", "", {"\n"}},
      {"exactly one block", long255, {std::string(254, 'a') + '\n'}},
      {"one byte more than a block", long256, {std::string(255, 'b') + '\n'}},
      {"line feeds and NULs dropped", std::string("A\r\nB\r\0C", 7), {"A\n", "B\n", "C\n"}},
      {"no final carriage return", "one\rtwo", {"one\n", "two\n"}},
      {"control lines kept", "\x01MSGID: 1:2/3 abc\rBody\r", {"\x01MSGID: 1:2/3 abc\n", "Body\n"}},
      {"over 64 KB", big, bigLines},
  };
  std::vector<HudsonMessage> messages;
  for (size_t i = 0; i < std::size(cases); ++i) {
    HudsonMessage m = message(static_cast<int>(i) + 1, 1);
    m.text = cases[i].stored;
    messages.push_back(m);
  }
  testing::writeHudson(dir_.path(), messages);
  auto base = openBase(1);
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].name);
    ASSERT_TRUE(base->selectMessage(static_cast<uint32_t>(i) + 1));
    ASSERT_TRUE(base->readMessage(kReadText)) << base->error();
    EXPECT_EQ(linesOf(base->header().bodyLines), cases[i].lines);
    // textSize counts the stored bytes, including the dropped ones.
    EXPECT_EQ(base->header().textSize, cases[i].stored.size());
  }
}

TEST_F(HudsonReadTest, ModesWithoutTextReadNoText) {
  testing::writeHudson(dir_.path(), {message(1, 1)});
  auto base = openBase(1);
  ASSERT_TRUE(base->selectMessage(1));
  // The header mode, the link mode and both together fill the header but leave the body empty.
  for (uint32_t mode : {kReadHeader, kReadLinks, kReadHeader | kReadLinks}) {
    SCOPED_TRACE(mode);
    ASSERT_TRUE(base->readMessage(mode));
    EXPECT_TRUE(base->header().bodyLines.empty());
    EXPECT_EQ(base->header().subject, "Hello");
  }
  ASSERT_TRUE(base->readMessage(kReadText | kReadLinks));
  EXPECT_EQ(linesOf(base->header().bodyLines), std::vector<std::string>{"Hello there\n"});
}

TEST_F(HudsonReadTest, PersonalKeyIsTheHashOfTheStoredAddressee) {
  HudsonMessage toJane = message(1, 1);
  toJane.to = "Jane Doe";
  HudsonMessage received = message(2, 1);
  received.to = "Jane Doe";
  received.received = true;
  testing::writeHudson(dir_.path(), {toJane, received});
  auto base = openBase(1);
  ASSERT_TRUE(base->selectMessage(1));
  ASSERT_TRUE(base->readMessage(kReadToKey));
  // The key hashes the addressee in upper case, and this mode fills nothing else.
  EXPECT_EQ(base->header().toKey, squishHash("JANE DOE"));
  EXPECT_TRUE(base->header().toName.empty());  // nothing else is read
  ASSERT_TRUE(base->selectMessage(2));
  ASSERT_TRUE(base->readMessage(kReadToKey));
  // For a message marked received, the key hashes "* Received *" instead of the name.
  EXPECT_EQ(base->header().toKey, squishHash("* Received *"));
}

TEST_F(HudsonReadTest, MissingIndexOfNamesStillOpensButThePersonalKeyFails) {
  testing::writeHudson(dir_.path(), {message(1, 1)});
  // Without msgtoidx.bbs the base still opens; only the key read fails, and text reads keep
  // working.
  std::filesystem::remove(dir_ / "msgtoidx.bbs");
  auto base = openBase(1);
  ASSERT_TRUE(base->selectMessage(1));
  EXPECT_FALSE(base->readMessage(kReadToKey));
  EXPECT_EQ(base->error(), kErrorRead);
  EXPECT_TRUE(base->readMessage(kReadText));
}

TEST_F(HudsonReadTest, LengthBytesAreClampedToTheirFields) {
  testing::HudsonFiles files = testing::buildHudson({message(1, 1)});
  // The length bytes claim 200 and 255 over 35-character name fields and 255 over the subject
  // field; reads clamp them to 35, 35 and 71.
  files.header[42] = static_cast<char>(200);   // addressee
  files.header[78] = static_cast<char>(255);   // sender
  files.header[114] = static_cast<char>(255);  // subject
  files.header.replace(43, 35, std::string(35, 'T'));
  files.header.replace(79, 35, std::string(35, 'F'));
  files.header.replace(115, 72, std::string(72, 'S'));
  files.toIndex[0] = static_cast<char>(255);
  testing::writeHudson(dir_.path(), files);
  auto base = openBase(1);
  ASSERT_TRUE(base->selectMessage(1));
  ASSERT_TRUE(base->readMessage(kReadHeader));
  EXPECT_EQ(base->header().toName, std::string(35, 'T'));
  EXPECT_EQ(base->header().fromName, std::string(35, 'F'));
  EXPECT_EQ(base->header().subject, std::string(71, 'S'));
  ASSERT_TRUE(base->readMessage(kReadToKey));
  // The 255 name-index length byte clamps to 35 bytes, so the stored "All" and 32 NUL padding
  // bytes all go into the hash.
  EXPECT_EQ(base->header().toKey, squishHash(std::string(1, 'A') + "ll" + std::string(32, '\0')));
}

TEST_F(HudsonReadTest, OpenFailsCleanlyOnMissingOrBrokenBases) {
  struct Case {
    std::string name;
    void (*damage)(const ScratchDirectory&);
    int board;
    uint32_t error;
  };
  // Each case starts from a valid one-message base and then removes or shortens one file, or asks
  // for board 0 or 201.
  const Case cases[] = {
      {"no msginfo.bbs",
       [](const ScratchDirectory& d) { std::filesystem::remove(d / "msginfo.bbs"); }, 1,
       kErrorMissing},
      {"no msgidx.bbs",
       [](const ScratchDirectory& d) { std::filesystem::remove(d / "msgidx.bbs"); }, 1,
       kErrorMissing},
      {"no msghdr.bbs",
       [](const ScratchDirectory& d) { std::filesystem::remove(d / "msghdr.bbs"); }, 1,
       kErrorMissing},
      {"no msgtxt.bbs",
       [](const ScratchDirectory& d) { std::filesystem::remove(d / "msgtxt.bbs"); }, 1,
       kErrorMissing},
      {"short msginfo.bbs",
       [](const ScratchDirectory& d) { std::filesystem::resize_file(d / "msginfo.bbs", 405); }, 1,
       kErrorRead},
      {"board 0", [](const ScratchDirectory&) {}, 0, kErrorMissing},
      {"board 201", [](const ScratchDirectory&) {}, 201, kErrorMissing},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDirectory dir;
    testing::writeHudson(dir.path(), {message(1, 1)});
    c.damage(dir);
    HudsonBase base(c.board, dir.path(), "", 0);
    EXPECT_FALSE(base.open());
    EXPECT_EQ(base.error(), c.error);
    EXPECT_EQ(base.messageCount(), 0u);
  }
  // An empty folder path answers kErrorMemory rather than kErrorMissing.
  HudsonBase noPath(1, "", "", 0);
  EXPECT_FALSE(noPath.open());
  EXPECT_EQ(noPath.error(), kErrorMemory);
}

TEST_F(HudsonReadTest, CorruptRecordsGiveErrorsNotCrashes) {
  HudsonMessage bad = message(3, 1);
  testing::HudsonFiles files =
      testing::buildHudson({message(1, 1), message(2, 1), bad, message(4, 1)});
  // Message 2's text lies beyond the end of msgtxt.bbs; message 4's header
  // is cut short; a stray byte follows the last index record; records of
  // boards 0 and 201, and numbers 0 and -5, are none of board 1's.
  testing::putWord(files.header, 187 + 8, 5000);
  // Keeps only 100 bytes of record 3, message 4's header.
  files.header.resize(3 * 187 + 100);
  files.index += std::string("\x05\x00\x00\x06\x00\xC9\x00\x00\x01\xFB\xFF\x01\x07", 13);
  testing::writeHudson(dir_.path(), files);
  auto base = openBase(1);
  // The extra index records add nothing to board 1's count.
  ASSERT_EQ(base->messageCount(), 4u);

  ASSERT_TRUE(base->selectMessage(1));
  EXPECT_TRUE(base->readMessage(kReadText));

  ASSERT_TRUE(base->selectMessage(2));
  // The header is read but the text fails: the header fields stay filled and the body holds one
  // line.
  EXPECT_FALSE(base->readMessage(kReadText));
  EXPECT_EQ(base->error(), kErrorRead);
  EXPECT_EQ(base->header().subject, "Hello");  // the header was read
  EXPECT_EQ(base->header().bodyLines.size(), 1u);

  ASSERT_TRUE(base->selectMessage(4));
  // Clears the error so the check below sees only this read's error.
  base->clearError();
  EXPECT_FALSE(base->readMessage(kReadHeader));
  EXPECT_EQ(base->error(), kErrorRead);
  // A failed read does not spoil later selects and reads.
  EXPECT_TRUE(base->selectMessage(3));
  EXPECT_TRUE(base->readMessage(kReadText));  // still usable
}

TEST_F(HudsonReadTest, TextBlockWhoseLengthRunsPastTheEndOfTheFileIsAnError) {
  testing::HudsonFiles files = testing::buildHudson({message(1, 1)});
  // 20 bytes keep the length byte and all 12 bytes of "Hello there\r".
  files.text.resize(20);  // length byte says 12; the block is cut but complete
  testing::writeHudson(dir_.path(), files);
  {
    auto base = openBase(1);
    ASSERT_TRUE(base->selectMessage(1));
    EXPECT_TRUE(base->readMessage(kReadText));
  }
  // 10 bytes leave only 9 of the 12 text bytes.
  files.text.resize(10);  // now the text itself is cut
  testing::writeHudson(dir_.path(), files);
  auto base = openBase(1);
  ASSERT_TRUE(base->selectMessage(1));
  EXPECT_FALSE(base->readMessage(kReadText));
  EXPECT_EQ(base->error(), kErrorRead);
}

TEST_F(HudsonReadTest, LastReadIsTheLastMessageAtOrBelowTheStoredNumber) {
  testing::writeHudson(dir_.path(), {message(7, 5), message(8, 3), message(9, 5)});
  struct Case {
    int stored;
    uint32_t index;
  };
  // Pairs of stored number and expected position. 8 belongs to board 3, so 7, the last board-5
  // message at or below it, gives position 1. 10 gives 9 at position 2, while 5, 0 and -1 give 0.
  const Case cases[] = {{0, 0}, {5, 0}, {7, 1}, {8, 1}, {9, 2}, {10, 2}, {-1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    // User 2's record stores c.stored for board 5 and 8 for board 3.
    testing::writeLastRead(dir_.path(), 2, {{5, c.stored}, {3, 8}});
    auto base = openBase(5, kKindEchomail, 2);
    EXPECT_EQ(base->lastRead(), c.index);
  }
  // Another user's record is not there: nothing read yet.
  auto other = openBase(5, kKindEchomail, 3);
  EXPECT_EQ(other->lastRead(), 0u);
  std::filesystem::remove(dir_ / "lastread.bbs");
  // Without lastread.bbs the position is 0 and the error is kErrorRead.
  auto noFile = openBase(5, kKindEchomail, 2);
  EXPECT_EQ(noFile->lastRead(), 0u);
  EXPECT_EQ(noFile->error(), kErrorRead);
}

TEST_F(HudsonReadTest, SetLastReadStoresTheNumberInTheUsersRecord) {
  testing::writeHudson(dir_.path(), {message(7, 5), message(9, 5)});
  ScratchDirectory lastReadDir;
  // User 0's record holds 3 for board 5 and 44 for board 6, and both must survive the writes.
  testing::writeLastRead(lastReadDir.path(), 0, {{5, 3}, {6, 44}});
  HudsonBase base(5, dir_.path(), lastReadDir.path(), 2);
  ASSERT_TRUE(base.open());
  struct Case {
    uint32_t index;
    int stored;
  };
  // Position 2 stores 9 and position 1 stores 7; both position 0 and position 3, past the count,
  // store 1.
  for (Case c : {Case{2, 9}, Case{1, 7}, Case{0, 1}, Case{3, 1}}) {
    SCOPED_TRACE(c.index);
    ASSERT_TRUE(base.setLastRead(c.index));
    std::string bytes = testing::readBytes(lastReadDir / "lastread.bbs");
    // User 2's record ends at 3 * 400 bytes. Board 5's word sits at 2 * 400 + 8, two bytes per
    // board counted from board 1.
    ASSERT_EQ(bytes.size(), 3u * 400);  // grown to the user's record
    EXPECT_EQ(testing::word(bytes, 2 * 400 + 8), c.stored);
    EXPECT_EQ(testing::word(bytes, 8), 3);  // user 0 untouched
    EXPECT_EQ(testing::word(bytes, 10), 44);
  }
  ASSERT_TRUE(base.setLastRead(2));
  EXPECT_EQ(base.lastRead(), 2u);
}

TEST_F(HudsonReadTest, SetLastReadCreatesTheFileAndKeepsTheRestOfTheRecord) {
  testing::writeHudson(dir_.path(), {message(7, 5)});
  // With an empty last-read folder, lastread.bbs is created in the base folder.
  HudsonBase base(5, dir_.path(), "", 1);
  ASSERT_TRUE(base.open());
  ASSERT_TRUE(base.setLastRead(1));
  std::string bytes = testing::readBytes(dir_ / "lastread.bbs");
  // Writing for user 1 creates 800 bytes, with user 0's record zero-filled.
  ASSERT_EQ(bytes.size(), 800u);
  EXPECT_EQ(testing::word(bytes, 400 + 8), 7);
  EXPECT_EQ(bytes.substr(0, 400), std::string(400, '\0'));

  HudsonBase board6(6, dir_.path(), "", 1);
  ASSERT_TRUE(board6.open());
  // Board 6 stores 1 for position 0 at 400 + 10, while board 5's 7 at 400 + 8 stays.
  ASSERT_TRUE(board6.setLastRead(0));
  bytes = testing::readBytes(dir_ / "lastread.bbs");
  EXPECT_EQ(testing::word(bytes, 400 + 8), 7);
  EXPECT_EQ(testing::word(bytes, 400 + 10), 1);
}

}  // namespace
}  // namespace vt
