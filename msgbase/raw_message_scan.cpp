/*
 * Reads each message of the range in full through the base and splits its lines back into a
 * control buffer and a text buffer, which the returned views point into.
 */
#include "msgbase/raw_message_scan.h"

#include "msgbase/message_base.h"

namespace vt {

bool LineReadingScan::next(RawMessage& out) {
  // Index 0 names no message, so a next_ of 0 ends the pass; this also covers next_ wrapping round
  // after UINT32_MAX.
  if (next_ == 0 || next_ > last_) return false;
  out = RawMessage();
  out.index = next_++;
  control_.clear();
  text_.clear();
  if (base_.selectMessage(out.index) && base_.readMessage(kReadText)) {
    for (const TextLine& line : base_.header().bodyLines) {
      std::string_view text(line.text);
      if (!text.empty() && text.back() == '\n') text.remove_suffix(1);
      if (!text.empty() && text.front() == '\x01') {
        control_.append(text);
        control_ += '\n';
      } else {
        text_.append(text);
        text_ += '\r';
      }
    }
    out.readable = true;
    out.control = control_;
    out.text = text_;
  }
  // A message that cannot be selected or read is still handed out, as unreadable, so the pass goes
  // on; the base keeps no message open between calls.
  base_.header().clear();
  base_.releaseMessage();
  return true;
}

}  // namespace vt
