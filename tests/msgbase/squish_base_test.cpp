/*
 * Exercises SquishBase against areas built byte by byte with SquishAreaBuilder and checked by
 * decoding the .sqd, .sqi and .sql files through SquishTestArea. The tests drive open, select,
 * read, write, delete, header rewrite, lock and last-read calls. They compare the decoded frames,
 * free chain, index hashes, high-water mark and UMSGID counter with the layout the expectations
 * spell out: a 256-byte base header, 28-byte frame headers and 238-byte message headers. Several
 * tests open two objects on one area, or hold the base lock from another process, to check what
 * each object sees of changes it did not make. The helpers at the top build fixture messages and
 * fill the header for new ones.
 */
#include "msgbase/squish_base.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "msgbase/name_keys.h"
#include "platform/clock.h"
#include "tests/msgbase/squish_test_area.h"
#include "tests/support/other_process_lock.h"

namespace vt {
namespace {

using testing::DecodedArea;
using testing::FixtureMessage;
using testing::joinLines;
using testing::setLines;
using testing::SquishAreaBuilder;
using testing::SquishTestArea;

// A text of textSize bytes: textSize - 1 'x' and a closing carriage return, so 5 gives "xxxx\r"
// and 0 gives an empty text.
FixtureMessage messageWithText(size_t textSize, const std::string& to = "All") {
  FixtureMessage message;
  message.to = to;
  message.text = std::string(textSize > 0 ? textSize - 1 : 0, 'x') + (textSize > 0 ? "\r" : "");
  return message;
}

// Fills the base's header for a new message with a text of `size` bytes
// (line end included) and no control lines.
void prepareNew(SquishBase& base, const std::string& to, size_t size) {
  MessageHeader& h = base.header();
  h.clear();
  h.fromName = "Writer";
  h.toName = to;
  h.subject = "Subject " + to;
  // The line feed is the line end setLines splits on. Written frames store each line with a
  // carriage return, so with no control lines a message takes 238 + 1 + size + 1 bytes.
  std::string text = size > 0 ? std::string(size - 1, 'y') + "\n" : "";
  setLines(h.bodyLines, text);
}

uint32_t writeNew(SquishBase& base, const std::string& to, size_t textSize) {
  prepareNew(base, to, textSize);
  EXPECT_TRUE(base.writeMessage(false)) << base.error();
  // The number the write gave the new message; in a new area these run 1, 2, 3.
  return base.header().number;
}

bool selectAndDelete(SquishBase& base, uint32_t index) {
  // Deleting acts on the selected message, so a failed selection skips the delete and gives false.
  return base.selectMessage(index) && base.deleteMessage();
}

TEST(SquishBase, OpeningAMissingAreaCreatesIt) {
  SquishTestArea area;
  auto base = area.base();
  ASSERT_TRUE(base->open()) << base->error();
  EXPECT_EQ(base->messageCount(), 0u);
  DecodedArea decoded = area.decode();
  EXPECT_EQ(decoded.problem, "");
  // A new area has a 256-byte base header and no frames, so the end of file equals the header
  // length and the first UMSGID to give out is 1.
  EXPECT_EQ(decoded.headerLength, 256);
  EXPECT_EQ(decoded.nextUmsgid, 1u);
  EXPECT_EQ(decoded.endOfFile, 256u);
  EXPECT_EQ(decoded.frameHeaderLength, 28);
  // Only the first 79 characters of the path are stored as the base name.
  EXPECT_EQ(decoded.baseName, area.path().substr(0, 79));
  EXPECT_EQ(area.sqd().size(), 256u);
  EXPECT_EQ(area.sqi().size(), 0u);
  // The last-read file is created along with the two data files.
  EXPECT_TRUE(std::filesystem::exists(area.file(".sql")));

  EXPECT_EQ(writeNew(*base, "Joe", 10), 1u);
  base->close();
  EXPECT_EQ(area.decode().problem, "");
}

TEST(SquishBase, AreaWithOnlyOneOfItsFilesIsMissing) {
  // With either data file present alone, open() refuses the area with error 5.
  for (const char* present : {".sqd", ".sqi"}) {
    SCOPED_TRACE(present);
    SquishTestArea area;
    { std::ofstream(area.file(present)) << std::string(256, '\0'); }
    auto base = area.base();
    EXPECT_FALSE(base->open());
    EXPECT_EQ(base->error(), 5u);
  }
}

TEST(SquishBase, NoPathIsAnError) {
  SquishBase base("", 0);
  EXPECT_FALSE(base.open());
  // An empty path makes open fail with error 3.
  EXPECT_EQ(base.error(), 3u);
}

TEST(SquishBase, ReadsHeaderFields) {
  FixtureMessage first;
  first.attributes = 0x00020000 | 0x00000101 | 0x00000004;  // private, local, read
  first.from = "Denis Chernayev";
  first.to = "Kostya Pakhomov";
  first.subject = "Re: Subject";
  first.orig = {2, 5030, 830, 57};
  first.dest = {2, 5020, 9696, 0};
  // dateWord and timeWord pack the stored date and time. The header gives them back with a
  // two-digit year and a zero-based month, so April 2012 reads as year 12, month 3.
  first.writtenDate = testing::dateWord(2012, 4, 19);
  first.writtenTime = testing::timeWord(19, 51, 2);
  first.arrivedDate = testing::dateWord(1999, 12, 31);
  first.arrivedTime = testing::timeWord(23, 59, 58);
  first.replyTo = 1;
  // Nine reply slots are filled, so the header's tenth slot stays 0.
  first.replies = {3, 4, 0, 0, 0, 0, 0, 0, 9};
  FixtureMessage second;
  second.attributes = 0x00000100 | 0x80000000;  // local, read marker, no UMSGID bit
  SquishTestArea area;
  area.write(SquishAreaBuilder().add(first).add(second).build());

  auto base = area.base();
  ASSERT_TRUE(base->open());
  ASSERT_EQ(base->messageCount(), 2u);
  ASSERT_TRUE(base->selectMessage(1));
  ASSERT_TRUE(base->readMessage(kReadHeader));
  const MessageHeader& h = base->header();
  EXPECT_EQ(h.fromName, "Denis Chernayev");
  EXPECT_EQ(h.toName, "Kostya Pakhomov");
  EXPECT_EQ(h.subject, "Re: Subject");
  EXPECT_EQ(formatAddress4D(h.origAddress), "2:5030/830.57");
  EXPECT_EQ(formatAddress4D(h.destAddress), "2:5020/9696");
  EXPECT_EQ(h.dateWritten.year, 12);
  EXPECT_EQ(h.dateWritten.month, 3);
  EXPECT_EQ(h.dateWritten.day, 19);
  EXPECT_EQ(h.dateWritten.hour, 19);
  EXPECT_EQ(h.dateWritten.minute, 51);
  EXPECT_EQ(h.dateWritten.second, 2);
  EXPECT_TRUE(h.hasArrivalDate);
  EXPECT_EQ(h.dateArrived.year, 99);
  EXPECT_EQ(h.dateArrived.second, 58);
  EXPECT_EQ(h.attributes, attr::kPrivate | attr::kLocal | attr::kReceived);
  // The read marker counts as one reading: timesRead is 0 here without it and 1 for message 2,
  // which has it.
  EXPECT_EQ(h.timesRead, 0);
  EXPECT_EQ(h.replyTo, 1u);
  EXPECT_EQ(h.replies[0], 3u);
  EXPECT_EQ(h.replies[1], 4u);
  EXPECT_EQ(h.replies[8], 9u);
  EXPECT_EQ(h.replies[9], 0u);
  EXPECT_EQ(h.number, 1u);
  EXPECT_EQ(h.index, 1u);
  // kReadHeader fills only the header fields; the body lines stay empty.
  EXPECT_TRUE(h.bodyLines.empty());  // header only

  ASSERT_TRUE(base->selectMessage(2));
  ASSERT_TRUE(base->readMessage(kReadHeader));
  EXPECT_EQ(base->header().attributes, attr::kLocal | attr::kUnsent);
  EXPECT_EQ(base->header().timesRead, 1);
  EXPECT_EQ(base->header().number, 2u);
  // releaseMessage succeeds once for a selected message, and a second call has nothing to release.
  EXPECT_TRUE(base->releaseMessage());
  EXPECT_FALSE(base->releaseMessage());
}

TEST(SquishBase, PersonalKeyComesFromTheIndexWithItsReadBit) {
  FixtureMessage unread = messageWithText(5, "Sysop");
  FixtureMessage read = messageWithText(5, "Sysop");
  read.attributes |= 0x4;
  SquishTestArea area;
  area.write(SquishAreaBuilder().add(unread).add(read).build());
  auto base = area.base();
  ASSERT_TRUE(base->open());
  ASSERT_TRUE(base->selectMessage(1));
  ASSERT_TRUE(base->readMessage(kReadToKey));
  // kReadToKey takes the key from the index record alone: the hash of the recipient name, plus
  // 0x80000000 when the message carries read bit 0x4. The expectations hash "SYSOP" and "sysop"
  // for the stored "Sysop", so case does not change the key.
  EXPECT_EQ(base->header().toKey, squishHash("SYSOP"));
  EXPECT_TRUE(base->header().toName.empty());  // nothing else is read
  ASSERT_TRUE(base->selectMessage(2));
  ASSERT_TRUE(base->readMessage(kReadToKey));
  EXPECT_EQ(base->header().toKey, squishHash("sysop") | 0x80000000u);
  EXPECT_NE(base->header().toKey, squishHash("sysop"));
}

TEST(SquishBase, ReadsControlInformationAndText) {
  struct Case {
    const char* name;
    std::string control;
    std::string text;
    std::string lines;  // bodyLines joined
  };
  // Control information is split at each 0x01 and loses trailing NULs. Text is split at carriage
  // returns, ends at its first NUL, drops line feeds, and keeps a last line without a carriage
  // return. 0x8D is kept as a byte with or without a CHRS line, and an empty message still gives
  // one empty line.
  const Case cases[] = {
      {"stored by length, no NULs",
       "\x01MSGID: 2:5020/1 abc\x01"
       "CHRS: CP866 2",
       "A\rB\r",
       "\x01MSGID: 2:5020/1 abc\n\x01"
       "CHRS: CP866 2\nA\nB\n"},
      {"our own NULs", std::string("\x01PID: x\0", 8), std::string("A\rB\r\0", 5),
       "\x01PID: x\nA\nB\n"},
      {"text ends at its first NUL", "", std::string("A\rB\0C\r", 6), "A\nB\n"},
      {"line feeds dropped", "", "A\r\nB\r\n", "A\nB\n"},
      {"last line without a carriage return", "", "A\rB", "A\nB\n"},
      {"0x8D is a letter with a character set",
       "\x01"
       "CHRS: CP866 2",
       "\x8D\xA0\r",
       "\x01"
       "CHRS: CP866 2\n\x8D\xA0\n"},
      {"0x8D is a letter without one", "", "\x90\x8D\r", "\x90\x8D\n"},
      {"bytes before the first 0x01 belong to no line",
       "junk\x01"
       "A: 1\x01"
       "B: 2",
       "T\r",
       "\x01"
       "A: 1\n\x01"
       "B: 2\nT\n"},
      {"empty control information and text", "", "", "\n"},
      {"control lines and no text",
       "\x01"
       "A: 1",
       "",
       "\x01"
       "A: 1\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FixtureMessage message;
    message.control = c.control;
    message.text = c.text;
    SquishTestArea area;
    area.write(SquishAreaBuilder().add(message).build());
    auto base = area.base();
    ASSERT_TRUE(base->open());
    ASSERT_TRUE(base->selectMessage(1));
    ASSERT_TRUE(base->readMessage(kReadText)) << base->error();
    EXPECT_EQ(joinLines(base->header().bodyLines), c.lines);
    // textSize counts the stored bytes of both parts, NULs included: 8 + 5 = 13 for the "our own
    // NULs" case.
    EXPECT_EQ(base->header().textSize, c.control.size() + c.text.size());
    EXPECT_EQ(base->header().subject, "Subject");  // the header is read as well
  }
}

TEST(SquishBase, LinkModeAloneReadsNoText) {
  FixtureMessage message;
  message.replyTo = 5;
  SquishTestArea area;
  area.write(SquishAreaBuilder().add(message).build());
  auto base = area.base();
  ASSERT_TRUE(base->open());
  ASSERT_TRUE(base->selectMessage(1));
  // kReadLinks alone fills replyTo but reads no text; adding kReadText on a second read brings the
  // body in.
  ASSERT_TRUE(base->readMessage(kReadLinks));
  EXPECT_EQ(base->header().replyTo, 5u);
  EXPECT_TRUE(base->header().bodyLines.empty());
  ASSERT_TRUE(base->readMessage(kReadLinks | kReadText));
  EXPECT_EQ(joinLines(base->header().bodyLines), "Hello\n");
}

TEST(SquishBase, WritesNewMessagesFrameByFrame) {
  SquishTestArea area;
  auto base = area.base();
  ASSERT_TRUE(base->open());
  MessageHeader& h = base->header();
  h.clear();
  h.fromName = "Writer";
  h.toName = "Reader";
  h.subject = "First";
  parseAddress(h.origAddress, "2:5020/1.3", FidoAddress());
  parseAddress(h.destAddress, "2:5020/2", FidoAddress());
  // Braced in the order second, minute, hour, day, zero-based month, two-digit year.
  h.dateWritten = {44, 7, 13, 5, 0, 99, 0, 0, 0};  // 5 Jan 1999 13:07:44
  h.attributes = attr::kPrivate | attr::kLocal | attr::kDirect;
  h.replyTo = 7;
  // Twelve replies are set so the frame can show how many it keeps.
  for (uint32_t i = 0; i < 12; ++i) h.replies[i] = 100 + i;
  setLines(h.controlLines, "\x01MSGID: 2:5020/1.3 1\n\x01PID: test\n");
  setLines(h.middleLines, "AREA-like middle\n");
  setLines(h.bodyLines, "Hello\nWorld\n");
  ASSERT_TRUE(base->writeMessage(false)) << base->error();
  EXPECT_EQ(base->header().number, 1u);
  EXPECT_EQ(base->header().index, 1u);

  h.clear();
  h.toName = "Sysop";
  h.attributes = attr::kReceived;
  h.timesRead = 2;
  setLines(h.bodyLines, "Second\n");
  ASSERT_TRUE(base->writeMessage(false)) << base->error();
  EXPECT_EQ(base->messageCount(), 2u);

  DecodedArea d = area.decode();
  ASSERT_EQ(d.problem, "");
  EXPECT_EQ(d.count, 2u);
  EXPECT_EQ(d.highest, 2u);
  EXPECT_EQ(d.nextUmsgid, 3u);
  EXPECT_EQ(d.endOfFile, area.sqd().size());
  ASSERT_EQ(d.messages.size(), 2u);
  const testing::DecodedFrame& one = d.messages[0];
  EXPECT_EQ(one.offset, 256u);
  // kDirect is not among the stored bits, and 0x00020000 is set on both frames written here.
  EXPECT_EQ(one.attributes, 0x00000101u | 0x00020000u);
  EXPECT_EQ(one.umsgid, 1u);
  EXPECT_EQ(one.from, "Writer");
  EXPECT_EQ(one.subject, "First");
  EXPECT_EQ(one.orig, (std::array<uint16_t, 4>{2, 5020, 1, 3}));
  EXPECT_EQ(one.writtenDate, testing::dateWord(1999, 1, 5));
  EXPECT_EQ(one.writtenTime, testing::timeWord(13, 7, 44));
  EXPECT_EQ(one.arrivedDate, 0);  // no arrival date
  EXPECT_EQ(one.replyTo, 7u);
  EXPECT_EQ(one.replies[0], 100u);
  EXPECT_EQ(one.replies[8], 108u);  // nine are stored
  // Each control line is stored behind its 0x01 without its line feed, and one NUL closes the
  // block: 20 + 10 bytes of lines plus the NUL make 31.
  EXPECT_EQ(one.control, std::string("\x01MSGID: 2:5020/1.3 1\x01PID: test\0", 31));
  EXPECT_EQ(one.controlLength, 31u);
  // Middle lines come before body lines, each ending in a carriage return, with one closing NUL:
  // 17 + 6 + 6 + 1 = 30.
  EXPECT_EQ(one.text, std::string("AREA-like middle\rHello\rWorld\r\0", 30));
  // 238 header bytes + 31 + 30 = 299. A frame made at the end of the file has no slack, so its
  // length equals the message length.
  EXPECT_EQ(one.messageLength, 238u + 31u + 30u);
  EXPECT_EQ(one.frameLength, one.messageLength);
  const testing::DecodedFrame& two = d.messages[1];
  // The second frame follows right after the first: 256 + 28 + 299 = 583.
  EXPECT_EQ(two.offset, 256u + 28u + one.frameLength);
  EXPECT_EQ(two.attributes, 0x00000004u | 0x00020000u | 0x00080000u | 0x80000000u);
  // A message without control lines still stores one NUL of control information.
  EXPECT_EQ(two.control, std::string(1, '\0'));
  // Message 2 was written with kReceived, so its index hash carries the read bit.
  EXPECT_EQ(d.index[1].hash, testing::referenceSquishHash("Sysop") | 0x80000000u);

  // And back through the base.
  ASSERT_TRUE(base->selectMessage(1));
  ASSERT_TRUE(base->readMessage(kReadText));
  EXPECT_EQ(joinLines(base->header().bodyLines),
            "\x01MSGID: 2:5020/1.3 1\n\x01PID: test\nAREA-like middle\nHello\nWorld\n");
  // Read back, the attributes are private, local and unsent; kDirect does not survive the round
  // trip.
  EXPECT_EQ(base->header().attributes, attr::kPrivate | attr::kLocal | attr::kUnsent);
}

TEST(SquishBase, DeletingKeepsNumbersAndFreesTheFrame) {
  SquishTestArea area;
  area.write(SquishAreaBuilder()
                 .add(messageWithText(100))
                 .add(messageWithText(500))
                 .add(messageWithText(100))
                 .build());
  auto base = area.base();
  ASSERT_TRUE(base->open());
  // The offset of message 2's frame before the delete, to look for it in the free chain
  // afterwards.
  uint32_t freed = area.decode().messages[1].offset;
  ASSERT_TRUE(selectAndDelete(*base, 2)) << base->error();
  EXPECT_EQ(base->messageCount(), 2u);
  EXPECT_EQ(base->indexToNumber(1), 1u);
  EXPECT_EQ(base->indexToNumber(2), 3u);
  EXPECT_EQ(base->numberToIndex(2), 0u);
  // Numbers do not move on a delete: index 2 now holds number 3, and number 2 has no index.
  EXPECT_EQ(base->numberToIndex(3), 2u);

  DecodedArea d = area.decode();
  ASSERT_EQ(d.problem, "");
  EXPECT_EQ(d.count, 2u);
  // Two index records remain, 12 bytes each.
  EXPECT_EQ(area.sqi().size(), 24u);
  ASSERT_EQ(d.freeFrames.size(), 1u);
  EXPECT_EQ(d.freeFrames[0].offset, freed);
  // The freed frame joins the free chain as type 1, and message 1's next link now skips to message
  // 3.
  EXPECT_EQ(d.freeFrames[0].type, 1);
  EXPECT_EQ(d.messages[0].next, d.messages[1].offset);

  // Writing a smaller message reuses the freed frame; the end of file stays.
  uint32_t end = d.endOfFile;
  // A 100-byte text needs 238 + 1 + 100 + 1 = 340 bytes, which the freed 738-byte frame holds. The
  // new message gets number 4, not the deleted 2.
  EXPECT_EQ(writeNew(*base, "Joe", 100), 4u);
  d = area.decode();
  ASSERT_EQ(d.problem, "");
  EXPECT_EQ(d.endOfFile, end);
  EXPECT_TRUE(d.freeFrames.empty());
  EXPECT_EQ(d.index.back().offset, freed);
  EXPECT_EQ(d.messages.back().offset, freed);
  EXPECT_EQ(d.messages.back().frameLength, 238u + 500u);  // the frame keeps its room

  // Deleting everything empties both chains' message side.
  while (base->messageCount() > 0) ASSERT_TRUE(selectAndDelete(*base, 1));
  d = area.decode();
  ASSERT_EQ(d.problem, "");
  EXPECT_EQ(d.firstFrame, 0u);
  EXPECT_EQ(d.lastFrame, 0u);
  // The index file shrinks to nothing, while the data file keeps all three frames as free ones.
  EXPECT_EQ(d.freeFrames.size(), 3u);
  EXPECT_EQ(area.sqi().size(), 0u);
}

TEST(SquishBase, DeleteOutOfRangeAndHighWaterMark) {
  struct Case {
    uint32_t highWater;
    uint32_t deleted;
    uint32_t expected;
  };
  // The high-water mark drops by one when the deleted index is at or below it (3 to 2, 2 to 1). It
  // stays put when the deletion lies above it (1 stays 1) or when the mark is 0.
  const Case cases[] = {{3, 2, 2}, {2, 2, 1}, {1, 2, 1}, {0, 1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.highWater * 10 + c.deleted);
    SquishAreaBuilder builder;
    builder.highWater = c.highWater;
    SquishTestArea area;
    area.write(
        builder.add(messageWithText(5)).add(messageWithText(5)).add(messageWithText(5)).build());
    auto base = area.base();
    ASSERT_TRUE(base->open());
    ASSERT_TRUE(selectAndDelete(*base, c.deleted));
    EXPECT_EQ(area.decode().highWater, c.expected);
  }
  SquishTestArea area;
  auto base = area.base();
  ASSERT_TRUE(base->open());
  // On an empty area nothing is selected, so deleteMessage fails with error 5.
  EXPECT_FALSE(base->deleteMessage());
  EXPECT_EQ(base->error(), 5u);
}

TEST(SquishBase, NewMessagesTakeTheFirstFreeFrameWithRoom) {
  struct Case {
    const char* name;
    std::vector<uint32_t> freeRooms;  // in free chain order
    size_t textSize;
    int taken;  // index into freeRooms, or -1 for a new frame at the end
  };
  // A new message needs 240 + text bytes, so 60 fills 300 exactly and 61 is one byte over. With
  // rooms 50, 1000 and 300, a 280-byte message takes 1000, the first that fits, not the closer
  // 300.
  const Case cases[] = {
      {"exact fit", {300}, 300 - 240, 0},
      {"first with room, not the best", {50, 1000, 300}, 40, 1},
      {"none with room", {50, 100}, 200, -1},
      {"one byte short", {300}, 300 - 239, -1},
      {"empty free chain", {}, 10, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SquishAreaBuilder builder;
    builder.add(messageWithText(5));
    for (uint32_t room : c.freeRooms) builder.addFree(room);
    SquishAreaBuilder::Built built = builder.build();
    SquishTestArea area;
    area.write(built);
    auto base = area.base();
    ASSERT_TRUE(base->open());
    prepareNew(*base, "Joe", c.textSize);  // 238 + 1 + text + 1 bytes
    ASSERT_TRUE(base->writeMessage(false)) << base->error();
    DecodedArea d = area.decode();
    ASSERT_EQ(d.problem, "");
    uint32_t offset = d.index.back().offset;
    if (c.taken < 0) {
      // Without a fitting free frame, the message goes at the old end of file, and the end moves
      // by a 28-byte frame header plus the message.
      EXPECT_EQ(offset, built.sqd.size());
      EXPECT_EQ(d.endOfFile, built.sqd.size() + 28 + 238 + 1 + c.textSize + 1);
      EXPECT_EQ(d.freeFrames.size(), c.freeRooms.size());
    } else {
      // A reused frame leaves the end of file where it was and the free chain one frame shorter.
      EXPECT_EQ(offset, built.freeOffsets[c.taken]);
      EXPECT_EQ(d.endOfFile, built.sqd.size());
      EXPECT_EQ(d.freeFrames.size(), c.freeRooms.size() - 1);
    }
  }
}

TEST(SquishBase, ReplacingWritesInPlaceOrMoves) {
  struct Case {
    const char* name;
    size_t oldText;
    uint32_t oldSlack;
    std::vector<uint32_t> freeRooms;
    size_t newText;
    enum { InPlace, FreeFrame, End } where;
  };
  // The expectations put a free frame with room ahead of writing in place, so even a shorter text
  // moves into the free 1000-byte frame. Without one, the text is written in place when the old
  // frame's room, slack included, holds it, and otherwise at the end of the file.
  const Case cases[] = {
      {"shorter text stays", 500, 0, {}, 100, Case::InPlace},
      {"longer text within the slack stays", 100, 400, {}, 300, Case::InPlace},
      {"a free frame with room comes first", 500, 0, {1000}, 100, Case::FreeFrame},
      {"too long moves to the end", 100, 0, {50}, 300, Case::End},
      {"too long takes a free frame with room", 100, 0, {50, 600}, 300, Case::FreeFrame},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SquishAreaBuilder builder;
    FixtureMessage old = messageWithText(c.oldText, "Old");
    // slack is room in the old frame beyond its message, so 100 + 400 bytes hold the 300-byte
    // text.
    old.slack = c.oldSlack;
    builder.add(messageWithText(5)).add(old).add(messageWithText(5));
    for (uint32_t room : c.freeRooms) builder.addFree(room);
    SquishAreaBuilder::Built built = builder.build();
    SquishTestArea area;
    area.write(built);
    auto base = area.base();
    ASSERT_TRUE(base->open());
    ASSERT_TRUE(base->selectMessage(2));
    ASSERT_TRUE(base->readMessage(kReadText));
    std::string text(c.newText - 1, 'n');
    setLines(base->header().bodyLines, text + "\n");
    base->header().toName = "New";
    // Replacing keeps the message's number and its place in the index.
    ASSERT_TRUE(base->writeMessage(true)) << base->error();
    EXPECT_EQ(base->header().number, 2u);
    EXPECT_EQ(base->current(), 2u);

    DecodedArea d = area.decode();
    ASSERT_EQ(d.problem, "");
    ASSERT_EQ(d.messages.size(), 3u);
    EXPECT_EQ(d.index[1].umsgid, 2u);
    EXPECT_EQ(d.messages[1].to, "New");
    EXPECT_EQ(d.messages[1].text, text + "\r" + std::string(1, '\0'));
    uint32_t oldOffset = built.messageOffsets[1];
    uint32_t now = d.index[1].offset;
    // The old frame counts as freed when its offset turns up in the decoded free chain.
    bool oldIsFree =
        std::any_of(d.freeFrames.begin(), d.freeFrames.end(),
                    [&](const testing::DecodedFrame& f) { return f.offset == oldOffset; });
    switch (c.where) {
      case Case::InPlace:
        EXPECT_EQ(now, oldOffset);
        EXPECT_FALSE(oldIsFree);
        EXPECT_EQ(d.endOfFile, built.sqd.size());
        break;
      case Case::FreeFrame:
        EXPECT_NE(now, oldOffset);
        EXPECT_TRUE(std::find(built.freeOffsets.begin(), built.freeOffsets.end(), now) !=
                    built.freeOffsets.end());
        EXPECT_TRUE(oldIsFree);
        EXPECT_EQ(d.endOfFile, built.sqd.size());
        break;
      case Case::End:
        // The moved message starts at the old end of file, and its old frame is freed.
        EXPECT_EQ(now, built.sqd.size());
        EXPECT_TRUE(oldIsFree);
        break;
    }
  }
}

TEST(SquishBase, UmsgidsAreNeverGivenOutTwice) {
  SquishTestArea area;
  auto base = area.base();
  ASSERT_TRUE(base->open());
  EXPECT_EQ(writeNew(*base, "A", 5), 1u);
  EXPECT_EQ(writeNew(*base, "B", 5), 2u);
  EXPECT_EQ(writeNew(*base, "C", 5), 3u);
  ASSERT_TRUE(selectAndDelete(*base, 3));
  // Deleting the highest message does not hand its UMSGID 3 out again.
  EXPECT_EQ(writeNew(*base, "D", 5), 4u);
  while (base->messageCount() > 0) ASSERT_TRUE(selectAndDelete(*base, 1));
  // Even with the area empty, the next UMSGID goes on from 5.
  EXPECT_EQ(writeNew(*base, "E", 5), 5u);
  base->close();
  ASSERT_TRUE(base->open());
  // The counter lives in the files, so reopening continues at 6.
  EXPECT_EQ(writeNew(*base, "F", 5), 6u);
  EXPECT_EQ(area.decode().problem, "");

  // A header whose next UMSGID lags behind the index does not break the order.
  SquishAreaBuilder builder;
  builder.nextUmsgid = 2;
  FixtureMessage high = messageWithText(5);
  high.umsgid = 9;
  SquishTestArea lagging;
  lagging.write(builder.add(messageWithText(5)).add(high).build());
  auto other = lagging.base();
  ASSERT_TRUE(other->open());
  // With UMSGID 9 in the index and the header's counter at 2, the new message takes 10, one above
  // the highest, and the counter becomes 11.
  EXPECT_EQ(writeNew(*other, "G", 5), 10u);
  EXPECT_EQ(lagging.decode().nextUmsgid, 11u);
}

TEST(SquishBase, LastReadPointers) {
  SquishTestArea area;
  {
    SquishAreaBuilder builder;
    for (int i = 0; i < 4; ++i) builder.add(messageWithText(5));
    area.write(builder.build());
  }
  auto user3 = area.base(3);
  ASSERT_TRUE(user3->open());
  EXPECT_EQ(user3->lastRead(), 0u);  // a user beyond the end of the file
  EXPECT_EQ(user3->error(), 0u);
  // Setting user 3's pointer writes one 4-byte little-endian value at offset 3 × 4 and fills users
  // 0 to 2 with zeros, so the file grows to 16 bytes.
  ASSERT_TRUE(user3->setLastRead(3));
  std::string sql = area.sql();
  ASSERT_EQ(sql.size(), 16u);
  EXPECT_EQ(sql.substr(0, 12), std::string(12, '\0'));
  EXPECT_EQ(testing::getLe(sql, 12, 4), 3u);
  EXPECT_EQ(user3->lastRead(), 3u);

  struct Case {
    uint32_t setIndex;
    uint32_t deleteIndex;  // 0: none
    uint32_t stored;
    uint32_t lastRead;
  };
  // The stored value equals the index here, since the four messages are numbered 1 to 4. An index
  // of 0, or one past the count, stores 0 and still succeeds.
  const Case cases[] = {
      {2, 0, 2, 2}, {3, 3, 3, 2},  // the message read last is gone: the next lower one
      {1, 1, 1, 0},                // nothing lower
      {0, 0, 0, 0},                // out of range stores 0
      {9, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setIndex * 10 + c.deleteIndex);
    SquishTestArea one;
    SquishAreaBuilder builder;
    for (int i = 0; i < 4; ++i) builder.add(messageWithText(5));
    one.write(builder.build());
    auto base = one.base(0);
    ASSERT_TRUE(base->open());
    ASSERT_TRUE(base->setLastRead(c.setIndex));
    EXPECT_EQ(testing::getLe(one.sql(), 0, 4), c.stored);
    if (c.deleteIndex != 0) {
      ASSERT_TRUE(selectAndDelete(*base, c.deleteIndex));
    }
    EXPECT_EQ(base->lastRead(), c.lastRead);
  }

  auto tooHigh = area.base(kMaxSquishLastReadUser + 1);
  ASSERT_TRUE(tooHigh->open());
  // Users above kMaxSquishLastReadUser can open the area but cannot store a pointer (error 4).
  EXPECT_FALSE(tooHigh->setLastRead(1));
  EXPECT_EQ(tooHigh->error(), 4u);
}

TEST(SquishBase, EditingLockMarks) {
  struct Case {
    uint32_t stored;       // local and locked bits before
    uint32_t whileLocked;  // the same bits while locked
    uint32_t savedMarks;
  };
  // While locked, the stored bits read 0x40000000 with 0x100 cleared. savedMarks keeps what was
  // there: 1 for 0x100 and 2 for 0x40000000, so a message with both gives 3.
  const Case cases[] = {
      {0x00000100, 0x40000000, 1},
      {0x00000000, 0x40000000, 0},
      {0x40000100, 0x40000000, 3},
      {0x40000000, 0x40000000, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    FixtureMessage message = messageWithText(5);
    message.attributes = 0x00020000 | 0x1 | c.stored;
    SquishTestArea area;
    area.write(SquishAreaBuilder().add(messageWithText(5)).add(message).build());
    auto base = area.base();
    ASSERT_TRUE(base->open());
    ASSERT_TRUE(base->selectMessage(2));
    ASSERT_TRUE(base->lockMessage()) << base->error();
    EXPECT_EQ(base->lockedMessage(), 2u);
    EXPECT_EQ(base->savedMarks(), c.savedMarks);
    EXPECT_EQ(area.decode().messages[1].attributes & 0x40000100u, c.whileLocked);
    // Bit 0x1 is left alone by the lock.
    EXPECT_EQ(area.decode().messages[1].attributes & 0x1u, 0x1u);
    // Selecting another message keeps the lock; selecting it again ends it.
    ASSERT_TRUE(base->selectMessage(1));
    EXPECT_EQ(base->lockedMessage(), 2u);
    ASSERT_TRUE(base->selectMessage(2));
    EXPECT_EQ(base->lockedMessage(), 0u);
    // Unlocking writes back exactly the attributes stored before the lock, whatever mix of 0x100
    // and 0x40000000 they held.
    EXPECT_EQ(area.decode().messages[1].attributes, 0x00020000u | 0x1u | c.stored);
    EXPECT_EQ(area.decode().problem, "");
  }
  SquishTestArea area;
  auto base = area.base();
  ASSERT_TRUE(base->open());
  EXPECT_FALSE(base->unlockMessage());  // nothing locked
  EXPECT_FALSE(base->lockMessage());    // nothing selected
  // Locking with no message selected gives the same error 6 as an out-of-range selection.
  EXPECT_EQ(base->error(), 6u);
}

TEST(SquishBase, RewritingAHeaderLeavesTheTextAndKeepsForeignFields) {
  FixtureMessage message = messageWithText(50, "Reader");
  message.attributes = 0x00020000 | 0x00100000;  // a bit this program does not know
  message.utcOffset = 180;
  message.control = "\x01MSGID: 1:2/3 4";
  SquishTestArea area;
  SquishAreaBuilder::Built built =
      SquishAreaBuilder().add(messageWithText(5)).add(message).add(messageWithText(5)).build();
  area.write(built);
  auto base = area.base();
  ASSERT_TRUE(base->open());
  ASSERT_TRUE(base->selectMessage(2));
  ASSERT_TRUE(base->readMessage(kReadHeader));
  base->header().subject = "Changed";
  base->header().attributes |= attr::kReceived;
  base->header().replyTo = 1;
  base->header().replies[0] = 3;
  // rewriteHeader writes the message header and the index record in place, leaving control
  // information and text alone.
  ASSERT_TRUE(base->rewriteHeader()) << base->error();

  DecodedArea d = area.decode();
  ASSERT_EQ(d.problem, "");  // also checks the index hash and its read bit
  const testing::DecodedFrame& frame = d.messages[1];
  EXPECT_EQ(frame.offset, built.messageOffsets[1]);
  EXPECT_EQ(frame.subject, "Changed");
  // Setting kReceived adds stored bit 0x4, while the unknown 0x00100000 bit and the stored UTC
  // offset survive.
  EXPECT_EQ(frame.attributes, 0x00020000u | 0x00100000u | 0x4u);
  EXPECT_EQ(frame.utcOffset, 180);
  EXPECT_EQ(frame.replyTo, 1u);
  EXPECT_EQ(frame.replies[0], 3u);
  EXPECT_EQ(frame.control, message.control);
  EXPECT_EQ(frame.text, message.text);
  EXPECT_EQ(d.index[1].hash, testing::referenceSquishHash("Reader") | 0x80000000u);
  // Nothing but the message header and the index record changed.
  std::string sqd = area.sqd();
  // The message header starts after the 28-byte frame header. Every byte before it and after its
  // 238 bytes must match the built file.
  size_t headerAt = built.messageOffsets[1] + 28;
  EXPECT_EQ(sqd.substr(0, headerAt), built.sqd.substr(0, headerAt));
  EXPECT_EQ(sqd.substr(headerAt + 238), built.sqd.substr(headerAt + 238));
}

TEST(SquishBase, ABatchHoldsTheLockAndWritesEachChangeAtOnce) {
  SquishTestArea area;
  area.write(SquishAreaBuilder().add(messageWithText(5)).add(messageWithText(5)).build());
  auto base = area.base();
  ASSERT_TRUE(base->open());
  EXPECT_FALSE(base->lockBase(true));  // the write path locks by itself
  ASSERT_TRUE(base->holdForBatch(true));
  // A second hold fails while the first is in place.
  EXPECT_FALSE(base->holdForBatch(true));
  // While the hold lasts, another process cannot lock byte 0 of the .sqd file, the byte whose lock
  // stops writes elsewhere in these tests.
  EXPECT_FALSE(testing::otherProcessCanLock(area.file(".sqd"), 0, 1));
  for (uint32_t index : {2u, 1u}) {
    ASSERT_TRUE(base->selectMessage(index));
    ASSERT_TRUE(base->readMessage(kReadHeader));
    base->header().subject = "Batch " + std::to_string(index);
    ASSERT_TRUE(base->rewriteHeader()) << base->error();
    // In the files at once, though the lock is still held.
    DecodedArea d = area.decode();
    ASSERT_EQ(d.problem, "");
    EXPECT_EQ(d.messages[index - 1].subject, "Batch " + std::to_string(index));
  }
  ASSERT_TRUE(base->selectMessage(2));
  ASSERT_TRUE(base->readMessage(kReadHeader));
  EXPECT_EQ(base->header().subject, "Batch 2");  // read back under the lock
  EXPECT_TRUE(base->holdForBatch(false));
  // Releasing again after the hold has ended fails.
  EXPECT_FALSE(base->holdForBatch(false));
  EXPECT_TRUE(testing::otherProcessCanLock(area.file(".sqd"), 0, 1));
  EXPECT_EQ(area.decode().problem, "");
}

TEST(SquishBase, SelectingOutOfRange) {
  SquishTestArea area;
  area.write(SquishAreaBuilder().add(messageWithText(5)).add(messageWithText(5)).build());
  auto base = area.base();
  ASSERT_TRUE(base->open());
  ASSERT_TRUE(base->selectMessage(2));
  for (uint32_t index : {0u, 3u}) {
    // Out-of-range selections fail with error 6 and leave the selection where it was.
    EXPECT_FALSE(base->selectMessage(index));
    EXPECT_EQ(base->error(), 6u);
    EXPECT_EQ(base->current(), 2u);
  }
  EXPECT_EQ(base->numberToIndex(0), 0u);
  EXPECT_EQ(base->indexToNumber(3), 0u);
  EXPECT_FALSE(base->lockBase(true));
  EXPECT_FALSE(base->lockBase(false));
}

TEST(SquishBase, TrimmingMakesRoomBehindTheSkippedMessages) {
  SquishAreaBuilder builder;
  // At most three messages, with the first one kept, so a fourth write trims the oldest message
  // behind it.
  builder.maxMessages = 3;
  builder.skip = 1;
  for (int i = 0; i < 3; ++i) builder.add(messageWithText(5));
  SquishTestArea area;
  area.write(builder.build());
  auto base = area.base();
  ASSERT_TRUE(base->open());
  EXPECT_EQ(writeNew(*base, "A", 3), 4u);  // fits the trimmed frame exactly
  EXPECT_EQ(base->messageCount(), 3u);
  EXPECT_EQ(base->indexToNumber(1), 1u);  // skipped
  EXPECT_EQ(base->indexToNumber(2), 3u);  // the oldest behind it went
  EXPECT_EQ(base->indexToNumber(3), 4u);
  DecodedArea d = area.decode();
  EXPECT_EQ(d.problem, "");
  // The trimmed frame was free before the new message looked for one.
  EXPECT_TRUE(d.freeFrames.empty());
}

TEST(SquishBase, WriteDeleteWriteCycleReusesFrames) {
  // Four size classes; a window of 100 live messages, the oldest deleted
  // before each new one is written.
  const size_t sizes[] = {100, 700, 2500, 9000};
  SquishTestArea area;
  auto base = area.base();
  ASSERT_TRUE(base->open());
  for (int i = 0; i < 10000; ++i) {
    if (base->messageCount() >= 100) {
      ASSERT_TRUE(selectAndDelete(*base, 1)) << i;
    }
    prepareNew(*base, "User", sizes[i % 4]);
    ASSERT_TRUE(base->writeMessage(false)) << i << " " << base->error();
  }
  DecodedArea d = area.decode();
  ASSERT_EQ(d.problem, "");
  uint64_t live = 0;
  for (const testing::DecodedFrame& frame : d.messages) live += 28 + frame.messageLength;
  uint64_t oneOfEach = 0;
  for (size_t size : sizes) oneOfEach += 28 + 238 + 1 + size + 1;
  // The data file may exceed the base header and the live frames by at most one frame of each size
  // class. Growth beyond that would mean freed frames were not taken again.
  EXPECT_LE(area.sqd().size(), 256 + live + oneOfEach);
  // 10000 writes hand out UMSGIDs 1 to 10000, so the counter ends at 10001.
  EXPECT_EQ(d.nextUmsgid, 10001u);
}

TEST(SquishBase, AnotherProgramHoldingTheBaseLockStopsWrites) {
  SquishTestArea area;
  area.write(SquishAreaBuilder().add(messageWithText(5)).build());
  std::string sqdBefore = area.sqd();
  std::string sqiBefore = area.sqi();
  auto base = area.base();
  ASSERT_TRUE(base->open());
  // Another process takes the lock on byte 0 of the .sqd file.
  testing::OtherProcessLock holder(area.file(".sqd"), 0, 1, -1);
  ASSERT_TRUE(holder.held());
  prepareNew(*base, "Joe", 10);
  EXPECT_FALSE(base->writeMessage(false));
  // Error 9 means the base lock could not be taken, and both files stay byte for byte as they
  // were.
  EXPECT_EQ(base->error(), 9u);
  ASSERT_TRUE(base->selectMessage(1));
  EXPECT_FALSE(base->deleteMessage());
  EXPECT_EQ(base->error(), 9u);
  EXPECT_EQ(area.sqd(), sqdBefore);
  EXPECT_EQ(area.sqi(), sqiBefore);
  // Reading needs no lock.
  EXPECT_TRUE(base->readMessage(kReadText));
  holder.finish();
  // Once the other process lets go, the same delete succeeds.
  EXPECT_TRUE(base->deleteMessage()) << base->error();
}

TEST(SquishBase, TwoObjectsOnOneAreaSeeEachOthersChanges) {
  SquishTestArea area;
  auto first = area.base();
  auto second = area.base();
  ASSERT_TRUE(first->open());
  ASSERT_TRUE(second->open());
  EXPECT_EQ(writeNew(*first, "A", 10), 1u);
  EXPECT_EQ(writeNew(*second, "B", 10), 2u);  // not 1: the lock reads the base again
  EXPECT_EQ(writeNew(*first, "C", 10), 3u);
  // second deletes index 1, UMSGID 1, without first knowing.
  ASSERT_TRUE(selectAndDelete(*second, 1));
  // The first object still counts three; its changes find messages by UMSGID.
  EXPECT_EQ(first->messageCount(), 3u);
  ASSERT_TRUE(first->selectMessage(3));
  ASSERT_TRUE(first->readMessage(kReadHeader));
  first->header().subject = "Changed";
  ASSERT_TRUE(first->rewriteHeader()) << first->error();
  // first found message 3 by its UMSGID; the rewrite read the index again, so the message now sits
  // at index 2 and the count is 2.
  EXPECT_EQ(first->current(), 2u);  // where message 3 is now
  EXPECT_EQ(first->messageCount(), 2u);
  DecodedArea d = area.decode();
  ASSERT_EQ(d.problem, "");
  ASSERT_EQ(d.messages.size(), 2u);
  EXPECT_EQ(d.messages[1].umsgid, 3u);
  EXPECT_EQ(d.messages[1].subject, "Changed");
  EXPECT_EQ(d.messages[0].subject, "Subject B");

  // A message another program deleted: its frame is free, and a change finds
  // it no more.
  ASSERT_TRUE(second->selectMessage(2));
  ASSERT_TRUE(second->deleteMessage());
  // The frame at first's selected index is now free, so reading fails with error 11, a rewrite
  // fails with error 5, and the files stay consistent.
  EXPECT_FALSE(first->readMessage(kReadHeader));
  EXPECT_EQ(first->error(), 11u);
  first->header().subject = "Lost";
  EXPECT_FALSE(first->rewriteHeader());
  EXPECT_EQ(first->error(), 5u);
  EXPECT_EQ(area.decode().problem, "");
}

TEST(SquishBase, IndexRecordsChangedByAnotherObjectSurvive) {
  SquishTestArea area;
  area.write(SquishAreaBuilder().add(messageWithText(5, "Joe")).add(messageWithText(5)).build());
  auto first = area.base();
  auto second = area.base();
  ASSERT_TRUE(first->open());
  ASSERT_TRUE(second->open());
  // The other object marks message 1 received: only its index hash changes.
  ASSERT_TRUE(second->selectMessage(1));
  ASSERT_TRUE(second->readMessage(kReadHeader));
  second->header().attributes |= attr::kReceived;
  // Only the received bit changes, which in the index shows as the hash's read bit.
  ASSERT_TRUE(second->rewriteHeader());
  // This object, whose index still holds the old hash, changes message 2.
  ASSERT_TRUE(first->selectMessage(2));
  ASSERT_TRUE(first->readMessage(kReadHeader));
  first->header().subject = "Other";
  // first's rewrite must not write its stale record for message 1 back into the index.
  ASSERT_TRUE(first->rewriteHeader());
  DecodedArea d = area.decode();
  EXPECT_EQ(d.problem, "");  // the hashes agree with the frames
  // Message 1 keeps the read bit the other object set.
  EXPECT_EQ(d.index[0].hash, testing::referenceSquishHash("Joe") | 0x80000000u);
}

TEST(SquishBase, WalksSeeAnotherObjectsChangesOnTheNextWalkOrAfterAPause) {
  // Each read mode gets an area of its own.
  for (uint32_t mode : {kReadHeader, kReadText}) {
    SquishTestArea area;
    area.write(SquishAreaBuilder()
                   .add(messageWithText(5))
                   .add(messageWithText(5))
                   .add(messageWithText(5))
                   .build());
    auto reader = area.base();
    auto writer = area.base();
    ASSERT_TRUE(reader->open());
    ASSERT_TRUE(writer->open());
    auto subjectOf = [&](uint32_t index) {
      EXPECT_TRUE(reader->selectMessage(index));
      EXPECT_TRUE(reader->readMessage(mode));
      return reader->header().subject;
    };
    auto change = [&](uint32_t index) {
      ASSERT_TRUE(writer->selectMessage(index));
      ASSERT_TRUE(writer->readMessage(kReadHeader));
      writer->header().subject = "Changed " + std::to_string(index);
      ASSERT_TRUE(writer->rewriteHeader());
    };
    EXPECT_EQ(subjectOf(1), "Subject");
    change(1);
    change(2);
    // Going back to message 1 starts a new walk, so the reader reads the files again and sees both
    // changes.
    EXPECT_EQ(subjectOf(1), "Changed 1") << mode;  // read again
    EXPECT_EQ(subjectOf(2), "Changed 2") << mode;
    change(3);
    // Message 3 follows message 2 in the same walk, so only the pause lets the reader drop what it
    // read ahead and see the change.
    platform::sleepMs(150);  // a pause: what was read ahead is old
    EXPECT_EQ(subjectOf(3), "Changed 3") << mode;
  }
}

TEST(SquishBase, ReadOnlyFilesOpenForReading) {
  // The super-user could still write files of mode 0444, so the test would not show a read-only
  // open.
  if (::geteuid() == 0) GTEST_SKIP() << "file permissions do not bind the super-user";
  SquishTestArea area;
  area.write(SquishAreaBuilder().add(messageWithText(5)).build());
  { std::ofstream(area.file(".sql")) << std::string(4, '\0'); }
  for (const char* extension : {".sqd", ".sqi", ".sql"})
    ::chmod(area.file(extension).c_str(), 0444);
  auto base = area.base();
  // With all three files read-only, open still succeeds and marks the base read-only.
  ASSERT_TRUE(base->open()) << base->error();
  EXPECT_TRUE(base->readOnly());
  ASSERT_TRUE(base->selectMessage(1));
  EXPECT_TRUE(base->readMessage(kReadText));
  prepareNew(*base, "Joe", 5);
  EXPECT_FALSE(base->writeMessage(false));
  // Writing then fails with error 4, and the last-read pointer cannot be stored either.
  EXPECT_EQ(base->error(), 4u);
  EXPECT_FALSE(base->setLastRead(1));
}

}  // namespace
}  // namespace vt
