// The control lines of a message being saved, and the MSGID serial they use.
#include <optional>
#include <string>

#include "areas/msgid_serial.h"
#include "areas/new_message_lines.h"
#include "base/version.h"
#include "config/area_record.h"
#include "config/settings.h"
#include "msgbase/message_base.h"
#include "platform/clock.h"
#include "writer/message_saving.h"

namespace vt {
namespace {

// The serial given out last when the serial file could not be used.
uint32_t fallbackSerial = 0;

}  // namespace

uint32_t nextMsgIdSerial() {
  const int64_t now = platform::secondsSince1970();
  const std::string& home = settings().homeDirectory;
  std::optional<uint32_t> serial = takeMsgIdSerial(home.empty() ? "." : home, now);
  // Without the file the serials still rise within this run.
  fallbackSerial = serial ? *serial : followingSerial(fallbackSerial, timeSerial(now));
  return fallbackSerial;
}

void buildKludges(MessageBase& base, const AreaRecord& area, const SaveContext& context,
                  bool withArea) {
  const SettingsProfile& profile = area.profile != nullptr ? *area.profile : defaultProfile();
  MessageHeader& h = base.header();
  h.controlLines.clear();
  h.replyId = context.replyText.substr(0, context.replyText.find_first_of("\r\n"))
                  .substr(0, kMaxKludgeValue);
  h.charset = context.charset.substr(0, kMaxCharsetLength);
  NewMessageContext lines;
  lines.netmail = area.kind() == kKindNetmail;
  lines.serial = nextMsgIdSerial();
  lines.pid = kPidString;
  lines.utcOffset = writingUtcOffset(settings().utcOffset);
  if (withArea && profile.writeAreaLine) lines.areaTag = area.tag;
  lines.charsetAsChrs = profile.useChrsKludge;
  lines.writeFlags = profile.writeFlagsKludge;
  addNewMessageControlLines(h, lines);
}

}  // namespace vt
