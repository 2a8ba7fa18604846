// The JAM message base on disk: the base header, index records, message
// headers, subfield headers and last-read records (all little-endian), the
// attribute word and the Unix dates, with their conversions to the shared
// header record.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "base/little_endian.h"
#include "fido/attributes.h"
#include "fido/message_header.h"

namespace vt::jam {

inline constexpr char kSignature[4] = {'J', 'A', 'M', '\0'};
inline constexpr size_t kBaseHeaderSize = 1024;
inline constexpr size_t kHeaderSize = 76;
inline constexpr size_t kIndexRecordSize = 8;
inline constexpr size_t kLastReadSize = 16;
inline constexpr size_t kSubfieldHeaderSize = 8;
inline constexpr uint32_t kNoOffset = 0xFFFFFFFFu;  // header offset of a deleted message
inline constexpr uint32_t kNoCrc = 0xFFFFFFFFu;
inline constexpr uint16_t kRevision = 1;

// Subfield identifiers (the low word).
namespace field {
inline constexpr uint16_t kOrigAddress = 0;
inline constexpr uint16_t kDestAddress = 1;
inline constexpr uint16_t kSender = 2;
inline constexpr uint16_t kReceiver = 3;
inline constexpr uint16_t kMsgId = 4;
inline constexpr uint16_t kReply = 5;
inline constexpr uint16_t kSubject = 6;
inline constexpr uint16_t kPid = 7;
inline constexpr uint16_t kTrace = 8;
inline constexpr uint16_t kEnclosedFile = 9;
inline constexpr uint16_t kEnclosedFileAlias = 10;
inline constexpr uint16_t kEnclosedFreq = 11;
inline constexpr uint16_t kEnclosedFileWildcard = 12;
inline constexpr uint16_t kEnclosedIndirectFile = 13;
inline constexpr uint16_t kEmbeddedData = 1000;
inline constexpr uint16_t kFtsKludge = 2000;
inline constexpr uint16_t kSeenBy = 2001;
inline constexpr uint16_t kPath = 2002;
inline constexpr uint16_t kFlags = 2003;
}  // namespace field

// Bits of the stored attribute word.
namespace bit {
inline constexpr uint32_t kLocal = 0x00000001;
inline constexpr uint32_t kInTransit = 0x00000002;
inline constexpr uint32_t kPrivate = 0x00000004;
inline constexpr uint32_t kRead = 0x00000008;
inline constexpr uint32_t kSent = 0x00000010;
inline constexpr uint32_t kKillSent = 0x00000020;
inline constexpr uint32_t kArchiveSent = 0x00000040;
inline constexpr uint32_t kHold = 0x00000080;
inline constexpr uint32_t kCrash = 0x00000100;
inline constexpr uint32_t kImmediate = 0x00000200;
inline constexpr uint32_t kDirect = 0x00000400;
inline constexpr uint32_t kGate = 0x00000800;
inline constexpr uint32_t kFileRequest = 0x00001000;
inline constexpr uint32_t kFileAttach = 0x00002000;
inline constexpr uint32_t kTruncFile = 0x00004000;
inline constexpr uint32_t kKillFile = 0x00008000;
inline constexpr uint32_t kReceiptReq = 0x00010000;
inline constexpr uint32_t kConfirmReq = 0x00020000;
inline constexpr uint32_t kOrphan = 0x00040000;
inline constexpr uint32_t kTypeLocal = 0x00800000;
inline constexpr uint32_t kTypeEcho = 0x01000000;
inline constexpr uint32_t kTypeNet = 0x02000000;
inline constexpr uint32_t kLocked = 0x40000000;
inline constexpr uint32_t kDeleted = 0x80000000;
inline constexpr uint32_t kTypeMask = kTypeLocal | kTypeEcho | kTypeNet;
}  // namespace bit

// Little-endian fields.
inline uint32_t get32(const unsigned char* p) {
  return loadLe32(p);
}
inline uint16_t get16(const unsigned char* p) {
  return loadLe16(p);
}
inline void put32(unsigned char* p, uint32_t value) {
  storeLe32(p, value);
}
inline void put16(unsigned char* p, uint16_t value) {
  storeLe16(p, value);
}
inline bool hasSignature(const unsigned char* p) {
  return std::memcmp(p, kSignature, 4) == 0;
}

// The first 1024 bytes of the .jhr file. The raw bytes are kept whole so that
// the reserved area goes back to the file as it was.
struct BaseHeader {
  std::array<unsigned char, kBaseHeaderSize> raw{};

  bool valid() const { return hasSignature(raw.data()); }
  uint32_t created() const { return get32(&raw[4]); }
  uint32_t modCounter() const { return get32(&raw[8]); }
  uint32_t activeMessages() const { return get32(&raw[12]); }
  uint32_t passwordCrc() const { return get32(&raw[16]); }
  uint32_t baseNumber() const { return get32(&raw[20]); }
  void setModCounter(uint32_t v) { put32(&raw[8], v); }
  void setActiveMessages(uint32_t v) { put32(&raw[12], v); }

  // A new base: signature, creation time, password CRC all ones, base number 1.
  static BaseHeader fresh(uint32_t createdTime);
};

// One 8-byte record of the .jdx file.
struct IndexRecord {
  uint32_t toCrc = 0;
  uint32_t headerOffset = 0;

  bool deleted() const { return headerOffset == kNoOffset; }
  void decode(const unsigned char* p) {
    toCrc = get32(p);
    headerOffset = get32(p + 4);
  }
  void encode(unsigned char* p) const {
    put32(p, toCrc);
    put32(p + 4, headerOffset);
  }
};

// The fixed 76-byte part of a message header.
struct MessageHeaderRecord {
  unsigned char signature[4] = {'J', 'A', 'M', '\0'};
  uint16_t revision = kRevision;
  uint16_t reserved = 0;
  uint32_t subfieldLength = 0;
  uint32_t timesRead = 0;
  uint32_t msgIdCrc = kNoCrc;
  uint32_t replyCrc = kNoCrc;
  uint32_t replyTo = 0;
  uint32_t firstReply = 0;
  uint32_t nextReply = 0;
  uint32_t dateWritten = 0;
  uint32_t dateReceived = 0;
  uint32_t dateProcessed = 0;
  uint32_t number = 0;
  uint32_t attribute = 0;
  uint32_t attribute2 = 0;
  uint32_t textOffset = 0;
  uint32_t textLength = 0;
  uint32_t passwordCrc = kNoCrc;
  uint32_t cost = 0;

  bool valid() const { return hasSignature(signature); }
  void decode(const unsigned char* p);
  void encode(unsigned char* p) const;
};

// One 16-byte record of the .jlr file.
struct LastReadRecord {
  uint32_t userCrc = 0;
  uint32_t userId = 0;
  uint32_t lastRead = 0;
  uint32_t highestRead = 0;

  void decode(const unsigned char* p) {
    userCrc = get32(p);
    userId = get32(p + 4);
    lastRead = get32(p + 8);
    highestRead = get32(p + 12);
  }
  void encode(unsigned char* p) const {
    put32(p, userCrc);
    put32(p + 4, userId);
    put32(p + 8, lastRead);
    put32(p + 12, highestRead);
  }
};

// CRC-32 of a MSGID or REPLY value as the header stores it: reflected,
// polynomial 0xEDB88320, started at all ones, not inverted at the end; the
// bytes are taken as they are.
uint32_t valueCrc(std::string_view text);

// The attribute set of a stored attribute word. UNS is derived: local and
// neither read, sent nor deleted.
AttributeSet attributesFromJam(uint32_t word);
// The stored bits that carry the attribute set (the type bits not included).
uint32_t jamFromAttributes(AttributeSet set);
// Every stored bit that jamFromAttributes can produce.
uint32_t mappedJamBits();
// The type bit of an area kind (local, echomail, netmail); 0 for other kinds.
uint32_t typeBitOfKind(uint32_t areaKind);

// Unix time (seconds since 1970, no time-zone adjustment) to the broken-down
// time with a two-digit year, and back. Two-digit years 70-99 are 1970-1999,
// 0-69 are 2000-2069. The all-zero record (a date never set) gives 0.
BrokenDownTime brokenDownFromUnix(uint32_t seconds);
uint32_t unixFromBrokenDown(const BrokenDownTime& time);

}  // namespace vt::jam
