/*
 * Converts between JAM's fixed-offset on-disk records and the program's own types. The base header
 * and message header records are laid out and read field by field. One table maps JAM attribute
 * bits to the program's attribute set in both directions. Unix seconds are converted to and from a
 * broken-down time with two-digit years, through day counts of civil dates.
 */
#include "msgbase/jam_format.h"

#include "base/crc32.h"

namespace vt::jam {

namespace {

// One JAM attribute bit and the attribute flag that stands for it.
struct BitPair {
  uint32_t jam;
  AttributeSet set;
};

// The only map used by attributesFromJam, jamFromAttributes and mappedJamBits, so a pair added
// here changes all three together.
constexpr BitPair kAttributeMap[] = {
    {bit::kLocal, attr::kLocal},
    {bit::kInTransit, attr::kTransit},
    {bit::kPrivate, attr::kPrivate},
    {bit::kRead, attr::kReceived},
    {bit::kSent, attr::kSent},
    {bit::kKillSent, attr::kKillSent},
    {bit::kArchiveSent, attr::kArchiveSent},
    {bit::kHold, attr::kHold},
    {bit::kCrash, attr::kCrash},
    {bit::kImmediate, attr::kImmediate},
    {bit::kDirect, attr::kDirect},
    {bit::kGate, attr::kZoneGate},
    {bit::kFileRequest, attr::kFileRequest},
    {bit::kFileAttach, attr::kFileAttach},
    {bit::kTruncFile, attr::kTruncFileSent},
    {bit::kKillFile, attr::kKillFileSent},
    {bit::kReceiptReq, attr::kReturnReceiptReq},
    {bit::kConfirmReq, attr::kReturnReceipt},
    {bit::kOrphan, attr::kOrphan},
    {bit::kLocked, attr::kLocked},
    {bit::kDeleted, attr::kDeleted},
};

constexpr int64_t kSecondsPerDay = 86400;

// Days since 1970-01-01 of a civil date (proleptic Gregorian; month 1-12).
int64_t daysFromCivil(int64_t year, int64_t month, int64_t day) {
  // Counting the year from March puts leap day last. Example: 1970-01-01 becomes year 1969 with
  // dayOfYear 306, era 4 and dayOfEra 135080, and 584388 + 135080 - 719468 gives 0.
  year -= month <= 2 ? 1 : 0;
  // Integer division truncates toward zero, so negative years are shifted first to make the era a
  // floor.
  const int64_t era = (year >= 0 ? year : year - 399) / 400;
  const int64_t yearOfEra = year - era * 400;
  const int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + dayOfEra - 719468;
}

}  // namespace

// Bytes not set here keep what a default-constructed header holds.
BaseHeader BaseHeader::fresh(uint32_t createdTime) {
  BaseHeader header;
  std::memcpy(header.raw.data(), kSignature, 4);
  put32(&header.raw[4], createdTime);
  put32(&header.raw[16], kNoCrc);
  put32(&header.raw[20], 1);
  return header;
}

// Reads 76 bytes at fixed offsets; encode writes the same offsets and must stay in step with it.
void MessageHeaderRecord::decode(const unsigned char* p) {
  std::memcpy(signature, p, 4);
  revision = get16(p + 4);
  reserved = get16(p + 6);
  subfieldLength = get32(p + 8);
  timesRead = get32(p + 12);
  msgIdCrc = get32(p + 16);
  replyCrc = get32(p + 20);
  replyTo = get32(p + 24);
  firstReply = get32(p + 28);
  nextReply = get32(p + 32);
  dateWritten = get32(p + 36);
  dateReceived = get32(p + 40);
  dateProcessed = get32(p + 44);
  number = get32(p + 48);
  attribute = get32(p + 52);
  attribute2 = get32(p + 56);
  textOffset = get32(p + 60);
  textLength = get32(p + 64);
  passwordCrc = get32(p + 68);
  cost = get32(p + 72);
}

void MessageHeaderRecord::encode(unsigned char* p) const {
  std::memcpy(p, signature, 4);
  put16(p + 4, revision);
  put16(p + 6, reserved);
  put32(p + 8, subfieldLength);
  put32(p + 12, timesRead);
  put32(p + 16, msgIdCrc);
  put32(p + 20, replyCrc);
  put32(p + 24, replyTo);
  put32(p + 28, firstReply);
  put32(p + 32, nextReply);
  put32(p + 36, dateWritten);
  put32(p + 40, dateReceived);
  put32(p + 44, dateProcessed);
  put32(p + 48, number);
  put32(p + 52, attribute);
  put32(p + 56, attribute2);
  put32(p + 60, textOffset);
  put32(p + 64, textLength);
  put32(p + 68, passwordCrc);
  put32(p + 72, cost);
}

// A CRC-32 over the text, begun from kCrc32Start with no further step applied here.
uint32_t valueCrc(std::string_view text) {
  return crc32Update(kCrc32Start, text);
}

AttributeSet attributesFromJam(uint32_t word) {
  AttributeSet set = 0;
  for (const BitPair& pair : kAttributeMap) {
    if ((word & pair.jam) != 0) set |= pair.set;
  }
  // kUnsent is derived, not mapped: a local message not marked read, sent or deleted counts as
  // unsent. jamFromAttributes has no pair for it, so it is not written back.
  if ((word & bit::kLocal) != 0 && (word & (bit::kRead | bit::kSent | bit::kDeleted)) == 0) {
    set |= attr::kUnsent;
  }
  return set;
}

uint32_t jamFromAttributes(AttributeSet set) {
  uint32_t word = 0;
  for (const BitPair& pair : kAttributeMap) {
    if ((set & pair.set) != 0) word |= pair.jam;
  }
  return word;
}

// Bits outside this union have no attribute, so a caller can keep them from a stored word.
uint32_t mappedJamBits() {
  uint32_t word = 0;
  for (const BitPair& pair : kAttributeMap) word |= pair.jam;
  return word;
}

// Kinds other than 1-3 get no type bit (0).
uint32_t typeBitOfKind(uint32_t areaKind) {
  switch (areaKind) {
    case 1:
      return bit::kTypeEcho;
    case 2:
      return bit::kTypeNet;
    case 3:
      return bit::kTypeLocal;
    default:
      return 0;
  }
}

// Any uint32 second count fits in int64 and is non-negative, so these divisions are floors.
BrokenDownTime brokenDownFromUnix(uint32_t seconds) {
  BrokenDownTime time;
  int64_t days = seconds / kSecondsPerDay;
  int64_t rest = seconds % kSecondsPerDay;
  time.hour = static_cast<int32_t>(rest / 3600);
  time.minute = static_cast<int32_t>(rest / 60 % 60);
  time.second = static_cast<int32_t>(rest % 60);
  // 0 is Sunday: day 0 gives 4.
  time.weekday = static_cast<int32_t>((days + 4) % 7);  // 1970-01-01 was a Thursday

  // Civil date from the day count.
  int64_t z = days + 719468;
  const int64_t era = z / 146097;
  const int64_t dayOfEra = z - era * 146097;
  const int64_t yearOfEra =
      (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const int64_t mp = (5 * dayOfYear + 2) / 153;
  const int64_t day = dayOfYear - (153 * mp + 2) / 5 + 1;
  const int64_t month = mp < 10 ? mp + 3 : mp - 9;  // 1-12
  const int64_t year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);

  time.day = static_cast<int32_t>(day);
  // Stored months run 0-11, so March is stored as 2.
  time.month = static_cast<int32_t>(month - 1);
  time.year = static_cast<int32_t>(year % 100);
  // Zero-based: 2678400 seconds (1970-02-01) gives day 1, month 1 and yearDay 31.
  time.yearDay = static_cast<int32_t>(days - daysFromCivil(year, 1, 1));
  time.daylight = 0;
  return time;
}

uint32_t unixFromBrokenDown(const BrokenDownTime& time) {
  // An all-default record means no time and gives 0.
  if (time == BrokenDownTime{}) return 0;
  int64_t year = time.year % 100;
  if (year < 0) year += 100;
  // Two-digit years 70-99 fall in the 1900s and 0-69 in the 2000s; -1 wraps to 99, which gives
  // 1999.
  year += year < 70 ? 2000 : 1900;
  // Months outside 0-11 are carried into the year, days and clock fields are
  // counted on from the first of the month, so any record gives a time.
  int64_t month = time.month;
  // Floor division by 12: month -1 takes one from the year and becomes 11, and month 13 adds one
  // to the year and becomes 1.
  year += month >= 0 ? month / 12 : -((11 - month) / 12);
  month -= (month >= 0 ? month / 12 : -((11 - month) / 12)) * 12;
  int64_t seconds = daysFromCivil(year, month + 1, 1) * kSecondsPerDay;
  seconds += (static_cast<int64_t>(time.day) - 1) * kSecondsPerDay;
  seconds +=
      static_cast<int64_t>(time.hour) * 3600 + static_cast<int64_t>(time.minute) * 60 + time.second;
  // Times before 1970 clamp to 0, and times past the uint32 range clamp to its maximum.
  if (seconds < 0) return 0;
  if (seconds > 0xFFFFFFFFll) return 0xFFFFFFFFu;
  return static_cast<uint32_t>(seconds);
}

}  // namespace vt::jam
