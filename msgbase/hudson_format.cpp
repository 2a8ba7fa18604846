/*
 * Converts the Hudson message base records between raw little-endian bytes and in-memory structs.
 * decodeInfo and encodeInfo handle the msginfo.bbs counters, and decodeHeader and encodeHeader
 * handle the msghdr.bbs fields, all through the signed and unsigned 16-bit and counted-text
 * helpers. Attributes map both ways through the single kBitPairs table, while the tossers' export
 * marks are handled apart by attributesFromHudson and exportMarksFor. The date helpers read the
 * written time from the raw field bytes that decodeHeader keeps, and format times back into the
 * fixed-width texts that encodeHeader stores.
 */
#include "msgbase/hudson_format.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "base/little_endian.h"

namespace vt {

namespace {

// Field offsets of a msghdr.bbs record.
// msginfo.bbs: lowest and highest number, the total, then the active count
// of each board.
constexpr size_t kInfoLowest = 0;
constexpr size_t kInfoHighest = 2;
constexpr size_t kInfoTotal = 4;
// Active counts take two bytes per board from byte 6, so board index 199 ends at 6 + 400 = 406,
// the whole kHudsonInfoSize.
constexpr size_t kInfoActive = 6;

// msghdr.bbs record: the numeric fields, then the counted texts.
constexpr size_t kNumberField = 0;
constexpr size_t kPreviousReplyField = 2;
constexpr size_t kNextReplyField = 4;
constexpr size_t kTimesReadField = 6;
constexpr size_t kFirstBlockField = 8;
constexpr size_t kBlockCountField = 10;
constexpr size_t kDestNetField = 12;
constexpr size_t kDestNodeField = 14;
constexpr size_t kOrigNetField = 16;
constexpr size_t kOrigNodeField = 18;
// Zones are single bytes, which puts the cost at 22.
constexpr size_t kDestZoneField = 20;
constexpr size_t kOrigZoneField = 21;
constexpr size_t kCostField = 22;
constexpr size_t kAttributeField = 24;
constexpr size_t kBoardField = 26;
// Each text field starts with its length byte: time is 1 + 5 bytes (27..32) and date is 1 + 8
// bytes (33..41).
constexpr size_t kTimeField = 27;
constexpr size_t kTimeFieldSize = 6;
constexpr size_t kDateField = 33;
constexpr size_t kDateFieldSize = 9;
constexpr size_t kToField = 42;
constexpr size_t kFromField = 78;
constexpr size_t kNameFieldSize = 36;
constexpr size_t kSubjectField = 114;
// The subject's 73 bytes from 114 end at 187, the full kHudsonHeaderSize.
constexpr size_t kSubjectFieldSize = 73;

// Reinterprets the unsigned 16 bits as signed, so 0xFFFF reads as -1.
int16_t readInt16(const unsigned char* p) {
  return static_cast<int16_t>(readLe16(p));
}
void writeInt16(unsigned char* p, int16_t value) {
  writeLe16(p, static_cast<uint16_t>(value));
}

// Two characters as a number; spaces count as nothing, anything else that is
// not a digit makes the whole value 0.
int twoDigits(const char* p) {
  int value = 0;
  for (int i = 0; i < 2; ++i) {
    char c = p[i];
    // Both " 7" and "7 " read as 7, because a skipped space adds no digit.
    if (c == ' ') continue;
    // "1a" gives 0 even though its first character is a digit.
    if (c < '0' || c > '9') return 0;
    value = value * 10 + (c - '0');
  }
  return value;
}

int clampTo(int value, int low, int high) {
  return std::clamp(value, low, high);
}

// Attribute word bits and the set members they carry, both ways.
struct BitPair {
  uint16_t hudson;
  AttributeSet set;
};
// kUnmovedNetmail, kNetmail and kUnmovedEchomail have no entry, so a set never carries them and
// attributesToHudson never writes them.
constexpr BitPair kBitPairs[] = {
    {hudson::kDeleted, attr::kDeleted},
    {hudson::kPrivate, attr::kPrivate},
    {hudson::kReceived, attr::kReceived},
    {hudson::kLocal, attr::kLocal},
    {hudson::kMessageBit7, attr::kHold},
    {hudson::kKillSent, attr::kKillSent},
    {hudson::kSent, attr::kSent},
    {hudson::kFileAttach, attr::kFileAttach},
    {hudson::kCrash, attr::kCrash},
    {hudson::kReceiptRequest, attr::kReturnReceiptReq},
    {hudson::kAuditRequest, attr::kAuditRequest},
    {hudson::kIsReceipt, attr::kReturnReceipt},
    {hudson::kNetBit7, attr::kFileRequest},
};

// A local message that has not gone anywhere yet.
bool awaitsExport(AttributeSet attributes) {
  // Deletion plays no part here; attributesFromHudson adds that test itself.
  return (attributes & attr::kLocal) != 0 && (attributes & (attr::kSent | attr::kReceived)) == 0;
}

}  // namespace

uint16_t readLe16(const unsigned char* p) {
  return loadLe16(p);
}

void writeLe16(unsigned char* p, uint16_t value) {
  storeLe16(p, value);
}

std::string readCountedText(const unsigned char* field, size_t fieldSize, size_t maxLength) {
  // The stored length byte is trusted only up to the field and maxLength: a 36-byte name field
  // whose length byte is 200 yields 35 characters.
  size_t length = std::min<size_t>({field[0], fieldSize - 1, maxLength});
  return std::string(reinterpret_cast<const char*>(field + 1), length);
}

void writeCountedText(unsigned char* field, size_t fieldSize, size_t maxLength,
                      std::string_view text) {
  size_t length = std::min({text.size(), fieldSize - 1, maxLength});
  // Zeroing first leaves no bytes of an older, longer text behind the new one. With a 6-byte field
  // and maxLength 5, "12:345" is stored as length 5 followed by "12:34".
  std::memset(field, 0, fieldSize);
  field[0] = static_cast<unsigned char>(length);
  std::memcpy(field + 1, text.data(), length);
}

HudsonInfo decodeInfo(const unsigned char (&raw)[kHudsonInfoSize]) {
  HudsonInfo info;
  info.lowest = readInt16(raw + kInfoLowest);
  info.highest = readInt16(raw + kInfoHighest);
  info.total = readLe16(raw + kInfoTotal);
  for (int board = 0; board < kHudsonBoards; ++board) {
    // Board index b is read from 6 + 2*b, so index 3 is at bytes 12..13.
    info.active[static_cast<size_t>(board)] = readLe16(raw + kInfoActive + 2 * board);
  }
  return info;
}

// Every one of the 406 bytes is written, so raw needs no clearing beforehand.
void encodeInfo(const HudsonInfo& info, unsigned char (&raw)[kHudsonInfoSize]) {
  writeInt16(raw + kInfoLowest, info.lowest);
  writeInt16(raw + kInfoHighest, info.highest);
  writeLe16(raw + kInfoTotal, info.total);
  for (int board = 0; board < kHudsonBoards; ++board) {
    writeLe16(raw + kInfoActive + 2 * board, info.active[static_cast<size_t>(board)]);
  }
}

HudsonHeaderRecord decodeHeader(const unsigned char (&raw)[kHudsonHeaderSize]) {
  HudsonHeaderRecord r;
  r.number = readInt16(raw + kNumberField);
  r.previousReply = readInt16(raw + kPreviousReplyField);
  r.nextReply = readInt16(raw + kNextReplyField);
  r.timesRead = readInt16(raw + kTimesReadField);
  // Block fields are read unsigned, so block numbers up to 65535 keep their value.
  r.firstBlock = readLe16(raw + kFirstBlockField);
  r.blockCount = readLe16(raw + kBlockCountField);
  r.destNet = readInt16(raw + kDestNetField);
  r.destNode = readInt16(raw + kDestNodeField);
  r.origNet = readInt16(raw + kOrigNetField);
  r.origNode = readInt16(raw + kOrigNodeField);
  r.destZone = raw[kDestZoneField];
  r.origZone = raw[kOrigZoneField];
  r.cost = readInt16(raw + kCostField);
  r.attributes = readLe16(raw + kAttributeField);
  r.board = raw[kBoardField];
  // These arrays hold exactly the 6 and 9 field bytes, length bytes included. The counted reads
  // below may return shorter texts.
  std::memcpy(r.rawTime.data(), raw + kTimeField, kTimeFieldSize);
  std::memcpy(r.rawDate.data(), raw + kDateField, kDateFieldSize);
  r.time = readCountedText(raw + kTimeField, kTimeFieldSize, kHudsonTimeLength);
  r.date = readCountedText(raw + kDateField, kDateFieldSize, kHudsonDateLength);
  r.toName = readCountedText(raw + kToField, kNameFieldSize, kHudsonNameLength);
  r.fromName = readCountedText(raw + kFromField, kNameFieldSize, kHudsonNameLength);
  r.subject = readCountedText(raw + kSubjectField, kSubjectFieldSize, kHudsonSubjectLength);
  return r;
}

void encodeHeader(const HudsonHeaderRecord& r, unsigned char (&raw)[kHudsonHeaderSize]) {
  std::memset(raw, 0, kHudsonHeaderSize);
  writeInt16(raw + kNumberField, r.number);
  writeInt16(raw + kPreviousReplyField, r.previousReply);
  writeInt16(raw + kNextReplyField, r.nextReply);
  writeInt16(raw + kTimesReadField, r.timesRead);
  writeLe16(raw + kFirstBlockField, r.firstBlock);
  writeLe16(raw + kBlockCountField, r.blockCount);
  writeInt16(raw + kDestNetField, r.destNet);
  writeInt16(raw + kDestNodeField, r.destNode);
  writeInt16(raw + kOrigNetField, r.origNet);
  writeInt16(raw + kOrigNodeField, r.origNode);
  raw[kDestZoneField] = r.destZone;
  raw[kOrigZoneField] = r.origZone;
  writeInt16(raw + kCostField, r.cost);
  writeLe16(raw + kAttributeField, r.attributes);
  raw[kBoardField] = r.board;
  // A time text longer than five characters is cut to five.
  writeCountedText(raw + kTimeField, kTimeFieldSize, kHudsonTimeLength, r.time);
  writeCountedText(raw + kDateField, kDateFieldSize, kHudsonDateLength, r.date);
  writeCountedText(raw + kToField, kNameFieldSize, kHudsonNameLength, r.toName);
  writeCountedText(raw + kFromField, kNameFieldSize, kHudsonNameLength, r.fromName);
  writeCountedText(raw + kSubjectField, kSubjectFieldSize, kHudsonSubjectLength, r.subject);
}

AttributeSet attributesFromHudson(uint16_t word, uint32_t areaKind) {
  AttributeSet set = 0;
  for (const BitPair& pair : kBitPairs) {
    if ((word & pair.hudson) != 0) set |= pair.set;
  }
  bool marked = false;
  if (areaKind == kKindEchomail) {
    marked = (word & hudson::kUnmovedEchomail) != 0;
  } else if (areaKind == kKindNetmail) {
    uint16_t both = hudson::kUnmovedNetmail | hudson::kNetmail;
    // Netmail needs both bits: a word with only kUnmovedNetmail (0x0002) set stays unmarked.
    marked = (word & both) == both;
  }
  // For echomail, word 0x0060 (kLocal | kUnmovedEchomail) gives kLocal plus kUnsent. Word 0x0260
  // also carries kSent, so it gets no kUnsent.
  if (marked && awaitsExport(set) && (set & attr::kDeleted) == 0) set |= attr::kUnsent;
  return set;
}

uint16_t attributesToHudson(AttributeSet attributes) {
  uint16_t word = 0;
  for (const BitPair& pair : kBitPairs) {
    // The cast is needed because uint16_t | uint16_t yields an int.
    if ((attributes & pair.set) != 0) word = static_cast<uint16_t>(word | pair.hudson);
  }
  return word;
}

// The returned bits never overlap those attributesToHudson sets, since kBitPairs holds none of the
// three marks.
uint16_t exportMarksFor(AttributeSet attributes, uint32_t areaKind) {
  if (!awaitsExport(attributes)) return 0;
  if (areaKind == kKindEchomail) return hudson::kUnmovedEchomail;
  if (areaKind == kKindNetmail) return hudson::kUnmovedNetmail | hudson::kNetmail;
  return 0;
}

BrokenDownTime dateFromHudson(const HudsonHeaderRecord& r) {
  // Offsets within the fields: length byte first, then "hh:mm" and "mm-dd-yy".
  BrokenDownTime t;
  // rawTime[0] is the length byte, so the hour is at 1..2 and the minute at 4..5, skipping the
  // colon at 3.
  t.hour = clampTo(twoDigits(r.rawTime.data() + 1), 0, 23);
  t.minute = clampTo(twoDigits(r.rawTime.data() + 4), 0, 59);
  // The stored month runs 1..12 and the result runs from 0: "03" gives 2, while "00" or a
  // non-digit gives -1, clamped to 0.
  t.month = clampTo(twoDigits(r.rawDate.data() + 1) - 1, 0, 11);
  t.day = clampTo(twoDigits(r.rawDate.data() + 4), 0, 31);
  // The year stays the two stored digits, 0..99, with no century added and no clamp.
  t.year = twoDigits(r.rawDate.data() + 7);
  return t;
}

std::string hudsonTimeText(const BrokenDownTime& time) {
  char text[32];
  // Clamping keeps each number to two digits, so the text is always five characters and fits the
  // 5-character time field.
  std::snprintf(text, sizeof text, "%02d:%02d", clampTo(time.hour, 0, 23),
                clampTo(time.minute, 0, 59));
  return text;
}

std::string hudsonDateText(const BrokenDownTime& time) {
  int year = time.year % 100;
  // C++ % keeps the sign of the dividend, so -5 % 100 is -5, lifted here to 95. The year 2024
  // gives 24, and 124 (years since 1900) also gives 24.
  if (year < 0) year += 100;
  char text[32];
  // Adding 1 turns the 0-based month back into the stored 1..12.
  std::snprintf(text, sizeof text, "%02d-%02d-%02d", clampTo(time.month, 0, 11) + 1,
                clampTo(time.day, 0, 31), year);
  return text;
}

}  // namespace vt
