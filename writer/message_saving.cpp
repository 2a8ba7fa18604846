// A stand-in until saving lands: one message into the target area, with the
// text as given.
#include "writer/message_saving.h"

#include "areas/message_base_factory.h"
#include "config/area_record.h"
#include "msgbase/message_base.h"
#include "writer/compose_record.h"

namespace vt {

void neutraliseLine(std::string& line) {
  if (!line.empty() && line[0] == '\x01') line[0] = '@';
}

std::unique_ptr<TextLineList> quoteLines(const TextLineList& raw, const MessageHeader&,
                                         const std::string& quoteTemplate, int) {
  auto quoted = std::make_unique<TextLineList>();
  for (TextLine* line = raw.first(); line != nullptr; line = line->next) {
    quoted->append(quoteTemplate + line->text);
  }
  return quoted;
}

bool prepareText(TextLineList&, SaveContext& context) {
  context.copies.clear();
  context.crossposts.clear();
  return true;
}

void buildKludges(MessageBase&, const AreaRecord&, const SaveContext&, bool) {}

bool saveMessage(TextLineList& text, SaveContext& context, const BrokenDownTime& writingTime,
                 bool replace) {
  if (context.targetArea == nullptr) return false;
  std::unique_ptr<MessageBase> base = createMessageBase(*context.targetArea);
  if (!base || !base->open()) return false;
  const ComposeRecord& record = composeRecord();
  MessageHeader& h = base->header();
  h.clear();
  h.fromName = record.fromName.str();
  h.toName = record.toName.str();
  h.subject = record.subject.str();
  h.dateWritten = writingTime;
  h.attributes = record.attributeBits();
  for (TextLine* line = text.first(); line != nullptr; line = line->next)
    h.bodyLines.append(line->text);
  const bool written = base->writeMessage(replace);
  base->releaseMessage();
  base->close();
  return written;
}

}  // namespace vt
