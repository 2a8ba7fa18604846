/*
 * Drives HudsonBase writes end to end against real files in a scratch directory, then decodes the
 * stored bytes through the fixture to check each field. A base is built from a board and a data
 * path, given an area kind and opened. Messages are then selected by their 1-based index on that
 * board before being read, replaced, rewritten, deleted or locked. New messages take their number
 * and record position from the files as they stand under the lock on msginfo.bbs, so several tests
 * change the files behind an already opened base. Refused writes are checked, through snapshot, to
 * leave every file byte for byte as it was.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "areas/hudson_board_scan.h"
#include "config/area_record.h"
#include "msgbase/hudson_base.h"
#include "tests/support/hudson_fixture.h"
#include "tests/support/other_process_lock.h"
#include "tests/support/scratch_directory.h"

namespace vt {
namespace {

using testing::DecodedRecord;
using testing::HudsonMessage;
using testing::ScratchDirectory;

HudsonMessage message(int number, int board) {
  HudsonMessage m;
  m.number = number;
  m.board = board;
  return m;
}

std::vector<std::string> linesOf(const TextLineList& list) {
  std::vector<std::string> out;
  for (const TextLine& line : list) out.push_back(line.text);
  return out;
}

// The bytes of every base file, to show that nothing changed.
std::vector<std::string> snapshot(const ScratchDirectory& dir) {
  // Order matters: callers index the result as 0 msginfo, 1 msgidx, 2 msgtoidx, 3 msghdr and 4
  // msgtxt.
  std::vector<std::string> out;
  for (const char* name :
       {"msginfo.bbs", "msgidx.bbs", "msgtoidx.bbs", "msghdr.bbs", "msgtxt.bbs"}) {
    out.push_back(testing::readBytes(dir / name));
  }
  return out;
}

// Fills the header as the composer does for a new message.
void fillNewMessage(MessageHeader& h, const std::string& body) {
  h.clear();
  h.fromName = "Joe Sender";
  h.toName = "Jane Receiver";
  h.subject = "Test subject";
  h.origAddress.zone = 2, h.origAddress.net = 240, h.origAddress.node = 5;
  h.destAddress.zone = 1, h.destAddress.net = 123, h.destAddress.node = 45;
  h.dateWritten.hour = 8, h.dateWritten.minute = 3;
  h.dateWritten.day = 9, h.dateWritten.month = 1, h.dateWritten.year = 24;
  h.attributes = attr::kLocal | attr::kPrivate;
  h.timesRead = 1;
  h.cost = 7;
  h.replyTo = 4;
  h.replies[0] = 6;
  h.controlLines.append("\x01MSGID: 2:240/5 12345678\n");
  // Splits the body into lines that keep their line feed. A final piece without one runs to the
  // end of the body. An empty body adds no body lines, leaving only the MSGID control line.
  size_t start = 0;
  while (start < body.size()) {
    size_t end = body.find('\n', start);
    if (end == std::string::npos) end = body.size() - 1;
    h.bodyLines.append(body.substr(start, end - start + 1));
    start = end + 1;
  }
}

class HudsonWriteTest : public ::testing::Test {
 protected:
  // Sets the area kind before open, since the kind decides which export marks a write stores.
  // EXPECT rather than ASSERT lets the base be returned even when open fails.
  std::unique_ptr<HudsonBase> openBase(int board, uint32_t kind = kKindEchomail) {
    auto base = std::make_unique<HudsonBase>(board, dir_.path(), "", 0);
    base->setAreaKind(kind);
    EXPECT_TRUE(base->open()) << base->error();
    return base;
  }
  ScratchDirectory dir_;
};

TEST_F(HudsonWriteTest, NewMessageIsStoredFieldByFieldInAllFiles) {
  testing::writeHudson(dir_.path(), {message(1, 3), message(2, 4)});
  auto base = openBase(3);
  fillNewMessage(base->header(), "First line\nSecond line\n");
  ASSERT_TRUE(base->writeMessage(false)) << base->error();
  // Two messages exist, so the new number is highest + 1 = 3. toKey holds the 0-based record
  // position shared by the per-record files.
  EXPECT_EQ(base->header().number, 3u);
  EXPECT_EQ(base->header().toKey, 2u);  // the record index
  // The count is per board: message 1 and the new message are on board 3, while message 2 is on
  // board 4.
  EXPECT_EQ(base->messageCount(), 2u);
  EXPECT_EQ(base->indexToNumber(2), 3u);

  DecodedRecord r = testing::decodeRecord(dir_.path(), 2);
  EXPECT_EQ(r.indexNumber, 3);
  EXPECT_EQ(r.indexBoard, 3);
  EXPECT_EQ(r.toIndexName, "Jane Receiver");
  EXPECT_EQ(r.number, 3);
  EXPECT_EQ(r.board, 3);
  EXPECT_EQ(r.previousReply, 4);
  EXPECT_EQ(r.nextReply, 6);
  EXPECT_EQ(r.timesRead, 1);
  EXPECT_EQ(r.cost, 7);
  EXPECT_EQ(r.origZone, 2);
  EXPECT_EQ(r.origNet, 240);
  EXPECT_EQ(r.origNode, 5);
  EXPECT_EQ(r.destZone, 1);
  EXPECT_EQ(r.destNet, 123);
  EXPECT_EQ(r.destNode, 45);
  EXPECT_EQ(r.time, "08:03");
  // The test expects month 1 in the header to be stored as 02, so the header's month counts from
  // zero.
  EXPECT_EQ(r.date, "02-09-24");
  EXPECT_EQ(r.to, "Jane Receiver");
  EXPECT_EQ(r.from, "Joe Sender");
  EXPECT_EQ(r.subject, "Test subject");
  EXPECT_EQ(r.attributes, 0x0040 | 0x0008 | 0x0020);  // local, private, echomail mark
  EXPECT_EQ(r.firstBlock, 2);                         // behind the two generated messages' blocks
  EXPECT_EQ(r.blockCount, 1);
  // Control lines are stored first, and every line feed is stored as a carriage return.
  EXPECT_EQ(r.text, "\x01MSGID: 2:240/5 12345678\rFirst line\rSecond line\r");

  testing::DecodedInfo info = testing::decodeInfoFile(dir_.path());
  EXPECT_EQ(info.lowest, 1);
  EXPECT_EQ(info.highest, 3);
  EXPECT_EQ(info.total, 3);
  // active is indexed by board - 1: active[2] is board 3 with two messages, and active[3] is board
  // 4 with one.
  EXPECT_EQ(info.active[2], 2);
  EXPECT_EQ(info.active[3], 1);

  // Every file grew by exactly one record.
  EXPECT_EQ(std::filesystem::file_size(dir_ / "msgidx.bbs"), 3u * 3);
  // Record sizes are 3, 36, 187 and 256 bytes for msgidx, msgtoidx, msghdr and msgtxt, and each
  // file now holds three records.
  EXPECT_EQ(std::filesystem::file_size(dir_ / "msgtoidx.bbs"), 3u * 36);
  EXPECT_EQ(std::filesystem::file_size(dir_ / "msghdr.bbs"), 3u * 187);
  EXPECT_EQ(std::filesystem::file_size(dir_ / "msgtxt.bbs"), 3u * 256);
}

TEST_F(HudsonWriteTest, TextsOfEveryLengthReadBackIdentical) {
  struct Case {
    std::string name;
    std::string body;  // lines ending in line feeds
    int blocks;
  };
  std::string big;
  for (int i = 0; big.size() < 66000; ++i) big += "Line " + std::to_string(i) + " of a long text\n";
  const std::string prefix = "\x01MSGID: 2:240/5 12345678\n";  // 25 bytes stored ahead
  // Each block carries 255 bytes of text. The 25-byte prefix, 229 'x' and one line feed make 255,
  // which fits one block; one byte more needs a second block. The big case rounds up by the same
  // rule.
  const Case cases[] = {
      {"no body", "", 1},
      {"exactly 255 bytes", std::string(255 - prefix.size() - 1, 'x') + "\n", 1},
      {"exactly 256 bytes", std::string(256 - prefix.size() - 1, 'y') + "\n", 2},
      {"300 bytes", std::string(300 - prefix.size() - 1, 'z') + "\n", 2},
      {"over 64 KB", big, static_cast<int>((prefix.size() + big.size() + 254) / 255)},
  };
  testing::writeHudson(dir_.path(), std::vector<HudsonMessage>{});
  auto base = openBase(7);
  // All cases write into the same base. Each reread opens a fresh HudsonBase, so the text comes
  // from disk, and the newest message is at the last index.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fillNewMessage(base->header(), c.body);
    std::vector<std::string> written = linesOf(base->header().controlLines);
    for (const std::string& line : linesOf(base->header().bodyLines)) written.push_back(line);
    ASSERT_TRUE(base->writeMessage(false)) << base->error();
    uint32_t record = base->header().toKey;
    EXPECT_EQ(testing::decodeRecord(dir_.path(), static_cast<int>(record)).blockCount, c.blocks);

    auto reread = openBase(7);
    ASSERT_TRUE(reread->selectMessage(reread->messageCount()));
    ASSERT_TRUE(reread->readMessage(kReadText)) << reread->error();
    // readMessage returns control lines and body lines together in bodyLines, in the order they
    // were written.
    EXPECT_EQ(linesOf(reread->header().bodyLines), written);
    EXPECT_EQ(reread->header().subject, "Test subject");
  }
}

TEST_F(HudsonWriteTest, EmptyTextTakesNoBlocksAndReadsAsOneEmptyLine) {
  testing::writeHudson(dir_.path(), std::vector<HudsonMessage>{});
  auto base = openBase(1);
  base->header().clear();
  base->header().subject = "empty";
  ASSERT_TRUE(base->writeMessage(false));
  // An empty text takes no block and leaves msgtxt.bbs empty; reading it back gives one bare line
  // feed with textSize 0.
  EXPECT_EQ(testing::decodeRecord(dir_.path(), 0).blockCount, 0);
  EXPECT_EQ(std::filesystem::file_size(dir_ / "msgtxt.bbs"), 0u);
  ASSERT_TRUE(base->selectMessage(1));
  ASSERT_TRUE(base->readMessage(kReadText));
  EXPECT_EQ(linesOf(base->header().bodyLines), std::vector<std::string>{"\n"});
  EXPECT_EQ(base->header().textSize, 0u);
}

TEST_F(HudsonWriteTest, ExportMarksFollowTheAreaKindAndReadBackAsUnsent) {
  struct Case {
    uint32_t kind;
    AttributeSet attributes;
    int marks;
    bool unsent;
  };
  using namespace attr;
  // Only a locally written message that is neither sent nor received gets a mark: 0x20 in an
  // echomail area, 0x06 in a netmail area, none in a local area. The unsent flag read back follows
  // whether a mark was stored.
  const Case cases[] = {
      {kKindEchomail, kLocal, 0x20, true},
      {kKindNetmail, kLocal, 0x06, true},
      {kKindLocal, kLocal, 0, false},
      {kKindNetmail, kLocal | kSent, 0, false},
      {kKindEchomail, kLocal | kReceived, 0, false},
      {kKindEchomail, 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.kind) + " " + ::testing::PrintToString(c.attributes));
    ScratchDirectory dir;
    testing::writeHudson(dir.path(), std::vector<HudsonMessage>{});
    HudsonBase base(1, dir.path(), "", 0);
    base.setAreaKind(c.kind);
    ASSERT_TRUE(base.open());
    fillNewMessage(base.header(), "x\n");
    base.header().attributes = c.attributes | kUnsent;  // UNS itself is never stored
    ASSERT_TRUE(base.writeMessage(false));
    // The mask 0x26 covers both the echomail mark and the netmail marks.
    EXPECT_EQ(testing::decodeRecord(dir.path(), 0).attributes & 0x26, c.marks);
    ASSERT_TRUE(base.selectMessage(1));
    ASSERT_TRUE(base.readMessage(kReadHeader));
    EXPECT_EQ((base.header().attributes & kUnsent) != 0, c.unsent);
  }
}

TEST_F(HudsonWriteTest, TwoHundredBoardsAreCountedInOnePassAndWritesKeepTheCounts) {
  std::vector<HudsonMessage> messages;
  int number = 1;
  for (int board = 1; board <= 200; ++board) {
    // Each board gets board % 4 messages, so boards 4, 8, ..., 200 have none, and numbers run on
    // consecutively across boards.
    for (int i = 0; i < board % 4; ++i) messages.push_back(message(number++, board));
  }
  // The deleted message on board 17 must count neither in the scan nor in the info file's totals.
  HudsonMessage gone = message(number++, 17);
  gone.deleted = true;
  messages.push_back(gone);
  testing::writeHudson(dir_.path(), messages);
  // User 0 has read board 3 up to 5. Boards 1 and 2 took numbers 1 to 3, so board 3 holds 4, 5 and
  // 6.
  testing::writeLastRead(dir_.path(), 0, {{3, 5}, {200, 1000}});

  HudsonBoardCounts counts;
  ASSERT_TRUE(scanAllBoards(dir_.path(), "", 0, counts));
  for (int board = 1; board <= 200; ++board) {
    SCOPED_TRACE(board);
    EXPECT_EQ(counts.totalOf(board), static_cast<uint32_t>(board % 4));
  }
  EXPECT_EQ(counts.readOf(3), 2u);    // messages 4 and 5; 6 is unread
  EXPECT_EQ(counts.readOf(200), 0u);  // board 200 has none
  EXPECT_EQ(counts.readOf(199), 0u);

  // Two writes to board 200 and one to board 1 take both boards from 0 and 1 messages to 2.
  // Afterwards the info file's per-board counts must agree with a fresh scan for every board.
  for (int board : {200, 1, 200}) {
    auto base = openBase(board);
    fillNewMessage(base->header(), "hello\n");
    ASSERT_TRUE(base->writeMessage(false));
  }
  testing::DecodedInfo info = testing::decodeInfoFile(dir_.path());
  ASSERT_TRUE(scanAllBoards(dir_.path(), "", 0, counts));
  int total = 0;
  for (int board = 1; board <= 200; ++board) {
    SCOPED_TRACE(board);
    EXPECT_EQ(info.active[static_cast<size_t>(board - 1)], static_cast<int>(counts.totalOf(board)));
    total += static_cast<int>(counts.totalOf(board));
  }
  EXPECT_EQ(counts.totalOf(200), 2u);
  EXPECT_EQ(counts.totalOf(1), 2u);
  EXPECT_EQ(info.total, total);
  // number is one past the deleted message's number, so the three new messages got number, number
  // + 1 and number + 2.
  EXPECT_EQ(info.highest, number + 2);
}

TEST_F(HudsonWriteTest, ReplacingWritesTheTextAnewAndKeepsTheRecord) {
  testing::writeHudson(dir_.path(), {message(1, 2), message(2, 2), message(3, 2)});
  std::vector<std::string> before = snapshot(dir_);
  auto base = openBase(2, kKindNetmail);
  ASSERT_TRUE(base->selectMessage(2));
  fillNewMessage(base->header(), "Replaced text\n");
  base->header().number = 99;  // the stored number stays
  // With true, writeMessage replaces the selected message (index 2, record 1) instead of adding
  // one, so the count stays 3.
  ASSERT_TRUE(base->writeMessage(true)) << base->error();
  EXPECT_EQ(base->messageCount(), 3u);

  DecodedRecord r = testing::decodeRecord(dir_.path(), 1);
  EXPECT_EQ(r.number, 2);
  EXPECT_EQ(r.indexNumber, 2);
  EXPECT_EQ(r.subject, "Test subject");
  // The netmail area gives the replacement netmail marks, as for a new message.
  EXPECT_EQ(r.attributes & 0x26, 0x06);  // netmail marks
  EXPECT_EQ(r.firstBlock, 3);            // at the end; the old block is dead space
  EXPECT_EQ(r.text, "\x01MSGID: 2:240/5 12345678\rReplaced text\r");
  // Nothing else moved: the other records and msginfo.bbs are as they were.
  std::vector<std::string> after = snapshot(dir_);
  EXPECT_EQ(after[0], before[0]);
  // Only record 1's 187-byte header may differ. The text file keeps its old bytes as a prefix and
  // only grows.
  EXPECT_EQ(after[3].substr(0, 187), before[3].substr(0, 187));
  EXPECT_EQ(after[3].substr(2 * 187), before[3].substr(2 * 187));
  EXPECT_EQ(after[4].substr(0, before[4].size()), before[4]);
}

TEST_F(HudsonWriteTest, RewriteHeaderKeepsTextAndExportMarks) {
  HudsonMessage m = message(5, 1);
  m.attributes = 0x0040 | 0x0020;  // local, marked for echomail export
  m.text = "Original text\r";
  testing::writeHudson(dir_.path(), {m});
  auto base = openBase(1);
  ASSERT_TRUE(base->selectMessage(1));
  ASSERT_TRUE(base->readMessage(kReadText));
  base->header().subject = "New subject";
  // Setting the received flag adds 0x0010 and turns the name-index entry into "* Received *". The
  // 0x20 export mark, the text block and the index number all stay as they were.
  base->header().attributes |= attr::kReceived;
  base->header().timesRead = 2;
  ASSERT_TRUE(base->rewriteHeader()) << base->error();
  DecodedRecord r = testing::decodeRecord(dir_.path(), 0);
  EXPECT_EQ(r.subject, "New subject");
  EXPECT_EQ(r.timesRead, 2);
  EXPECT_EQ(r.attributes, 0x0040 | 0x0020 | 0x0010);
  EXPECT_EQ(r.firstBlock, 0);
  EXPECT_EQ(r.blockCount, 1);
  EXPECT_EQ(r.text, "Original text\r");
  EXPECT_EQ(r.toIndexName, "* Received *");
  EXPECT_EQ(r.indexNumber, 5);
  // The text file stays one block long, because rewriting a header writes no text.
  EXPECT_EQ(std::filesystem::file_size(dir_ / "msgtxt.bbs"), 256u);
}

TEST_F(HudsonWriteTest, DeleteMarksAllThreeRecordsAndTheCounts) {
  testing::writeHudson(dir_.path(), {message(1, 4), message(2, 9), message(3, 4), message(4, 4)});
  std::vector<std::string> before = snapshot(dir_);
  auto base = openBase(4);
  // Index 2 on board 4 is message 3 in record 2, because message 2 sits on board 9.
  ASSERT_TRUE(base->selectMessage(2));
  ASSERT_TRUE(base->deleteMessage()) << base->error();
  EXPECT_EQ(base->messageCount(), 2u);
  EXPECT_EQ(base->indexToNumber(2), 4u);  // the indices behind it moved down
  // A result of 0 means number 3 no longer has an index on the board.
  EXPECT_EQ(base->numberToIndex(3), 0u);

  DecodedRecord r = testing::decodeRecord(dir_.path(), 2);
  // The deleted record keeps its board and header number. It gets -1 as its index number, the "*
  // Deleted *" name entry and the deleted bit 1 in its attributes.
  EXPECT_EQ(r.indexNumber, -1);
  EXPECT_EQ(r.indexBoard, 4);
  EXPECT_EQ(r.toIndexName, "* Deleted *");
  EXPECT_EQ(r.attributes & 1, 1);
  EXPECT_EQ(r.number, 3);
  EXPECT_EQ(r.text, "Hello there\r");  // the text blocks stay
  testing::DecodedInfo info = testing::decodeInfoFile(dir_.path());
  // The total falls from 4 to 3, and board 4 (active[3]) falls from 3 to 2, while board 9 keeps
  // its one message.
  EXPECT_EQ(info.total, 3);
  EXPECT_EQ(info.active[3], 2);
  EXPECT_EQ(info.active[8], 1);

  // Every other record is untouched, so record k is the same message in all
  // three files for other programs.
  std::vector<std::string> after = snapshot(dir_);
  // Files 1 to 3 are msgidx, msgtoidx and msghdr, each holding four equal-sized records, and only
  // record 2 may differ. msginfo.bbs, file 0, is left out because its counts change.
  for (size_t file : {1u, 2u, 3u}) {
    size_t size = before[file].size() / 4;
    ASSERT_EQ(after[file].size(), before[file].size());
    for (size_t k : {0u, 1u, 3u}) {
      EXPECT_EQ(after[file].substr(k * size, size), before[file].substr(k * size, size));
    }
  }
  EXPECT_EQ(after[4], before[4]);

  auto reread = openBase(4);
  EXPECT_EQ(reread->messageCount(), 2u);
}

TEST_F(HudsonWriteTest, EditingLockSetsSentAndReceivedAndRestoresThem) {
  HudsonMessage sent = message(1, 1);
  // Message 1 already carries 0x0200, one of the two bits the lock sets, and must keep it after
  // the lock ends. Message 2 starts with no attributes.
  sent.attributes = 0x0200 | 0x0040;
  testing::writeHudson(dir_.path(), {sent, message(2, 1)});
  auto base = openBase(1);
  for (uint32_t index : {1u, 2u}) {
    SCOPED_TRACE(index);
    int original = testing::decodeRecord(dir_.path(), static_cast<int>(index - 1)).attributes;
    ASSERT_TRUE(base->selectMessage(index));
    ASSERT_TRUE(base->lockMessage());
    EXPECT_EQ(base->lockedMessage(), index);
    // The lock sets 0x0210, the sent and received bits, in the stored record on top of the
    // attributes it already had.
    EXPECT_EQ(testing::decodeRecord(dir_.path(), static_cast<int>(index - 1)).attributes,
              original | 0x0210);
    // Selecting the locked message again ends the lock.
    ASSERT_TRUE(base->selectMessage(index));
    EXPECT_EQ(base->lockedMessage(), 0u);
    EXPECT_EQ(testing::decodeRecord(dir_.path(), static_cast<int>(index - 1)).attributes, original);
  }
  ASSERT_TRUE(base->selectMessage(2));
  ASSERT_TRUE(base->lockMessage());
  ASSERT_TRUE(base->selectMessage(1));  // another message: the lock stays
  EXPECT_EQ(base->lockedMessage(), 2u);
  // Unlocking restores message 2's stored attributes to their original value of none.
  ASSERT_TRUE(base->unlockMessage());
  EXPECT_EQ(testing::decodeRecord(dir_.path(), 1).attributes, 0);
  EXPECT_TRUE(base->unlockMessage());  // nothing locked: nothing to do
}

TEST_F(HudsonWriteTest, ListReadsSeeOwnWritesAndFullReadsSeeOtherPrograms) {
  testing::writeHudson(dir_.path(), {message(1, 1), message(2, 1), message(3, 1)});
  auto base = openBase(1);
  // A header-only read of message 1 reads ahead over messages 2 and 3.
  ASSERT_TRUE(base->selectMessage(1));
  ASSERT_TRUE(base->readMessage(kReadHeader));
  ASSERT_TRUE(base->selectMessage(2));
  ASSERT_TRUE(base->readMessage(kReadText));
  base->header().subject = "Changed here";
  // The header-only pass below checks that the data read ahead earlier also reflects this rewrite.
  ASSERT_TRUE(base->rewriteHeader());
  for (uint32_t mode : {kReadHeader, kReadText}) {
    SCOPED_TRACE(mode);
    ASSERT_TRUE(base->selectMessage(1));
    ASSERT_TRUE(base->readMessage(mode));
    ASSERT_TRUE(base->selectMessage(2));
    ASSERT_TRUE(base->readMessage(mode));
    EXPECT_EQ(base->header().subject, "Changed here");
  }
  // Another program changes message 1; the reader's full read shows it.
  testing::HudsonMessage changed = message(1, 1);
  changed.subject = "Changed elsewhere";
  testing::HudsonFiles files = testing::buildHudson({changed});
  std::string headers = testing::readBytes(dir_ / "msghdr.bbs");
  // Only the first 187-byte header record is replaced; the rest of msghdr.bbs and the other files
  // stay unchanged.
  headers.replace(0, 187, files.header);
  testing::writeBytes(dir_ / "msghdr.bbs", headers);
  ASSERT_TRUE(base->selectMessage(1));
  ASSERT_TRUE(base->readMessage(kReadText));
  EXPECT_EQ(base->header().subject, "Changed elsewhere");
}

TEST_F(HudsonWriteTest, WriteTakesNumbersAndCountsFromTheFilesAsTheyAreUnderTheLock) {
  testing::writeHudson(dir_.path(), {message(1, 1), message(2, 2)});
  auto base = openBase(1);
  // A tosser adds two messages after the base was opened.
  testing::writeHudson(dir_.path(), {message(1, 1), message(2, 2), message(3, 2), message(4, 1)});
  fillNewMessage(base->header(), "mine\n");
  // The base was opened when two messages existed. The write still takes number 5 and record 4
  // from the rewritten files, and board 1 now has three messages.
  ASSERT_TRUE(base->writeMessage(false));
  EXPECT_EQ(base->header().number, 5u);
  EXPECT_EQ(base->header().toKey, 4u);
  testing::DecodedInfo info = testing::decodeInfoFile(dir_.path());
  EXPECT_EQ(info.highest, 5);
  EXPECT_EQ(info.total, 5);
  EXPECT_EQ(info.active[0], 3);
  EXPECT_EQ(info.active[1], 2);
  for (int k = 0; k < 4; ++k) EXPECT_EQ(testing::decodeRecord(dir_.path(), k).number, k + 1);

  // msginfo.bbs behind msgidx.bbs: the number is still never given twice.
  testing::HudsonFiles files = testing::buildHudson({message(1, 1), message(9, 1)});
  // Lowers the highest number kept in msginfo.bbs to 3, while msgidx.bbs holds number 9. The new
  // number follows the larger of the two: 9 + 1 = 10.
  testing::putWord(files.info, 2, 3);
  testing::writeHudson(dir_.path(), files);
  auto again = openBase(1);
  fillNewMessage(again->header(), "again\n");
  ASSERT_TRUE(again->writeMessage(false));
  EXPECT_EQ(again->header().number, 10u);
}

TEST_F(HudsonWriteTest, NewRecordNeverOverwritesAWholeRecordOfAnotherFile) {
  // msghdr.bbs holds one record more than msgidx.bbs (a tosser that died
  // between its writes): the new message goes behind it in all three files.
  testing::HudsonFiles files = testing::buildHudson({message(1, 1), message(2, 1)});
  // Cuts msgidx.bbs and msgtoidx.bbs to one record each, while msghdr.bbs keeps two. The new
  // record therefore goes at position 2, behind the longest file, and the stray byte does not
  // count as a record.
  files.index.resize(3);
  files.toIndex.resize(36);
  files.index += "\x7F";  // and a stray byte
  testing::writeHudson(dir_.path(), files);
  auto base = openBase(1);
  fillNewMessage(base->header(), "new\n");
  ASSERT_TRUE(base->writeMessage(false));
  EXPECT_EQ(base->header().toKey, 2u);
  EXPECT_EQ(testing::decodeRecord(dir_.path(), 1).number, 2);  // untouched
  DecodedRecord r = testing::decodeRecord(dir_.path(), 2);
  EXPECT_EQ(r.indexNumber, 3);
  EXPECT_EQ(r.number, 3);
  EXPECT_EQ(r.toIndexName, "Jane Receiver");
}

TEST_F(HudsonWriteTest, WritesThatCannotBeStoredAreRefusedWithNothingWritten) {
  struct Case {
    std::string name;
    void (*prepare)(testing::HudsonFiles&);
    uint32_t error;
    std::string detail;  // the file the error names, and what about it
    std::string body = "text\n";
  };
  // Message numbers stop at 32767, whether the highest comes from msginfo.bbs or from the index,
  // and a negative one counts as past that limit. msgtxt.bbs holds 65536 blocks of 256 bytes, and
  // a started block counts as used. The 301-byte body plus the 25-byte prefix needs two blocks
  // when only one is free.
  const Case cases[] = {
      {"highest number at its limit",
       [](testing::HudsonFiles& f) { testing::putWord(f.info, 2, 32767); }, kErrorFull,
       "msginfo.bbs: message numbers have reached 32767"},
      {"highest indexed number at its limit",
       [](testing::HudsonFiles& f) { testing::putWord(f.index, 0, 32767); }, kErrorFull,
       "msginfo.bbs: message numbers have reached 32767"},
      {"highest number negative", [](testing::HudsonFiles& f) { testing::putWord(f.info, 2, -3); },
       kErrorFull, "msginfo.bbs: message numbers have gone past 32767"},
      {"text file at its last block", [](testing::HudsonFiles& f) { f.text.resize(65536u * 256u); },
       kErrorFull, "msgtxt.bbs: all 65536 text blocks are used"},
      {"text file one short block before its last",
       [](testing::HudsonFiles& f) { f.text.resize(65535u * 256u + 1); }, kErrorFull,
       "msgtxt.bbs: all 65536 text blocks are used"},
      {"text longer than the blocks left",
       [](testing::HudsonFiles& f) { f.text.resize(65535u * 256u); }, kErrorFull,
       "msgtxt.bbs: 65535 of 65536 text blocks are used, the text needs 2",
       std::string(300, 'x') + "\n"},
      {"header pointing behind the end of the text file",
       [](testing::HudsonFiles& f) { testing::putWord(f.header, 10, 3); }, kErrorRead,
       "msgtxt.bbs: shorter than the message headers say (1 of 3 blocks)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDirectory dir;
    testing::HudsonFiles files = testing::buildHudson({message(1, 1)});
    c.prepare(files);
    testing::writeHudson(dir.path(), files);
    std::vector<std::string> before = snapshot(dir);
    HudsonBase base(1, dir.path(), "", 0);
    ASSERT_TRUE(base.open());
    fillNewMessage(base.header(), c.body);
    EXPECT_FALSE(base.writeMessage(false));
    EXPECT_EQ(base.error(), c.error);
    // The detail starts with the full path of the file it names inside the base directory.
    EXPECT_EQ(base.errorDetail().substr(0, dir.path().size() + 1), dir.path() + "/");
    EXPECT_NE(base.errorDetail().find(c.detail), std::string::npos) << base.errorDetail();
    // A refused write must release the base lock and leave every file, and the count held in
    // memory, as they were.
    EXPECT_FALSE(base.baseLocked());
    EXPECT_EQ(snapshot(dir), before);
    EXPECT_EQ(base.messageCount(), 1u);
  }
}

TEST_F(HudsonWriteTest, ShortLastTextBlockKeepsItsTextWhenTheNextMessageIsWritten) {
  // msgtxt.bbs ends inside the last message's block (a tosser that does not
  // pad, a cut copy): that message stays as it was, and the new text goes
  // behind its block. Cut points: just its text, some bytes of padding, one
  // byte short of a whole block, and a two-block text cut in its second.
  HudsonMessage longer = message(2, 1);
  // A two-block text, so that one case cuts the file inside a message's second block.
  longer.text = std::string(300, 'L') + "\r";
  struct Case {
    std::string name;
    HudsonMessage last;
    size_t keep;  // bytes of the last message's last block that remain
  } cases[] = {
      {"text only", message(2, 1), 1 + 12},
      {"some padding", message(2, 1), 100},
      {"one byte short", message(2, 1), 255},
      {"second block of two", longer, 1 + 46},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDirectory dir;
    testing::HudsonFiles files = testing::buildHudson({message(1, 1), c.last});
    // Drops the last 256-byte block and puts back only its first keep bytes.
    files.text.resize(files.text.size() - 256 + c.keep);
    testing::writeHudson(dir.path(), files);
    HudsonBase base(1, dir.path(), "", 0);
    ASSERT_TRUE(base.open());
    ASSERT_TRUE(base.selectMessage(2));
    ASSERT_TRUE(base.readMessage(kReadText)) << base.error();
    std::vector<std::string> lastBefore = linesOf(base.header().bodyLines);

    fillNewMessage(base.header(), "new text\n");
    ASSERT_TRUE(base.writeMessage(false)) << base.error();
    for (uint32_t index : {2u, 3u}) {
      ASSERT_TRUE(base.selectMessage(index));
      ASSERT_TRUE(base.readMessage(kReadText)) << base.error();
    }
    EXPECT_EQ(linesOf(base.header().bodyLines),
              (std::vector<std::string>{"\x01MSGID: 2:240/5 12345678\n", "new text\n"}));
    ASSERT_TRUE(base.selectMessage(2));
    ASSERT_TRUE(base.readMessage(kReadText));
    EXPECT_EQ(linesOf(base.header().bodyLines), lastBefore);
    // The new text starts at the first whole block after the cut. With "some padding" the file is
    // 256 + 100 = 356 bytes, so (356 + 255) / 256 = 2.
    EXPECT_EQ(testing::decodeRecord(dir.path(), 2).firstBlock,
              static_cast<int>((files.text.size() + 255) / 256));
  }
}

TEST_F(HudsonWriteTest, MissingIndexOfNamesIsCreatedOnWrite) {
  testing::writeHudson(dir_.path(), {message(1, 1)});
  std::filesystem::remove(dir_ / "msgtoidx.bbs");
  auto base = openBase(1);
  fillNewMessage(base->header(), "x\n");
  ASSERT_TRUE(base->writeMessage(false));
  // The write recreates msgtoidx.bbs with two 36-byte records, one for the existing message and
  // one for the new message.
  EXPECT_EQ(std::filesystem::file_size(dir_ / "msgtoidx.bbs"), 2u * 36);
  EXPECT_EQ(testing::decodeRecord(dir_.path(), 1).toIndexName, "Jane Receiver");
}

TEST_F(HudsonWriteTest, BaseLockIsTakenOnceAndWritesUnderAHeldLockKeepIt) {
  testing::writeHudson(dir_.path(), {message(1, 1)});
  auto base = openBase(1);
  // lockBase(true) takes the lock and lockBase(false) releases it. Each returns false when there
  // is nothing to change, as when releasing a lock that is not held or taking one that is.
  EXPECT_FALSE(base->lockBase(false));
  ASSERT_TRUE(base->lockBase(true));
  EXPECT_FALSE(base->lockBase(true));
  EXPECT_TRUE(base->baseLocked());
  // While the base holds the lock, another process cannot lock the first 406 bytes of msginfo.bbs.
  EXPECT_FALSE(testing::otherProcessCanLock(dir_ / "msginfo.bbs", 0, 406));
  fillNewMessage(base->header(), "x\n");
  ASSERT_TRUE(base->writeMessage(false));
  // A write made while the caller holds the lock leaves that lock held when it finishes.
  EXPECT_TRUE(base->baseLocked());
  ASSERT_TRUE(base->lockBase(false));
  EXPECT_TRUE(testing::otherProcessCanLock(dir_ / "msginfo.bbs", 0, 406));
  // The lock covers msginfo.bbs only up to its end.
  EXPECT_TRUE(testing::otherProcessCanLock(dir_ / "msginfo.bbs", 406, 1));
}

TEST_F(HudsonWriteTest, LockHeldByAnotherProcessMakesWritesFailWithNothingWritten) {
  testing::writeHudson(dir_.path(), {message(1, 1), message(2, 1)});
  struct Case {
    std::string name;
    bool (*run)(HudsonBase&);
  };
  // Each of these operations changes the files and so takes the base lock first, which is why all
  // five fail the same way.
  const Case cases[] = {
      {"new message", [](HudsonBase& b) { return b.writeMessage(false); }},
      {"replace", [](HudsonBase& b) { return b.selectMessage(1) && b.writeMessage(true); }},
      {"rewrite header", [](HudsonBase& b) { return b.selectMessage(1) && b.rewriteHeader(); }},
      {"delete", [](HudsonBase& b) { return b.selectMessage(1) && b.deleteMessage(); }},
      {"editing lock", [](HudsonBase& b) { return b.selectMessage(1) && b.lockMessage(); }},
  };
  // Another process holds the first 406 bytes of msginfo.bbs for the whole loop.
  testing::OtherProcessLock tosser(dir_ / "msginfo.bbs", 0, 406, -1);
  ASSERT_TRUE(tosser.held());
  std::vector<std::string> before = snapshot(dir_);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto base = openBase(1);
    fillNewMessage(base->header(), "blocked\n");
    auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(c.run(*base));
    auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_GE(waited, std::chrono::milliseconds(1400));  // the retries ran out
    EXPECT_EQ(base->error(), kErrorBaseLock);
    EXPECT_FALSE(base->baseLocked());
    // Running out of retries must leave neither partial writes nor a changed count.
    EXPECT_EQ(base->messageCount(), 2u);
    EXPECT_EQ(snapshot(dir_), before);
  }
  // Once the other process lets go, the same kind of write succeeds.
  tosser.finish();
  auto base = openBase(1);
  fillNewMessage(base->header(), "now\n");
  EXPECT_TRUE(base->writeMessage(false));
}

}  // namespace
}  // namespace vt
