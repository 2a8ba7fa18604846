/*
 * Reads the kludge lines and the origin line of a message body into a MessageHeader.
 * parseControlLines passes each line to parseControlLine, which cuts it to kMaxControlLineLength
 * and chooses a branch by prefix. An origin line yields the origin address, and a line starting
 * with 0x01 is matched case-insensitively against MSGID, REPLY, FMPT, TOPT, FLAGS, INTL,
 * CHRS/CHARSET, REPLYADDR and REPLYTO. All lines act on the same header in order, so a later line
 * overwrites what an earlier one set, except FLAGS, which only adds bits.
 */
#include "fido/control_lines.h"

#include "base/text_helpers.h"
#include "fido/address.h"
#include "fido/attributes.h"

namespace vt {

namespace {

// Equal to kBaseHudson; origin lines are not read for this base type.
constexpr int kHudsonBase = 2;

bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::string_view trim(std::string_view text) {
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  return text;
}

// The next word of text (after blanks); text is advanced past it.
std::string_view nextWord(std::string_view& text) {
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  size_t end = 0;
  while (end < text.size() && !isBlank(text[end])) ++end;
  std::string_view word = text.substr(0, end);
  text.remove_prefix(end);
  return word;
}

// A decimal number as addresses read it: leading blanks, a sign, digits;
// the value is kept in 16 bits.
int16_t readNumber(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  uint32_t value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    // Masking at each digit keeps the same low 16 bits as masking once at the end; unlike the
    // address reader, only spaces and tabs are skipped first.
    value = (value * 10 + static_cast<uint32_t>(text[i] - '0')) & 0xFFFF;
  }
  if (negative) value = (0u - value) & 0xFFFF;
  return static_cast<int16_t>(static_cast<uint16_t>(value));
}

// The value of a "NAME: value" line: the text after the first colon, blanks
// removed at both ends, at most maxLength characters.
std::string valueAfterColon(std::string_view line, size_t maxLength) {
  size_t colon = line.find(':');
  if (colon == std::string_view::npos) return std::string();
  // Example: "MSGID:  2:5/1 abc  " gives "2:5/1 abc".
  std::string_view value = trim(line.substr(colon + 1));
  return std::string(value.substr(0, maxLength));
}

// The rest of a line after its name and any spaces, tabs and colons, with
// trailing white space removed.
std::string restAfterName(std::string_view rest, size_t maxLength) {
  while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t' || rest.front() == ':')) {
    rest.remove_prefix(1);
  }
  while (!rest.empty() && isBlank(rest.back())) rest.remove_suffix(1);
  return std::string(rest.substr(0, maxLength));
}

void readOriginLine(std::string_view line, MessageHeader& header) {
  // rfind takes the last bracketed group, so "My (BBS) (2:5/12)" still yields "2:5/12".
  size_t open = line.rfind('(');
  if (open == std::string_view::npos) return;
  size_t close = line.rfind(')');
  if (close == std::string_view::npos || close < open) return;
  std::string_view address = line.substr(open + 1, close - open - 1);
  // Anything but a full zone:net/node form, such as "5/12", leaves the origin address unchanged.
  if (!isFullAddressText(address)) return;
  parseFullAddress(header.origAddress, address);
}

}  // namespace

void parseControlLine(std::string_view line, MessageHeader& header, int baseType) {
  if (line.empty()) return;
  line = line.substr(0, kMaxControlLineLength);

  // The match on " * Origin:" is exact and case-sensitive, and it comes before the 0x01 test
  // because origin lines carry no control character.
  if (baseType != kHudsonBase && line.substr(0, 10) == " * Origin:") {
    readOriginLine(line, header);
    return;
  }
  // Every other line that does not start with 0x01 is treated as body text and ignored.
  if (line[0] != '\x01') return;
  std::string_view text = line.substr(1);

  if (startsWithNoCase(text, "MSGID:")) {
    header.msgId = valueAfterColon(text, kMaxKludgeValue);
    std::string_view value = header.msgId;
    // Only the first word of the value is tried as the origin address, and only when it is a full
    // address; "2:5/12@fidonet 1a2b3c4d" sets 2:5/12 with domain fidonet and point 0.
    std::string_view first = nextWord(value);
    if (isFullAddressText(first)) parseFullAddress(header.origAddress, first);
  } else if (startsWithNoCase(text, "REPLY:")) {
    header.replyId = valueAfterColon(text, kMaxKludgeValue);
  } else if (startsWithNoCase(text, "FMPT")) {
    std::string_view rest = text.substr(4);
    header.origAddress.point = readNumber(nextWord(rest));
  } else if (startsWithNoCase(text, "TOPT")) {
    std::string_view rest = text.substr(4);
    header.destAddress.point = readNumber(nextWord(rest));
  } else if (startsWithNoCase(text, "FLAGS")) {
    // Bits from FLAGS are ORed into the bits already in the header and are never cleared.
    header.attributes |= parseFlagNames(text.substr(5));
  } else if (startsWithNoCase(text, "INTL")) {
    // INTL carries no points: the points known before stay.
    int16_t origPoint = header.origAddress.point;
    int16_t destPoint = header.destAddress.point;
    std::string_view rest = text.substr(4);
    // The destination comes first, then the origin: "\x01INTL 2:5/12 1:100/1".
    std::string_view dest = nextWord(rest);
    std::string_view orig = nextWord(rest);
    if (isFullAddressText(dest)) parseFullAddress(header.destAddress, dest);
    if (isFullAddressText(orig)) parseFullAddress(header.origAddress, orig);
    // Restoring is needed because parseFullAddress clears the whole record, point included, which
    // would lose an FMPT or TOPT seen earlier.
    header.origAddress.point = origPoint;
    header.destAddress.point = destPoint;
  } else if (startsWithNoCase(text, "CHRS:") || startsWithNoCase(text, "CHARSET:")) {
    // CHRS and CHARSET fill the same field, so the later line wins.
    header.charset = valueAfterColon(text, kMaxCharsetLength);
  } else if (startsWithNoCase(text, "REPLYADDR")) {
    // restAfterName skips spaces, tabs and colons, so "REPLYADDR: x" and "REPLYADDR x" both give
    // "x".
    header.replyAddress = restAfterName(text.substr(9), kMaxKludgeValue);
  } else if (startsWithNoCase(text, "REPLYTO")) {
    header.gatewayReplyTo = restAfterName(text.substr(7), kMaxKludgeValue);
  }
}

void parseControlLines(const TextLineList& lines, MessageHeader& header, int baseType) {
  for (const TextLine& line : lines) parseControlLine(line.text, header, baseType);
}

}  // namespace vt
