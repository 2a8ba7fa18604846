/*
 * Converts between the little-endian byte layouts of the Squish files and the structs the base
 * works with: the base header, frame headers, index records and message headers, each read or
 * written at fixed byte offsets. The base header keeps its raw bytes, so decoding and then
 * encoding changes only the known fields and leaves every other byte as it was. Attribute words go
 * through one bit table in both directions. Dates use packed 16-bit date and time words counted
 * from 1980. baseHeaderValid judges a decoded header before the base relies on its counts and
 * frame offsets.
 */
#include "msgbase/squish_format.h"

#include <algorithm>
#include <cstring>

#include "base/little_endian.h"
#include "msgbase/name_keys.h"

namespace vt {

namespace {

// Offsets of the base header.
constexpr size_t kLengthAt = 0;
constexpr size_t kCountAt = 4;
constexpr size_t kHighestAt = 8;
constexpr size_t kSkipAt = 12;
constexpr size_t kHighWaterAt = 16;
constexpr size_t kNextUmsgidAt = 20;
constexpr size_t kBaseNameAt = 24;
// The base name field takes the bytes from offset 24 up to this one.
constexpr size_t kFirstFrameAt = 104;
constexpr size_t kLastFrameAt = 108;
constexpr size_t kFirstFreeAt = 112;
constexpr size_t kLastFreeAt = 116;
constexpr size_t kEndOfFileAt = 120;
constexpr size_t kMaxMessagesAt = 124;
constexpr size_t kKeepDaysAt = 128;
constexpr size_t kFrameHeaderLengthAt = 130;

// Offsets of the message header.
constexpr size_t kAttributesAt = 0;
// Names take 36 bytes each (4 to 40 and 40 to 76) and the subject 72 (76 to 148). Each address is
// four 16-bit words.
constexpr size_t kFromAt = 4;
constexpr size_t kToAt = 40;
constexpr size_t kSubjectAt = 76;
constexpr size_t kOrigAt = 148;
constexpr size_t kDestAt = 156;
// Each date is a date word followed by a time word.
constexpr size_t kWrittenAt = 164;
constexpr size_t kArrivedAt = 168;
constexpr size_t kUtcOffsetAt = 172;
constexpr size_t kReplyToAt = 174;
constexpr size_t kRepliesAt = 178;
// Replies run from 178 to 214: 36 bytes, room for nine 4-byte UMSGIDs.
constexpr size_t kUmsgidAt = 214;
constexpr size_t kDateTextAt = 218;
constexpr size_t kNameSize = 36;
constexpr size_t kSubjectSize = 72;

// One stored attribute bit and the AttributeSet member it stands for. Reading and writing use the
// same table, so a pair added here changes both directions.
struct BitPair {
  uint32_t stored;
  AttributeSet member;
};

constexpr BitPair kAttributeMap[] = {
    {0x00000001u, attr::kPrivate},       {0x00000002u, attr::kCrash},
    {0x00000004u, attr::kReceived},      {0x00000008u, attr::kSent},
    {0x00000010u, attr::kFileAttach},    {0x00000020u, attr::kForward},
    {0x00000040u, attr::kOrphan},        {0x00000080u, attr::kKillSent},
    {0x00000100u, attr::kLocal},         {0x00000200u, attr::kHold},
    {0x00000800u, attr::kFileRequest},   {0x00001000u, attr::kReturnReceiptReq},
    {0x00002000u, attr::kReturnReceipt}, {0x00004000u, attr::kAuditRequest},
    {0x00008000u, attr::kUpdateRequest}, {0x00010000u, attr::kScanned},
    {0x40000000u, attr::kLocked},
};

// Computed at compile time from the table, so kOwnBits follows any pair added to it.
constexpr uint32_t mappedBits() {
  uint32_t bits = 0;
  for (const BitPair& pair : kAttributeMap) bits |= pair.stored;
  return bits;
}

// Bits that reading turns into something and writing sets again; the rest of
// a stored word is carried over unchanged when a message is written again.
constexpr uint32_t kOwnBits =
    mappedBits() | kSquishUmsgidValid | kSquishSeen | kSquishReadByUser | kSquishReadOnce;

// The files are little-endian, so fields are read and written byte by byte whatever the host
// order.
uint16_t get16(const unsigned char* raw, size_t at) {
  return loadLe16(raw + at);
}
uint32_t get32(const unsigned char* raw, size_t at) {
  return loadLe32(raw + at);
}
void put16(unsigned char* raw, size_t at, uint32_t value) {
  storeLe16(raw + at, static_cast<uint16_t>(value));
}
void put32(unsigned char* raw, size_t at, uint32_t value) {
  storeLe32(raw + at, value);
}

// The text of a stored field: up to its first NUL, at most maxLength bytes.
std::string getText(const unsigned char* raw, size_t at, size_t maxLength) {
  // The scan stops at maxLength even when the field holds no NUL, so it never reads past the limit
  // it is given.
  const char* start = reinterpret_cast<const char*>(raw + at);
  size_t length = 0;
  while (length < maxLength && start[length] != '\0') ++length;
  return std::string(start, length);
}

// Writes at most maxLength bytes of the text and fills the field up with NULs,
// so the stored text is always terminated.
void putText(unsigned char* raw, size_t at, const std::string& text, size_t fieldSize) {
  // One byte is kept for the terminator: a 40-character name in a 36-byte field stores 35
  // characters and one NUL. fieldSize must be at least 1.
  size_t length = std::min(text.size(), fieldSize - 1);
  std::memcpy(raw + at, text.data(), length);
  std::memset(raw + at + length, 0, fieldSize - length);
}

void getAddress(const unsigned char* raw, size_t at, FidoAddress& address) {
  address.zone = static_cast<int16_t>(get16(raw, at));
  address.net = static_cast<int16_t>(get16(raw, at + 2));
  address.node = static_cast<int16_t>(get16(raw, at + 4));
  address.point = static_cast<int16_t>(get16(raw, at + 6));
}

void putAddress(unsigned char* raw, size_t at, const FidoAddress& address) {
  put16(raw, at, static_cast<uint16_t>(address.zone));
  put16(raw, at + 2, static_cast<uint16_t>(address.net));
  put16(raw, at + 4, static_cast<uint16_t>(address.node));
  put16(raw, at + 6, static_cast<uint16_t>(address.point));
}

}  // namespace

// The raw bytes are copied first, so bytes outside the decoded fields survive a later
// encodeBaseHeader. The name limit of kSquishBaseNameSize - 1 matches what putText can store.
void decodeBaseHeader(const unsigned char* raw, SquishBaseHeader& header) {
  std::memcpy(header.raw.data(), raw, kSquishBaseHeaderSize);
  header.length = get16(raw, kLengthAt);
  header.count = get32(raw, kCountAt);
  header.highest = get32(raw, kHighestAt);
  header.skip = get32(raw, kSkipAt);
  header.highWater = get32(raw, kHighWaterAt);
  header.nextUmsgid = get32(raw, kNextUmsgidAt);
  header.baseName = getText(raw, kBaseNameAt, kSquishBaseNameSize - 1);
  header.firstFrame = get32(raw, kFirstFrameAt);
  header.lastFrame = get32(raw, kLastFrameAt);
  header.firstFree = get32(raw, kFirstFreeAt);
  header.lastFree = get32(raw, kLastFreeAt);
  header.endOfFile = get32(raw, kEndOfFileAt);
  header.maxMessages = get32(raw, kMaxMessagesAt);
  header.keepDays = get16(raw, kKeepDaysAt);
  header.frameHeaderLength = get16(raw, kFrameHeaderLengthAt);
}

// Writes the fields into header.raw in place; the other bytes stay as decoded or as the header was
// built.
void encodeBaseHeader(SquishBaseHeader& header) {
  unsigned char* raw = header.raw.data();
  put16(raw, kLengthAt, header.length);
  put32(raw, kCountAt, header.count);
  put32(raw, kHighestAt, header.highest);
  put32(raw, kSkipAt, header.skip);
  put32(raw, kHighWaterAt, header.highWater);
  put32(raw, kNextUmsgidAt, header.nextUmsgid);
  putText(raw, kBaseNameAt, header.baseName, kSquishBaseNameSize);
  put32(raw, kFirstFrameAt, header.firstFrame);
  put32(raw, kLastFrameAt, header.lastFrame);
  put32(raw, kFirstFreeAt, header.firstFree);
  put32(raw, kLastFreeAt, header.lastFree);
  put32(raw, kEndOfFileAt, header.endOfFile);
  put32(raw, kMaxMessagesAt, header.maxMessages);
  put16(raw, kKeepDaysAt, header.keepDays);
  put16(raw, kFrameHeaderLengthAt, header.frameHeaderLength);
}

bool baseHeaderValid(const SquishBaseHeader& h) {
  if (h.length < kSquishBaseHeaderSize || h.length >= kSquishMaxBaseHeaderLength) return false;
  if (h.frameHeaderLength < kSquishFrameHeaderSize ||
      h.frameHeaderLength >= kSquishMaxFrameHeaderLength) {
    return false;
  }
  // Done in 64 bits so a nextUmsgid of UINT32_MAX does not wrap to 0 and refuse every count above
  // zero.
  uint64_t nextPlusOne = static_cast<uint64_t>(h.nextUmsgid) + 1;
  // The count and highest must agree and may exceed nextUmsgid by at most one.
  if (h.highest != h.count || h.count > kSquishMaxMessages || h.count > nextPlusOne ||
      h.highest > nextPlusOne) {
    return false;
  }
  // Frames follow the header, so the end of file cannot lie inside it.
  if (h.endOfFile == 0 || h.endOfFile < h.length) return false;
  // Each chain end is either 0 (empty chain) or a frame offset from the first frame position up
  // to, but not including, the end of file.
  for (uint32_t offset : {h.firstFrame, h.lastFrame, h.firstFree, h.lastFree}) {
    if (offset == 0) continue;
    if (offset < kSquishFirstFrameOffset || offset >= h.endOfFile) return false;
  }
  // Messages without a message chain: a frame appended to the chain would cut
  // the stored ones off it.
  if (h.count > 0 && (h.firstFrame == 0 || h.lastFrame == 0)) return false;
  return true;
}

// Every field but the name keeps SquishBaseHeader's defaults. Encoding makes raw agree with the
// fields before the header is written.
SquishBaseHeader newBaseHeader(const std::string& areaPath) {
  SquishBaseHeader header;
  header.baseName = areaPath.substr(0, kSquishBaseNameSize - 1);
  encodeBaseHeader(header);
  return header;
}

// Six 32-bit words followed by two 16-bit words. Nothing is checked here; the caller judges the
// values.
void decodeFrameHeader(const unsigned char* raw, SquishFrameHeader& frame) {
  frame.id = get32(raw, 0);
  frame.next = get32(raw, 4);
  frame.prev = get32(raw, 8);
  frame.frameLength = get32(raw, 12);
  frame.messageLength = get32(raw, 16);
  frame.controlLength = get32(raw, 20);
  frame.type = get16(raw, 24);
  frame.reserved = get16(raw, 26);
}

void encodeFrameHeader(const SquishFrameHeader& frame, unsigned char* raw) {
  put32(raw, 0, frame.id);
  put32(raw, 4, frame.next);
  put32(raw, 8, frame.prev);
  put32(raw, 12, frame.frameLength);
  put32(raw, 16, frame.messageLength);
  put32(raw, 20, frame.controlLength);
  put16(raw, 24, frame.type);
  put16(raw, 26, frame.reserved);
}

// Twelve bytes: the frame offset, the UMSGID and the hash.
void decodeIndexRecord(const unsigned char* raw, SquishIndexRecord& record) {
  record.offset = get32(raw, 0);
  record.umsgid = get32(raw, 4);
  record.hash = get32(raw, 8);
}

void encodeIndexRecord(const SquishIndexRecord& record, unsigned char* raw) {
  put32(raw, 0, record.offset);
  put32(raw, 4, record.umsgid);
  put32(raw, 8, record.hash);
}

// A word carrying kSquishLocal with neither kSquishSent nor kSquishRead also gets kUnsent. kUnsent
// is derived only, since it has no pair in the table and squishAttributesFromSet never stores it.
AttributeSet squishAttributesToSet(uint32_t stored) {
  AttributeSet set = 0;
  for (const BitPair& pair : kAttributeMap) {
    if (stored & pair.stored) set |= pair.member;
  }
  if ((stored & kSquishLocal) && !(stored & (kSquishSent | kSquishRead))) set |= attr::kUnsent;
  return set;
}

// Only members with a pair in the table are stored. Read flags and carried bits are added by
// encodeMessageHeader.
uint32_t squishAttributesFromSet(AttributeSet set) {
  uint32_t stored = 0;
  for (const BitPair& pair : kAttributeMap) {
    if (set & pair.member) stored |= pair.stored;
  }
  return stored;
}

// The day is in bits 0-4, the month (1-based) in bits 5-8 and the years since 1980 in bits 9-15;
// seconds are kept in 2-second steps. Example: date 0x5A6F gives day 15, month 2 (0-based) and
// year (45 + 80) % 100 = 25; a time with seconds field 15 gives second 30. out is reset first, so
// fields not set here hold their defaults.
void squishDateToTime(uint16_t date, uint16_t time, BrokenDownTime& out) {
  out = BrokenDownTime();
  out.day = date & 0x1F;
  out.month = static_cast<int32_t>((date >> 5) & 0x0F) - 1;
  out.year = (((date >> 9) & 0x7F) + 80) % 100;
  out.second = (time & 0x1F) * 2;
  out.minute = (time >> 5) & 0x3F;
  out.hour = (time >> 11) & 0x1F;
}

void squishTimeToWords(const BrokenDownTime& in, uint16_t& date, uint16_t& time) {
  // Two-digit years 80-99 are 1980-1999, 0-79 are 2000-2079.
  int32_t year = ((in.year % 100) + 100) % 100;
  uint32_t sinceEpoch = static_cast<uint32_t>(year >= 80 ? year - 80 : year + 20);
  date = static_cast<uint16_t>((static_cast<uint32_t>(in.day) & 0x1F) |
                               ((static_cast<uint32_t>(in.month + 1) & 0x0F) << 5) |
                               ((sinceEpoch & 0x7F) << 9));
  time = static_cast<uint16_t>(((static_cast<uint32_t>(in.second) / 2) & 0x1F) |
                               ((static_cast<uint32_t>(in.minute) & 0x3F) << 5) |
                               ((static_cast<uint32_t>(in.hour) & 0x1F) << 11));
}

uint32_t decodeMessageHeader(const unsigned char* raw, MessageHeader& h,
                             SquishStoredExtras* extras) {
  // The UMSGID is trusted only when the valid bit is set, and is 0 otherwise. The valid bit is
  // then cleared so it does not reach the attribute mapping.
  uint32_t stored = get32(raw, kAttributesAt);
  uint32_t umsgid = (stored & kSquishUmsgidValid) ? get32(raw, kUmsgidAt) : 0;
  stored &= ~kSquishUmsgidValid;
  h.attributes = squishAttributesToSet(stored);
  // The three read flags collapse into a times-read of 1; no count is stored.
  h.timesRead = (stored & (kSquishSeen | kSquishReadByUser | kSquishReadOnce)) ? 1 : 0;
  h.fromName = getText(raw, kFromAt, kMaxNameLength);
  h.toName = getText(raw, kToAt, kMaxNameLength);
  h.subject = getText(raw, kSubjectAt, kMaxSubjectLength);
  getAddress(raw, kOrigAt, h.origAddress);
  getAddress(raw, kDestAt, h.destAddress);
  squishDateToTime(get16(raw, kWrittenAt), get16(raw, kWrittenAt + 2), h.dateWritten);
  squishDateToTime(get16(raw, kArrivedAt), get16(raw, kArrivedAt + 2), h.dateArrived);
  // A message not tossed in (written here, or by a tool that sets no date)
  // has the arrival date word zero: it has none.
  h.hasArrivalDate = get16(raw, kArrivedAt) != 0;
  h.replyTo = get32(raw, kReplyToAt);
  for (size_t i = 0; i < kSquishReplySlots; ++i) h.replies[i] = get32(raw, kRepliesAt + 4 * i);
  // extras keep the stored bits outside kOwnBits, the UTC offset and the raw date text. Passing
  // them back to encodeMessageHeader carries these over unchanged when a message is written again.
  if (extras != nullptr) {
    extras->attributes = stored & ~kOwnBits;
    extras->utcOffset = get16(raw, kUtcOffsetAt);
    std::memcpy(extras->dateText.data(), raw + kDateTextAt, extras->dateText.size());
  }
  return umsgid;
}

void encodeMessageHeader(const MessageHeader& h, uint32_t umsgid, const SquishStoredExtras& extras,
                         unsigned char* raw) {
  // The whole header is zeroed first, so any byte not written below is 0.
  std::memset(raw, 0, kSquishMessageHeaderSize);
  uint32_t stored =
      squishAttributesFromSet(h.attributes) | kSquishUmsgidValid | (extras.attributes & ~kOwnBits);
  // A nonzero times-read sets the read-by-user and read-once bits.
  if (h.timesRead != 0) stored |= kSquishReadByUser | kSquishReadOnce;
  put32(raw, kAttributesAt, stored);
  putText(raw, kFromAt, h.fromName, kNameSize);
  putText(raw, kToAt, h.toName, kNameSize);
  putText(raw, kSubjectAt, h.subject, kSubjectSize);
  putAddress(raw, kOrigAt, h.origAddress);
  putAddress(raw, kDestAt, h.destAddress);
  uint16_t date = 0;
  uint16_t time = 0;
  squishTimeToWords(h.dateWritten, date, time);
  put16(raw, kWrittenAt, date);
  put16(raw, kWrittenAt + 2, time);
  if (h.hasArrivalDate) {
    squishTimeToWords(h.dateArrived, date, time);
  } else {
    date = time = 0;
  }
  put16(raw, kArrivedAt, date);
  put16(raw, kArrivedAt + 2, time);
  put16(raw, kUtcOffsetAt, extras.utcOffset);
  put32(raw, kReplyToAt, h.replyTo);
  for (size_t i = 0; i < kSquishReplySlots; ++i) put32(raw, kRepliesAt + 4 * i, h.replies[i]);
  put32(raw, kUmsgidAt, umsgid);
  std::memcpy(raw + kDateTextAt, extras.dateText.data(), extras.dateText.size());
}

// The hash of the recipient's name, with kSquishHashRead added when the message carries kReceived;
// the result is kept in the message's index record.
uint32_t squishIndexHash(const MessageHeader& header) {
  uint32_t hash = squishHash(header.toName);
  if (header.attributes & attr::kReceived) hash |= kSquishHashRead;
  return hash;
}

}  // namespace vt
