// The records of the Hudson message base files and their conversion to and
// from bytes. All integers are little-endian 16-bit; texts are a length byte
// followed by the characters, the rest of the field zero when written. Every
// length byte read is clamped to its field.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fido/area_kinds.h"
#include "fido/attributes.h"
#include "fido/message_header.h"
#include "platform/file.h"

namespace vt {

inline constexpr int kHudsonBoards = 200;
inline constexpr size_t kHudsonInfoSize = 406;      // msginfo.bbs
inline constexpr size_t kHudsonIndexSize = 3;       // msgidx.bbs, per message
inline constexpr size_t kHudsonToIndexSize = 36;    // msgtoidx.bbs, per message
inline constexpr size_t kHudsonHeaderSize = 187;    // msghdr.bbs, per message
inline constexpr size_t kHudsonBlockSize = 256;     // msgtxt.bbs block
inline constexpr size_t kHudsonBlockText = 255;     // characters per block
inline constexpr size_t kHudsonLastReadSize = 400;  // lastread.bbs, per user

// Longest texts kept from the length-prefixed fields.
inline constexpr size_t kHudsonNameLength = 35;
inline constexpr size_t kHudsonSubjectLength = 71;
inline constexpr size_t kHudsonTimeLength = 5;
inline constexpr size_t kHudsonDateLength = 8;

// Message numbers are signed 16-bit; -1 marks a deleted index record.
inline constexpr int32_t kHudsonDeletedNumber = -1;
inline constexpr int32_t kHudsonHighestNumber = 32767;
// Text block numbers are 16-bit: msgtxt.bbs holds at most 65536 blocks.
inline constexpr uint64_t kHudsonLastBlock = 0xFFFF;

// The addressee names the index of names keeps for messages that are no
// longer addressed to anybody.
inline constexpr std::string_view kHudsonReceivedName = "* Received *";
inline constexpr std::string_view kHudsonDeletedName = "* Deleted *";

// Bits of the attribute word (message attribute low byte, net attribute high
// byte).
namespace hudson {
inline constexpr uint16_t kDeleted = 0x0001;
inline constexpr uint16_t kUnmovedNetmail = 0x0002;
inline constexpr uint16_t kNetmail = 0x0004;
inline constexpr uint16_t kPrivate = 0x0008;
inline constexpr uint16_t kReceived = 0x0010;
inline constexpr uint16_t kUnmovedEchomail = 0x0020;
inline constexpr uint16_t kLocal = 0x0040;
inline constexpr uint16_t kMessageBit7 = 0x0080;
inline constexpr uint16_t kKillSent = 0x0100;
inline constexpr uint16_t kSent = 0x0200;
inline constexpr uint16_t kFileAttach = 0x0400;
inline constexpr uint16_t kCrash = 0x0800;
inline constexpr uint16_t kReceiptRequest = 0x1000;
inline constexpr uint16_t kAuditRequest = 0x2000;
inline constexpr uint16_t kIsReceipt = 0x4000;
inline constexpr uint16_t kNetBit7 = 0x8000;
// The tossers' export marks.
inline constexpr uint16_t kExportMarks = kUnmovedNetmail | kNetmail | kUnmovedEchomail;
}  // namespace hudson

// msginfo.bbs.
struct HudsonInfo {
  int16_t lowest = 0;
  int16_t highest = 0;
  uint16_t total = 0;
  std::array<uint16_t, kHudsonBoards> active{};  // boards 1..200 at 0..199
};

// One msghdr.bbs record as stored.
struct HudsonHeaderRecord {
  int16_t number = 0;
  int16_t previousReply = 0;
  int16_t nextReply = 0;
  int16_t timesRead = 0;
  uint16_t firstBlock = 0;
  uint16_t blockCount = 0;
  int16_t destNet = 0;
  int16_t destNode = 0;
  int16_t origNet = 0;
  int16_t origNode = 0;
  uint8_t destZone = 0;
  uint8_t origZone = 0;
  int16_t cost = 0;
  uint16_t attributes = 0;  // message attribute | net attribute << 8
  uint8_t board = 0;
  std::string time;  // "hh:mm"
  std::string date;  // "mm-dd-yy"
  std::string toName;
  std::string fromName;
  std::string subject;
  // The raw bytes of the two date fields as stored; the date is read from
  // fixed places of them whatever their length bytes say.
  std::array<char, 6> rawTime{};
  std::array<char, 9> rawDate{};
};

uint16_t readLe16(const unsigned char* p);
void writeLe16(unsigned char* p, uint16_t value);

// A length-prefixed text from a field of fieldSize bytes (length byte
// included), at most maxLength characters.
std::string readCountedText(const unsigned char* field, size_t fieldSize, size_t maxLength);
// Writes the text, cut to maxLength characters, and zeros the rest of the field.
void writeCountedText(unsigned char* field, size_t fieldSize, size_t maxLength,
                      std::string_view text);

HudsonInfo decodeInfo(const unsigned char (&raw)[kHudsonInfoSize]);
void encodeInfo(const HudsonInfo& info, unsigned char (&raw)[kHudsonInfoSize]);

HudsonHeaderRecord decodeHeader(const unsigned char (&raw)[kHudsonHeaderSize]);
// The date fields are written from `time` and `date` (rawTime and rawDate are
// ignored).
void encodeHeader(const HudsonHeaderRecord& record, unsigned char (&raw)[kHudsonHeaderSize]);

// The attribute set of a stored attribute word. UNS is derived here: a local
// message that is neither received, sent nor deleted and still carries the
// export mark of its area kind (echomail: the echomail mark; netmail: both
// netmail marks; other kinds never).
AttributeSet attributesFromHudson(uint16_t word, uint32_t areaKind);
// The attribute word of a set, without export marks.
uint16_t attributesToHudson(AttributeSet attributes);
// The export marks a new or replaced message gets: a local message neither
// sent nor received is marked for the tosser of its area kind.
uint16_t exportMarksFor(AttributeSet attributes, uint32_t areaKind);

// The written date of a header record: hour, minute, month, day and two-digit
// year taken from fixed places of the two date fields; anything that is not
// two digits reads as 0, and out-of-range values are brought into range.
BrokenDownTime dateFromHudson(const HudsonHeaderRecord& record);
// "hh:mm" and "mm-dd-yy" of a written date. The year is taken modulo 100 (a
// year counted from 1900 or a full year gives its two last digits), the other
// fields are brought into their ranges so the texts keep their widths.
std::string hudsonTimeText(const BrokenDownTime& time);
std::string hudsonDateText(const BrokenDownTime& time);

// Calls visit(record, number, board) for every whole msgidx.bbs record from
// the start of the file; a partial record at the end is left out. False on a
// read error.
template <class Visit>
bool forEachIndexRecord(platform::File& file, Visit visit) {
  if (!file.seek(0)) return false;
  unsigned char buffer[kHudsonIndexSize * 4096];
  uint32_t record = 0;
  for (;;) {
    size_t got = file.read(buffer, sizeof buffer);
    for (size_t at = 0; at + kHudsonIndexSize <= got; at += kHudsonIndexSize) {
      visit(record++, static_cast<int16_t>(readLe16(buffer + at)), buffer[at + 2]);
    }
    if (got < sizeof buffer) break;
  }
  return !file.hasError();
}

}  // namespace vt
