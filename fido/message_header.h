// The in-memory form of one message, shared by every base format: names,
// subject, addresses, dates, attributes, reply links, kludge values and the
// text as lists of lines.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "fido/address.h"
#include "fido/attributes.h"
#include "fido/text_line.h"

namespace vt {

// A broken-down time as the headers keep it. The year is a two-digit year
// (0-99); the month runs 0-11.
struct BrokenDownTime {
  int32_t second = 0;
  int32_t minute = 0;
  int32_t hour = 0;
  int32_t day = 0;  // day of month
  int32_t month = 0;
  int32_t year = 0;
  int32_t weekday = 0;
  int32_t yearDay = 0;
  int32_t daylight = 0;

  bool operator==(const BrokenDownTime&) const = default;
};

// Limits of the header's texts in characters (the stored fields hold one more
// byte for the terminator).
inline constexpr size_t kMaxNameLength = 35;
inline constexpr size_t kMaxSubjectLength = 71;
inline constexpr size_t kMaxKludgeValue = 99;  // msgId, replyId, addresses of mail headers
inline constexpr size_t kMaxCharsetLength = 15;
inline constexpr size_t kReplySlots = 64;

struct MessageHeader {
  std::string fromName;
  std::string toName;
  std::string subject;
  FidoAddress origAddress;
  FidoAddress destAddress;
  BrokenDownTime dateWritten;
  BrokenDownTime dateArrived;
  bool hasArrivalDate = false;  // JAM and Squish keep an arrival date
  AttributeSet attributes = 0;
  int16_t timesRead = 0;
  int16_t cost = 0;
  uint32_t replyTo = 0;                         // number of the message answered
  std::array<uint32_t, kReplySlots> replies{};  // numbers of the answers; 0 = empty
  uint32_t nextReplySlot = 0;                   // JAM only
  uint32_t number = 0;
  uint32_t index = 0;
  uint32_t toKey = 0;     // personal-mail key of toName (read mode 4)
  uint32_t textSize = 0;  // bytes of stored text read
  uint32_t msgIdCrc = 0;  // JAM only
  uint32_t replyIdCrc = 0;
  TextLineList controlLines;  // kludges stored ahead of the text
  TextLineList middleLines;   // stored between the kludges and the body
  TextLineList bodyLines;     // after a read: the whole text
  std::string msgId;
  std::string replyId;
  std::string charset;
  std::string internetFrom;
  std::string gatewayReplyTo;
  std::string replyAddress;
  std::string internetMessageId;
  std::vector<std::string> references;
  uint32_t readError = 0;

  // Back to the empty record every read and every new message starts from.
  void clear() { *this = MessageHeader(); }
};

}  // namespace vt
