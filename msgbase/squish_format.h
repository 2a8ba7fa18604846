// The records of a Squish message area as they lie in its files: the base
// header at the start of `.sqd`, the frame header in front of every frame, the
// 238-byte message header at the start of a message frame, and the 12-byte
// index record of `.sqi`. All integers are little-endian.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "fido/message_header.h"

namespace vt {

inline constexpr size_t kSquishBaseHeaderSize = 256;
inline constexpr uint32_t kSquishMaxBaseHeaderLength = 1024;  // accepted: 256 <= length < 1024
inline constexpr size_t kSquishFrameHeaderSize = 28;
inline constexpr uint32_t kSquishMaxFrameHeaderLength = 1024;
inline constexpr size_t kSquishMessageHeaderSize = 238;
inline constexpr size_t kSquishIndexRecordSize = 12;
inline constexpr size_t kSquishBaseNameSize = 80;
inline constexpr uint32_t kSquishFrameId = 0xAFAE4453u;
inline constexpr uint32_t kSquishMaxMessages = 1000000;
inline constexpr uint32_t kSquishFirstFrameOffset = 256;  // frames never start below this
inline constexpr uint32_t kSquishInvalidControlLength = 2147483647u;
inline constexpr uint32_t kSquishReplySlots = 9;

// Frame types.
inline constexpr uint16_t kSquishFrameMessage = 0;
inline constexpr uint16_t kSquishFrameFree = 1;
inline constexpr uint16_t kSquishFrameRewriting = 3;

// Stored attribute bits that are not members of the attribute set.
inline constexpr uint32_t kSquishLocal = 0x00000100u;
inline constexpr uint32_t kSquishLocked = 0x40000000u;
inline constexpr uint32_t kSquishRead = 0x00000004u;
inline constexpr uint32_t kSquishSent = 0x00000008u;
inline constexpr uint32_t kSquishUmsgidValid = 0x00020000u;
inline constexpr uint32_t kSquishSeen = 0x00000400u;        // read marks of other
inline constexpr uint32_t kSquishReadByUser = 0x00080000u;  // programs: any of them
inline constexpr uint32_t kSquishReadOnce = 0x80000000u;    // means "read once"

// The top bit of an index hash: the message has been read.
inline constexpr uint32_t kSquishHashRead = 0x80000000u;

struct SquishBaseHeader {
  uint16_t length = 256;
  uint32_t count = 0;
  uint32_t highest = 0;
  uint32_t skip = 0;
  uint32_t highWater = 0;
  uint32_t nextUmsgid = 1;
  std::string baseName;  // at most 79 characters
  uint32_t firstFrame = 0;
  uint32_t lastFrame = 0;
  uint32_t firstFree = 0;
  uint32_t lastFree = 0;
  uint32_t endOfFile = 256;
  uint32_t maxMessages = 0;
  uint16_t keepDays = 0;
  uint16_t frameHeaderLength = 28;
  // The stored bytes the header was read from; encoding writes the fields over
  // them, so reserved bytes of other programs survive.
  std::array<unsigned char, kSquishBaseHeaderSize> raw{};
};

struct SquishFrameHeader {
  uint32_t id = kSquishFrameId;
  uint32_t next = 0;
  uint32_t prev = 0;
  uint32_t frameLength = 0;    // room after the frame header
  uint32_t messageLength = 0;  // message header + control information + text
  uint32_t controlLength = 0;
  uint16_t type = kSquishFrameMessage;
  uint16_t reserved = 0;
};

struct SquishIndexRecord {
  uint32_t offset = 0;
  uint32_t umsgid = 0;
  uint32_t hash = 0;
};

// The fields of a stored message header that the header record does not hold:
// they are carried over when a stored message is written again.
struct SquishStoredExtras {
  uint32_t attributes = 0;  // stored attribute bits without a member in the set
  uint16_t utcOffset = 0;
  std::array<unsigned char, 20> dateText{};
};

void decodeBaseHeader(const unsigned char* raw, SquishBaseHeader& header);
void encodeBaseHeader(SquishBaseHeader& header);  // into header.raw
// The checks a base header must pass before the base is used: lengths,
// counts against each other, frame offsets within the end of file.
bool baseHeaderValid(const SquishBaseHeader& header);
// A new base's header for the given area path.
SquishBaseHeader newBaseHeader(const std::string& areaPath);

void decodeFrameHeader(const unsigned char* raw, SquishFrameHeader& frame);
void encodeFrameHeader(const SquishFrameHeader& frame, unsigned char* raw);

void decodeIndexRecord(const unsigned char* raw, SquishIndexRecord& record);
void encodeIndexRecord(const SquishIndexRecord& record, unsigned char* raw);

// Attribute word <-> attribute set. The set gains UNS for a local message
// neither sent nor read.
AttributeSet squishAttributesToSet(uint32_t stored);
uint32_t squishAttributesFromSet(AttributeSet set);

// Date and time words <-> broken-down time with a two-digit year.
void squishDateToTime(uint16_t date, uint16_t time, BrokenDownTime& out);
void squishTimeToWords(const BrokenDownTime& in, uint16_t& date, uint16_t& time);

// Fills the header record from a stored message header (texts cut at their
// terminator and at the record's limits). Answers the stored UMSGID when its
// valid bit is set, else 0; `extras` receives what the record cannot hold.
uint32_t decodeMessageHeader(const unsigned char* raw, MessageHeader& header,
                             SquishStoredExtras* extras = nullptr);
// Builds a stored message header from the record for the UMSGID, carrying
// over `extras` (zeros for a new message).
void encodeMessageHeader(const MessageHeader& header, uint32_t umsgid,
                         const SquishStoredExtras& extras, unsigned char* raw);

// The index hash of a message: the Squish hash of the addressee, with the top
// bit when it has been received.
uint32_t squishIndexHash(const MessageHeader& header);

}  // namespace vt
