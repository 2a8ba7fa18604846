/*
 * Builds the control lines of a new message and works out its TZUTC offset.
 * addNewMessageControlLines appends each line as "\x01" + text + "\n", taking values from the
 * header and the context and cutting free-form values to one line.
 */
#include "areas/new_message_lines.h"

#include <cstdio>

#include "fido/address.h"
#include "fido/attributes.h"
#include "platform/clock.h"

namespace vt {
namespace {

// A value as one line: up to its first CR or LF, at most kMaxControlValue
// characters.
std::string oneLineValue(const std::string& value) {
  // Example: "abc\r\ndef" becomes "abc". With no CR or LF, npos keeps the whole value before the
  // cut to kMaxControlValue.
  return value.substr(0, value.find_first_of("\r\n")).substr(0, kMaxControlValue);
}

}  // namespace

int writingUtcOffset(int configured) {
  if (configured != 0) return configured;
  const int32_t seconds = platform::localTime(platform::secondsSince1970()).utcOffsetSeconds;
  // Example: -19800 seconds is 330 minutes, which gives 5 * 100 + 30 = 530 and then -530.
  const int32_t minutes = (seconds < 0 ? -seconds : seconds) / 60;
  const int hhmm = static_cast<int>(minutes / 60 * 100 + minutes % 60);
  return seconds < 0 ? -hhmm : hhmm;
}

void addNewMessageControlLines(MessageHeader& h, const NewMessageContext& context) {
  auto add = [&h](const std::string& text) { h.controlLines.append("\x01" + text + "\n"); };
  if (!context.areaTag.empty()) add("AREA: " + oneLineValue(context.areaTag));
  if (context.netmail) {
    if (h.origAddress.point != 0) add("FMPT " + std::to_string(h.origAddress.point));
    if (h.destAddress.point != 0) add("TOPT " + std::to_string(h.destAddress.point));
    add("INTL " + formatAddress3D(h.destAddress) + " " + formatAddress3D(h.origAddress));
  }
  char serialText[16];
  // The serial is written as eight lowercase hex digits, zero-padded.
  std::snprintf(serialText, sizeof serialText, "%8.8x", context.serial);
  add("MSGID: " + formatAddress5D(h.origAddress) + " " + serialText);
  if (!h.replyId.empty()) add("REPLY: " + oneLineValue(h.replyId));
  add("PID: " + context.pid);
  if (!h.charset.empty()) {
    add((context.charsetAsChrs ? "CHRS: " : "CHARSET: ") + oneLineValue(h.charset));
  }
  std::string flags = context.writeFlags ? controlFlagsText(h.attributes) : std::string();
  if (!flags.empty()) add("FLAGS " + flags);
  if (context.utcOffset) {
    // FTS-4008: "TZUTC: hhmm", a minus sign west of UTC and none east of it.
    const int offset = *context.utcOffset;
    char zone[16];
    // Examples: -530 gives "-0530" and 200 gives "0200". The % 10000 keeps the value to four
    // digits.
    std::snprintf(zone, sizeof zone, "%s%4.4u", offset < 0 ? "-" : "",
                  static_cast<unsigned>(offset < 0 ? -offset : offset) % 10000);
    add(std::string("TZUTC: ") + zone);
  }
}

}  // namespace vt
