#include "areas/message_reading.h"

#include "config/area_record.h"
#include "fido/control_lines.h"

namespace vt {

bool readWholeMessage(MessageBase& base, uint32_t index) {
  if (!base.selectMessage(index)) return false;
  bool read = base.readMessage(kReadText);
  if (read) {
    int baseType = base.area() != nullptr ? base.area()->baseType() : kBaseMsg;
    parseControlLines(base.header().bodyLines, base.header(), baseType);
  }
  base.releaseMessage();
  return read;
}

bool readHeaderOf(MessageBase& base, uint32_t number) {
  const uint32_t index = base.numberToIndex(number);
  if (index == 0 || !base.selectMessage(index)) return false;
  if (base.readMessage(kReadHeader)) return true;
  base.releaseMessage();
  return false;
}

}  // namespace vt
