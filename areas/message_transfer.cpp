#include "areas/message_transfer.h"

#include <string>
#include <utility>

#include "areas/message_reading.h"
#include "areas/saved_mail_notices.h"
#include "config/area_record.h"
#include "config/settings.h"
#include "fido/area_kinds.h"
#include "fido/attributes.h"

namespace vt {
namespace {

// A reply chain longer than this is not walked any further.
constexpr int kMaxChainSteps = 4096;

bool failWith(MessageBase& base, bool inTarget, TransferFailure& failure) {
  failure.code = base.error() != kErrorNone ? base.error() : kErrorRead;
  failure.detail = base.errorDetail();
  failure.inTarget = inTarget;
  return false;
}

uint8_t baseTypeOf(const MessageBase& base) {
  return base.area() != nullptr ? base.area()->baseType() : 0;
}

// The attributes of a copy without lock marks. Selecting a message its own
// base holds locked takes the lock off first (its marks come back), so what
// is left is the Locked bit a read-only *.MSG file shows: another program
// edits it.
AttributeSet withoutLockMarks(const MessageBase& source, AttributeSet set) {
  if (baseTypeOf(source) == kBaseMsg) set &= ~attr::kLocked;
  // Derived when read, and a copy is never deleted.
  set &= ~(attr::kUnsent | attr::kDeleted);
  return set;
}

// The text as read holds the control lines first; they go back to the
// control list so that each format stores them in its own way (JAM
// subfields, Squish control information).
void splitControlLines(MessageHeader& h) {
  TextLineList body = std::move(h.bodyLines);
  h.bodyLines = TextLineList();
  h.controlLines.clear();
  h.middleLines.clear();
  bool leading = true;
  for (TextLine* line = body.first(); line != nullptr; line = line->next) {
    if (leading && !line->text.empty() && line->text[0] == '\x01') {
      h.controlLines.append(std::move(line->text));
    } else {
      leading = false;
      h.bodyLines.append(std::move(line->text));
    }
  }
  if (h.bodyLines.empty()) h.bodyLines.append("\n");
}

bool wantsAreaLine(const MessageBase& target) {
  const AreaRecord* area = target.area();
  return area != nullptr && area->profile != nullptr && area->profile->writeAreaLine;
}

// What identifies a written copy when it is read back.
struct WrittenNames {
  std::string fromName;
  std::string toName;
  std::string subject;
};

// Whether the message at index reads back with the names written.
bool readsBack(MessageBase& target, uint32_t index, const WrittenNames& written) {
  if (index == 0 || !readWholeMessage(target, index)) return false;
  const MessageHeader& h = target.header();
  const bool same =
      h.fromName == written.fromName && h.toName == written.toName && h.subject == written.subject;
  target.header().clear();
  return same;
}

void closeChainOver(MessageBase& base, uint32_t index) {
  const uint32_t number = base.indexToNumber(index);
  if (number == 0 || !base.selectMessage(index)) return;
  if (!base.readMessage(kReadHeader)) {
    base.releaseMessage();
    return;
  }
  const uint32_t parent = base.header().replyTo;
  const uint32_t next = base.header().replies[0];
  base.releaseMessage();
  // The message that links on to this one: the parent, or one further down
  // the parent's chain.
  uint32_t at = parent;
  for (int step = 0; at != 0 && at != number && step < kMaxChainSteps; ++step) {
    if (!readHeaderOf(base, at)) break;
    MessageHeader& h = base.header();
    const uint32_t on = h.replies[0];
    if (on == number) {
      h.replies[0] = next == number ? 0 : next;
      base.rewriteHeader();
      base.releaseMessage();
      break;
    }
    base.releaseMessage();
    if (on == at) break;
    at = on;
  }
  if (next != 0 && next != number && readHeaderOf(base, next)) {
    MessageHeader& h = base.header();
    if (h.replyTo == number) {
      h.replyTo = parent == next ? 0 : parent;
      base.rewriteHeader();
    }
    base.releaseMessage();
  }
}

bool copyInto(MessageBase& source, uint32_t index, MessageBase& target, TransferFailure& failure,
              uint32_t* newIndex, WrittenNames* names) {
  failure = TransferFailure();
  if (!readWholeMessage(source, index)) return failWith(source, false, failure);
  MessageHeader copy = std::move(source.header());
  source.header().clear();

  copy.replyTo = 0;
  copy.replies.fill(0);
  copy.nextReplySlot = 0;
  copy.attributes = withoutLockMarks(source, copy.attributes);
  splitControlLines(copy);
  if (wantsAreaLine(target)) {
    const std::string tag = source.area() != nullptr ? source.area()->tag : std::string();
    copy.controlLines.insertAfter(nullptr,
                                  "\x01"
                                  "AREA:" +
                                      tag + "\n");
  }
  const bool local = (copy.attributes & attr::kLocal) != 0;
  if (names != nullptr) *names = WrittenNames{copy.fromName, copy.toName, copy.subject};

  target.header() = std::move(copy);
  const bool written = target.writeMessage(false);
  const uint32_t at = written ? target.current() : 0;
  target.releaseMessage();
  if (!written) {
    target.header().clear();
    return failWith(target, true, failure);
  }
  if (local && target.area() != nullptr) {
    // The notices read the copy's number from the base's current message.
    target.selectMessage(at);
    afterSave(target, *target.area());
    target.releaseMessage();
  }
  target.header().clear();
  if (newIndex != nullptr) *newIndex = at;
  return true;
}

}  // namespace

bool copyMessage(MessageBase& source, uint32_t index, MessageBase& target, TransferFailure& failure,
                 uint32_t* newIndex) {
  return copyInto(source, index, target, failure, newIndex, nullptr);
}

bool moveMessage(MessageBase& source, uint32_t index, MessageBase& target,
                 TransferFailure& failure) {
  const uint32_t number = source.indexToNumber(index);
  if (number == 0) {
    failure = TransferFailure{kErrorRange, {}, false};
    return false;
  }
  uint32_t copied = 0;
  WrittenNames written;
  if (!copyInto(source, index, target, failure, &copied, &written)) return false;
  if (!readsBack(target, copied, written)) {
    failure = TransferFailure{target.error() != kErrorNone ? target.error() : kErrorRead,
                              target.errorDetail(), true};
    return false;
  }
  // The source may have moved when the copy went into the same base.
  const uint32_t sourceIndex = source.numberToIndex(number);
  if (sourceIndex == 0) {
    failure = TransferFailure{kErrorMissing, {}, false};
    return false;
  }
  return deleteMessageClosingChain(source, sourceIndex, failure);
}

bool deleteMessageClosingChain(MessageBase& base, uint32_t index, TransferFailure& failure) {
  failure = TransferFailure();
  if (index < 1 || index > base.messageCount()) {
    failure.code = kErrorRange;
    return false;
  }
  if (base.relinkMethod() == RelinkMethod::Subject) closeChainOver(base, index);
  if (!base.selectMessage(index) || !base.deleteMessage()) {
    failWith(base, false, failure);
    base.releaseMessage();
    return false;
  }
  base.releaseMessage();
  return true;
}

}  // namespace vt
