// The JAM layout helpers: attribute word, Unix dates, CRCs, and the
// translation between subfields and control lines.
#include "msgbase/jam_format.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "msgbase/jam_subfields.h"
#include "msgbase/name_keys.h"
#include "tests/support/jam_fixture.h"

namespace vt {
namespace {

using namespace std::string_literals;

// Each row pairs one stored JAM attribute bit with the attribute set it reads as, and every row is
// checked in both directions.
struct AttributeCase {
  uint32_t jam;
  AttributeSet set;
};

// Every stored bit and the attribute it stands for.
const AttributeCase kAttributeCases[] = {
    {0x00000001, attr::kLocal},
    {0x00000002, attr::kTransit},
    {0x00000004, attr::kPrivate},
    {0x00000008, attr::kReceived},
    {0x00000010, attr::kSent},
    {0x00000020, attr::kKillSent},
    {0x00000040, attr::kArchiveSent},
    {0x00000080, attr::kHold},
    {0x00000100, attr::kCrash},
    {0x00000200, attr::kImmediate},
    {0x00000400, attr::kDirect},
    {0x00000800, attr::kZoneGate},
    {0x00001000, attr::kFileRequest},
    {0x00002000, attr::kFileAttach},
    {0x00004000, attr::kTruncFileSent},
    {0x00008000, attr::kKillFileSent},
    {0x00010000, attr::kReturnReceiptReq},
    {0x00020000, attr::kReturnReceipt},
    {0x00040000, attr::kOrphan},
    {0x40000000, attr::kLocked},
    {0x80000000, attr::kDeleted},
};

TEST(JamAttributes, EachStoredBitMapsBothWays) {
  for (const AttributeCase& c : kAttributeCases) {
    SCOPED_TRACE(c.jam);
    // The bit is read into attributes and the row's set is written back to exactly that bit, so no
    // two attributes share a bit.
    AttributeSet read = jam::attributesFromJam(c.jam);
    // The local bit alone also makes the message unsent.
    AttributeSet expected = c.set | (c.jam == 0x1 ? attr::kUnsent : 0);
    EXPECT_EQ(read, expected);
    EXPECT_EQ(jam::jamFromAttributes(c.set), c.jam);
  }
}

// The three type bits here are the ones typeBitOfKind returns below; reading them yields no
// attribute, so the area kind never appears in the attribute set.
TEST(JamAttributes, BitsWithoutCounterpartAreNeitherReadNorWritten) {
  // Type bits, second-word style bits and unknown bits carry no attribute.
  EXPECT_EQ(jam::attributesFromJam(0x00800000 | 0x01000000 | 0x02000000 | 0x20000000 | 0x00080000),
            0u);
  // Attributes JAM has no bit for are not stored in the word.
  AttributeSet unstored = attr::kForward | attr::kXmail | attr::kHub | attr::kAuditRequest |
                          attr::kConfirmReq | attr::kUpdateRequest | attr::kUnsent | attr::kScanned;
  // Written together these give 0, so none of them sets any bit of the word; kUnsent comes back on
  // read only through the local-bit rule.
  EXPECT_EQ(jam::jamFromAttributes(unstored), 0u);
}

TEST(JamAttributes, UnsentIsLocalAndNeitherReadSentNorDeleted) {
  struct Case {
    uint32_t word;
    bool unsent;
  } cases[] = {
      {0x1, true},         {0x1 | 0x4, true},         {0x1 | 0x8, false},
      {0x1 | 0x10, false}, {0x1 | 0x80000000, false}, {0x0, false},
      {0x10, false},
  };
  // Read kUnsent is set only when the local bit is present and received (0x8), sent (0x10) and
  // deleted (0x80000000) are all absent; private (0x4) makes no difference, and without the local
  // bit there is never kUnsent.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    EXPECT_EQ((jam::attributesFromJam(c.word) & attr::kUnsent) != 0, c.unsent);
  }
}

TEST(JamAttributes, TypeBitOfAreaKind) {
  // Kinds 1 to 3 each have one type bit; any other kind, 0 and 4 here, gets none.
  EXPECT_EQ(jam::typeBitOfKind(1), 0x01000000u);  // echomail
  EXPECT_EQ(jam::typeBitOfKind(2), 0x02000000u);  // netmail
  EXPECT_EQ(jam::typeBitOfKind(3), 0x00800000u);  // local
  EXPECT_EQ(jam::typeBitOfKind(4), 0u);
  EXPECT_EQ(jam::typeBitOfKind(0), 0u);
}

struct DateCase {
  uint32_t unix;
  BrokenDownTime time;  // second, minute, hour, day, month, year, weekday, yearDay
};

TEST(JamDates, UnixTimesAndBrokenDownTimes) {
  // As the cases show, month counts from 0, weekday from Sunday as 0 (1 January 1970 was a
  // Thursday, 4), and yearDay from 0. The year has two digits: 70 to 99 are 1970 to 1999, 0 to 69
  // are 2000 to 2069. Worked: 951782400 is 29 February 2000, so month is 1, yearDay is 31 + 28 =
  // 59, and it is a Tuesday, 2.
  const DateCase cases[] = {
      {0, {0, 0, 0, 1, 0, 70, 4, 0, 0}},
      {946684800, {0, 0, 0, 1, 0, 0, 6, 0, 0}},
      {946684799, {59, 59, 23, 31, 11, 99, 5, 364, 0}},
      {951782400, {0, 0, 0, 29, 1, 0, 2, 59, 0}},
      {1234567890, {30, 31, 23, 13, 1, 9, 5, 43, 0}},
      {3155759999u, {59, 59, 23, 31, 11, 69, 2, 364, 0}},
  };
  for (const DateCase& c : cases) {
    SCOPED_TRACE(c.unix);
    // Every case must convert both ways, so the mapping is one-to-one across 1970 to 2069;
    // 3155759999 is the last second of 2069 and reads as year 69.
    EXPECT_EQ(jam::brokenDownFromUnix(c.unix), c.time);
    EXPECT_EQ(jam::unixFromBrokenDown(c.time), c.unix);
  }
}

TEST(JamDates, OddRecordsStillGiveATime) {
  // A date never set is stored as 0, not as a day of the year 2000.
  EXPECT_EQ(jam::unixFromBrokenDown(BrokenDownTime{}), 0u);
  // Times past 2069 read with the year modulo 100.
  EXPECT_EQ(jam::brokenDownFromUnix(4294967295u).year, 6);
  // A month past December runs into the next year; a four-digit year counts
  // by its last two digits.
  BrokenDownTime time{0, 0, 0, 1, 12, 99, 0, 0, 0};
  // Month 12 of year 99 is January of year 100, which the two-digit rule reads as 2000, so the
  // result equals the first second of 2000.
  EXPECT_EQ(jam::unixFromBrokenDown(time), 946684800u);
  time = {0, 0, 0, 1, 0, 2000, 0, 0, 0};
  // 2000 cut to its last two digits is 0, which stands for the year 2000.
  EXPECT_EQ(jam::unixFromBrokenDown(time), 946684800u);
}

TEST(JamCrc, KnownValuesComputedFromTheDefinition) {
  // Reference values: the reflected CRC-32 with its final inversion undone.
  struct Case {
    std::string text;
    uint32_t crc;
  } cases[] = {
      {"123456789", 0x340BC6D9u},
      {"", 0xFFFFFFFFu},
      {"2:240/5 1A2B3C4D", 0xD4091B8Eu},
      {"2:240/5 1a2b3c4d", 0xD9566B3Eu},
  };
  // The first string is the standard CRC-32 check input; the usual check value 0xCBF43926 with its
  // bits inverted is 0x340BC6D9. With no bytes the register keeps its start value, so the empty
  // string gives 0xFFFFFFFF. The two MSGID strings differ only in the case of their hex digits and
  // give different CRCs, because valueCrc hashes the text as it stands.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(jam::valueCrc(c.text), c.crc);
    // jamCrcBitwise computes the CRC one bit at a time; its second argument lower-cases the text
    // first, so with false it must agree with valueCrc.
    EXPECT_EQ(testing::jamCrcBitwise(c.text, false), c.crc);
  }
  // Names are keyed lower-cased.
  EXPECT_EQ(jamNameCrc("SysOp"), 0x754FADB6u);
  EXPECT_EQ(jamNameCrc("Joe Sender"), 0xE01E316Au);
  EXPECT_EQ(jamNameCrc("ALL"), 0xC4E78E22u);
  // With lower-casing on, the bit-by-bit CRC reproduces jamNameCrc, tying the name key to the
  // definition.
  EXPECT_EQ(testing::jamCrcBitwise("Joe Sender", true), 0xE01E316Au);
}

struct SubfieldLineCase {
  uint16_t id;
  std::string data;
  jam::LinePlace place;
  std::string line;
};

TEST(JamSubfields, SubfieldToLine) {
  // lineFromSubfield says where a subfield belongs and builds its text line. Header subfields
  // (address, name and subject here) produce no line because they fill header fields. Ids 4, 5 and
  // 7 get their kludge name after \x01. Ids 9 to 13 and 1000 get the quoted "JAM-subfield [name]"
  // form. Ids 2000 and 2004 put the stored text straight after \x01. Via, SEEN-BY and PATH are
  // trailer lines, and only SEEN-BY has no leading \x01.
  const SubfieldLineCase cases[] = {
      {0, "2:240/5", jam::LinePlace::Header, ""},
      {2, "Joe", jam::LinePlace::Header, ""},
      {6, "Hi", jam::LinePlace::Header, ""},
      {4, "2:240/5 1a2b3c4d", jam::LinePlace::Control, "\x01MSGID: 2:240/5 1a2b3c4d\n"},
      {5, "2:240/6 0000abcd", jam::LinePlace::Control, "\x01REPLY: 2:240/6 0000abcd\n"},
      {7, "Tool 1.0", jam::LinePlace::Control, "\x01PID: Tool 1.0\n"},
      {8, "2:240/5 @20240101.120000 hpt", jam::LinePlace::Trailer,
       "\x01Via 2:240/5 @20240101.120000 hpt\n"},
      {9, "file.zip", jam::LinePlace::Control, "\x01JAM-subfield [attach]: \"file.zip\"\n"},
      {10, "a", jam::LinePlace::Control, "\x01JAM-subfield [alias]: \"a\"\n"},
      {11, "r", jam::LinePlace::Control, "\x01JAM-subfield [request]: \"r\"\n"},
      {12, "*.txt", jam::LinePlace::Control, "\x01JAM-subfield [wildcard]: \"*.txt\"\n"},
      {13, "list", jam::LinePlace::Control, "\x01JAM-subfield [indfile]: \"list\"\n"},
      {1000, "xyz", jam::LinePlace::Control, "\x01JAM-subfield [bin]: \"xyz\"\n"},
      {2000, "TZUTC: 0100", jam::LinePlace::Control, "\x01TZUTC: 0100\n"},
      {2001, "2:240/1 2/3", jam::LinePlace::Trailer, "SEEN-BY: 2:240/1 2/3\n"},
      {2002, "240/1", jam::LinePlace::Trailer, "\x01PATH: 240/1\n"},
      {2003, "DIR IMM", jam::LinePlace::Control,
       "\x01"
       "FLAGS DIR IMM\n"},
      {2004, "TZUTC 0100", jam::LinePlace::Control, "\x01TZUTC 0100\n"},
      {4, "", jam::LinePlace::Control, "\x01MSGID: \n"},
      // Hostile data: cut at NUL, no line breaks inside a line.
      {2000, "A\0B"s, jam::LinePlace::Control,
       "\x01"
       "A\n"},
      {2000, "A\rB\nC", jam::LinePlace::Control,
       "\x01"
       "A B C\n"},
  };
  for (const SubfieldLineCase& c : cases) {
    SCOPED_TRACE(c.id);
    std::string line;
    // A Header result must still leave line empty, since it is compared too.
    EXPECT_EQ(jam::lineFromSubfield(c.id, c.data, line), c.place);
    EXPECT_EQ(line, c.line);
  }
}

struct ControlLineCase {
  std::string line;
  bool isControl;
  uint16_t id;
  std::string data;
};

TEST(JamSubfields, ControlLineToSubfield) {
  // subfieldFromControlLine works in reverse. Known kludges match only in their exact upper-case
  // spelling, so "msgid:" and unknown ones such as CHRS fall back to id 2000 with everything after
  // \x01 as data. Data ends at the first line feed, so "rest" is dropped. A plain line, or SEEN-BY
  // without its colon, is not a control line.
  const ControlLineCase cases[] = {
      {"\x01MSGID: 2:240/5 1a2b3c4d\n", true, 4, "2:240/5 1a2b3c4d"},
      {"\x01REPLY: 2:240/6 0000abcd\n", true, 5, "2:240/6 0000abcd"},
      {"\x01PID: Tool 1.0\n", true, 7, "Tool 1.0"},
      {"\x01Via 2:240/5 hpt\n", true, 8, "2:240/5 hpt"},
      {"SEEN-BY: 240/1 2\n", true, 2001, "240/1 2"},
      {"\x01PATH: 240/1\n", true, 2002, "240/1"},
      {"\x01"
       "FLAGS DIR\n",
       true, 2003, "DIR"},
      {"\x01TZUTC: 0100\n", true, 2000, "TZUTC: 0100"},
      {"\x01"
       "CHRS: CP437 2\n",
       true, 2000, "CHRS: CP437 2"},
      {"\x01MSGID: \n", true, 4, ""},
      {"\x01MSGID: a\nrest", true, 4, "a"},
      {"\x01msgid: lower\n", true, 2000, "msgid: lower"},
      {"Hello\n", false, 0, ""},
      {"SEEN-BY 240/1\n", false, 0, ""},
  };
  for (const ControlLineCase& c : cases) {
    SCOPED_TRACE(c.line);
    uint16_t id = 0;
    std::string_view data;
    ASSERT_EQ(jam::subfieldFromControlLine(c.line, id, data), c.isControl);
    if (!c.isControl) continue;
    EXPECT_EQ(id, c.id);
    EXPECT_EQ(std::string(data), c.data);
  }
}

TEST(JamSubfields, WalkerChecksEveryLength) {
  // The second field has empty data and still counts as a field.
  std::string good;
  jam::appendSubfield(good, 2, "Joe");
  jam::appendSubfield(good, 6, "");
  struct Case {
    std::string block;
    int fields;
    bool corrupt;
  } cases[] = {
      {good, 2, false},
      {"", 0, false},
      {good + "\x02\x00\x00\x00", 2, true},        // header cut
      {good.substr(0, good.size() - 9), 0, true},  // first data cut
      {"\x02\x00\x00\x00\xFF\xFF\xFF\xFF"
       "abc"s,
       0, true},  // length past the block
  };
  for (const auto& c : cases) {
    jam::SubfieldWalker walker(c.block);
    uint16_t id = 0;
    std::string_view data;
    int fields = 0;
    jam::SubfieldWalker::Step step;
    while ((step = walker.next(id, data)) == jam::SubfieldWalker::Step::Field) ++fields;
    EXPECT_EQ(fields, c.fields);
    EXPECT_EQ(step == jam::SubfieldWalker::Step::Corrupt, c.corrupt);
  }
}

TEST(JamSubfields, FieldTextIsCutToItsField) {
  // fieldText stops at the given width, 35 here, and at the first NUL, so junk after a name is
  // dropped; trimmedValue strips spaces, tabs, CR and LF from both ends.
  EXPECT_EQ(jam::fieldText(std::string(50, 'x'), 35), std::string(35, 'x'));
  EXPECT_EQ(jam::fieldText("Joe\0junk"s, 35), "Joe");
  EXPECT_EQ(std::string(jam::trimmedValue(" \t2:240/5 1\r\n")), "2:240/5 1");
}

}  // namespace
}  // namespace vt
