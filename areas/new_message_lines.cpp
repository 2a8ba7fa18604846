#include "areas/new_message_lines.h"

#include <cstdio>

#include "fido/address.h"
#include "fido/attributes.h"

namespace vt {

void addNewMessageControlLines(MessageHeader& h, const NewMessageContext& context) {
  auto add = [&h](const std::string& text) { h.controlLines.append("\x01" + text + "\n"); };
  if (context.netmail) {
    if (h.origAddress.point != 0) add("FMPT " + std::to_string(h.origAddress.point));
    if (h.destAddress.point != 0) add("TOPT " + std::to_string(h.destAddress.point));
    add("INTL " + formatAddress3D(h.destAddress) + " " + formatAddress3D(h.origAddress));
  }
  char serialText[16];
  std::snprintf(serialText, sizeof serialText, "%8.8x", context.serial);
  add("MSGID: " + formatAddress5D(h.origAddress) + " " + serialText);
  if (!h.replyId.empty()) add("REPLY: " + h.replyId.substr(0, h.replyId.find_first_of("\r\n")));
  add("PID: " + context.pid);
  if (!h.charset.empty()) add("CHRS: " + h.charset);
  std::string flags = controlFlagsText(h.attributes);
  if (!flags.empty()) add("FLAGS " + flags);
  if (context.utcOffset != 0) {
    int offset = context.utcOffset;
    char zone[16];
    std::snprintf(zone, sizeof zone, "%c%4.4u", offset < 0 ? '-' : '+',
                  static_cast<unsigned>(offset < 0 ? -offset : offset));
    add(std::string("TZUTC ") + zone);
  }
}

}  // namespace vt
