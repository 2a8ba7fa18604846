/*
 * Checks the Squish format helpers in memory, with no files involved. Attribute bits are mapped
 * both ways between the stored 32-bit word and an AttributeSet. Message headers are encoded and
 * decoded, including the unsent and times-read values derived on read and the fixed-width name
 * fields. Dates and times are packed into 16-bit words, the name hash is checked for case folding,
 * and the base header is validated and encoded.
 */
#include "msgbase/squish_format.h"

#include <gtest/gtest.h>

#include <functional>

#include "msgbase/name_keys.h"
#include "tests/support/squish_fixture.h"

namespace vt {
namespace {

using testing::FixtureMessage;

// Each row holds one stored bit and must round-trip. The local bit 0x100 alone reads as both
// kLocal and kUnsent, and that pair writes back to 0x100.
TEST(SquishFormat, EveryStoredAttributeBitMapsBothWays) {
  struct Case {
    uint32_t stored;
    AttributeSet member;
  };
  const Case cases[] = {
      {0x00000001, attr::kPrivate},
      {0x00000002, attr::kCrash},
      {0x00000004, attr::kReceived},
      {0x00000008, attr::kSent},
      {0x00000010, attr::kFileAttach},
      {0x00000020, attr::kForward},
      {0x00000040, attr::kOrphan},
      {0x00000080, attr::kKillSent},
      {0x00000100, attr::kLocal | attr::kUnsent},
      {0x00000200, attr::kHold},
      {0x00000800, attr::kFileRequest},
      {0x00001000, attr::kReturnReceiptReq},
      {0x00002000, attr::kReturnReceipt},
      {0x00004000, attr::kAuditRequest},
      {0x00008000, attr::kUpdateRequest},
      {0x00010000, attr::kScanned},
      {0x40000000, attr::kLocked},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    EXPECT_EQ(squishAttributesToSet(c.stored), c.member);
    EXPECT_EQ(squishAttributesFromSet(c.member), c.stored);
  }
  // Members without a stored bit are not written.
  EXPECT_EQ(squishAttributesFromSet(attr::kDirect | attr::kImmediate | attr::kDeleted |
                                    attr::kUnsent | attr::kTransit),
            0u);
}

// Local with neither sent (0x8) nor received (0x4) reads as unsent. Each of the bits 0x400,
// 0x80000 and 0x80000000 alone reads as one time read.
TEST(SquishFormat, UnsentAndTimesReadAreDerivedOnRead) {
  struct Case {
    uint32_t stored;
    bool unsent;
    int16_t timesRead;
  };
  const Case cases[] = {
      {0x00000100, true, 0},   // local
      {0x00000108, false, 0},  // local, sent
      {0x00000104, false, 0},  // local, read
      {0x00000000, false, 0}, {0x00000400, false, 1},
      {0x00080000, false, 1}, {0x80000000, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    FixtureMessage message;
    message.attributes = c.stored;
    // The header is built with UMSGID 7, yet decoding returns 0.
    std::string raw = message.headerBytes(7);
    MessageHeader header;
    uint32_t umsgid =
        decodeMessageHeader(reinterpret_cast<const unsigned char*>(raw.data()), header);
    EXPECT_EQ((header.attributes & attr::kUnsent) != 0, c.unsent);
    EXPECT_EQ(header.timesRead, c.timesRead);
    EXPECT_EQ(umsgid, 0u);  // the valid bit is not set
  }
}

TEST(SquishFormat, WritingSetsUmsgidAndReadMarksAndKeepsForeignBits) {
  MessageHeader header;
  header.attributes = attr::kPrivate | attr::kLocal;
  header.timesRead = 3;
  SquishStoredExtras extras;
  // Bit 0x1 is already present in the header's own attributes, and the foreign bit 0x100000 must
  // pass through encoding unchanged.
  extras.attributes = 0x00100000 | 0x00000001;  // a foreign bit, and one of ours
  extras.utcOffset = 180;
  std::memcpy(extras.dateText.data(), "19 Apr 12  19:51:02", 19);
  unsigned char raw[kSquishMessageHeaderSize];
  encodeMessageHeader(header, 42, extras, raw);
  std::string bytes(reinterpret_cast<char*>(raw), sizeof raw);
  // timesRead 3 is not stored as a count; it becomes the read-mark bits 0x80000 and 0x80000000.
  // Those bits are named in the test title, so by elimination 0x20000 is the one tied to the
  // UMSGID written below.
  EXPECT_EQ(testing::getLe(bytes, 0, 4),
            0x00000101u | 0x00020000u | 0x00080000u | 0x80000000u | 0x00100000u);
  // The UMSGID is at byte 214, the UTC offset at 172 and the 19-character date text at 218.
  EXPECT_EQ(testing::getLe(bytes, 214, 4), 42u);
  EXPECT_EQ(testing::getLe(bytes, 172, 2), 180u);
  EXPECT_EQ(bytes.substr(218, 19), "19 Apr 12  19:51:02");
}

TEST(SquishFormat, NamesAreCutAndAlwaysTerminated) {
  MessageHeader header;
  header.fromName = std::string(50, 'F');
  header.toName = "To";
  header.subject = std::string(90, 'S');
  unsigned char raw[kSquishMessageHeaderSize];
  encodeMessageHeader(header, 1, SquishStoredExtras(), raw);
  std::string bytes(reinterpret_cast<char*>(raw), sizeof raw);
  // The from field is 36 bytes at offset 4 and the subject 72 bytes at offset 76. Longer names are
  // cut to 35 and 71 characters so a NUL always fits in the last byte.
  EXPECT_EQ(bytes.substr(4, 36), std::string(35, 'F') + '\0');
  EXPECT_EQ(bytes.substr(76, 72), std::string(71, 'S') + '\0');

  // Fields filled to the last byte by another program read as 35 and 71
  // characters.
  FixtureMessage full;
  full.from = std::string(36, 'x');
  full.subject = std::string(72, 'y');
  std::string stored = full.headerBytes(1);
  MessageHeader read;
  decodeMessageHeader(reinterpret_cast<const unsigned char*>(stored.data()), read);
  EXPECT_EQ(read.fromName, std::string(35, 'x'));
  EXPECT_EQ(read.subject, std::string(71, 'y'));
}

// year2 is a two-digit year and month0 is zero-based. Years 80 to 99 map to 1980–1999 and 0 to 79
// map to 2000–2079. The time word holds seconds in 2-second units, so 59 is stored as 58 and 1
// reads back as 0. The 2079 row writes its time word literally: 22 | (7 << 5) | (13 << 11) holds
// 22 two-second units, which read back as 44.
TEST(SquishFormat, DatesAndTimes) {
  struct Case {
    int year2, month0, day, hour, minute, second;
    uint16_t date, time;
    int readSecond;
  };
  const Case cases[] = {
      {12, 3, 19, 19, 51, 2, testing::dateWord(2012, 4, 19), testing::timeWord(19, 51, 2), 2},
      {99, 11, 31, 23, 59, 59, testing::dateWord(1999, 12, 31), testing::timeWord(23, 59, 58), 58},
      {80, 0, 1, 0, 0, 0, testing::dateWord(1980, 1, 1), 0, 0},
      {79, 5, 15, 13, 7, 45, testing::dateWord(2079, 6, 15), 22 | (7 << 5) | (13 << 11), 44},
      {0, 0, 1, 12, 0, 1, testing::dateWord(2000, 1, 1), testing::timeWord(12, 0, 0), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.year2);
    BrokenDownTime time;
    time.year = c.year2;
    time.month = c.month0;
    time.day = c.day;
    time.hour = c.hour;
    time.minute = c.minute;
    time.second = c.second;
    uint16_t dateWord = 0;
    uint16_t timeWord = 0;
    squishTimeToWords(time, dateWord, timeWord);
    EXPECT_EQ(dateWord, c.date);
    EXPECT_EQ(timeWord, c.time);
    BrokenDownTime back;
    squishDateToTime(dateWord, timeWord, back);
    EXPECT_EQ(back.year, c.year2);
    EXPECT_EQ(back.month, c.month0);
    EXPECT_EQ(back.day, c.day);
    EXPECT_EQ(back.hour, c.hour);
    EXPECT_EQ(back.minute, c.minute);
    EXPECT_EQ(back.second, c.readSecond);
  }
}

// Every name, including the empty one, must match the reference hash, hash the same as its
// uppercase form, and leave the top bit clear.
TEST(SquishFormat, HashIgnoresCaseOfAsciiLettersOnly) {
  const char* names[] = {"", "All", "Sysop", "Rinat H. Sadretdinow",
                         "A much longer name for hashing"};
  for (const char* name : names) {
    SCOPED_TRACE(name);
    std::string upper = name;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_EQ(squishHash(name), testing::referenceSquishHash(name));
    EXPECT_EQ(squishHash(upper), squishHash(name));
    EXPECT_EQ(squishHash(name) & 0x80000000u, 0u);
  }
  // Letters beyond ASCII are not folded: CP866 capital and small A differ.
  EXPECT_NE(squishHash("\x80"), squishHash("\xA0"));
}

TEST(SquishFormat, BaseHeaderChecks) {
  struct Case {
    const char* name;
    std::function<void(SquishBaseHeader&)> change;
    bool valid;
  };
  // These rows show the rules. Header length is accepted from 256 to 1023. The end of file must
  // lie at or past the header. The count may be at most the next UMSGID plus 1, for example count
  // 2 with next 1 passes while count 3 fails. A million and one messages is refused. Free frames
  // must lie between the header and the end of file. A nonzero count needs a frame chain. A frame
  // header length of 27 is refused.
  const Case cases[] = {
      {"a new base", [](SquishBaseHeader&) {}, true},
      {"five messages, highest six",
       [](SquishBaseHeader& h) {
         h.count = 5;
         h.highest = 6;
         h.nextUmsgid = 7;
       },
       false},
      {"header length 255", [](SquishBaseHeader& h) { h.length = 255; }, false},
      {"header length 1023",
       [](SquishBaseHeader& h) {
         h.length = 1023;
         h.endOfFile = 1023;
       },
       true},
      {"header length 1024",
       [](SquishBaseHeader& h) {
         h.length = 1024;
         h.endOfFile = 1024;
       },
       false},
      {"end of file 0", [](SquishBaseHeader& h) { h.endOfFile = 0; }, false},
      {"end of file inside the header", [](SquishBaseHeader& h) { h.endOfFile = 100; }, false},
      {"count above next UMSGID + 1",
       [](SquishBaseHeader& h) {
         h.count = h.highest = 3;
         h.nextUmsgid = 1;
         h.firstFrame = h.lastFrame = 256;
         h.endOfFile = 600;
       },
       false},
      {"count at next UMSGID + 1",
       [](SquishBaseHeader& h) {
         h.count = h.highest = 2;
         h.nextUmsgid = 1;
         h.firstFrame = h.lastFrame = 256;
         h.endOfFile = 600;
       },
       true},
      {"a million and one messages",
       [](SquishBaseHeader& h) {
         h.count = h.highest = 1000001;
         h.nextUmsgid = 1000001;
         h.firstFrame = h.lastFrame = 256;
         h.endOfFile = 600;
       },
       false},
      {"frame past the end of file",
       [](SquishBaseHeader& h) {
         h.firstFree = h.lastFree = 400;
         h.endOfFile = 300;
       },
       false},
      {"frame inside the header",
       [](SquishBaseHeader& h) {
         h.firstFree = h.lastFree = 100;
         h.endOfFile = 300;
       },
       false},
      {"messages without a chain",
       [](SquishBaseHeader& h) {
         h.count = h.highest = 1;
         h.nextUmsgid = 2;
       },
       false},
      {"frame header length 27", [](SquishBaseHeader& h) { h.frameHeaderLength = 27; }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // newBaseHeader("area") is valid on its own, so each row's change alone decides the result.
    SquishBaseHeader header = newBaseHeader("area");
    c.change(header);
    EXPECT_EQ(baseHeaderValid(header), c.valid);
  }
}

TEST(SquishFormat, BaseHeaderEncodingKeepsReservedBytes) {
  SquishBaseHeader header = newBaseHeader(std::string(100, 'p'));
  // A 100-character name is cut to 79 characters, which leaves room for the terminator checked
  // below.
  EXPECT_EQ(header.baseName.size(), 79u);
  // Byte 200 survives encoding and decoding, which shows encodeBaseHeader writes its known fields
  // into raw without clearing the other bytes.
  header.raw[200] = 0x5A;  // reserved, written by another program
  header.count = header.highest = 3;
  encodeBaseHeader(header);
  SquishBaseHeader back;
  decodeBaseHeader(header.raw.data(), back);
  EXPECT_EQ(back.count, 3u);
  EXPECT_EQ(back.raw[200], 0x5A);
  // The base name starts at byte 24, so byte 24 + 79 is the byte just after the cut name.
  EXPECT_EQ(back.raw[24 + 79], 0);  // the name is terminated
  EXPECT_EQ(back.length, 256);
  EXPECT_EQ(back.frameHeaderLength, 28);
  EXPECT_EQ(back.nextUmsgid, 1u);
}

}  // namespace
}  // namespace vt
