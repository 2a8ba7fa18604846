// The area tools of the reader: rebuilding the reply links and renumbering a
// *.MSG area.
#include <vector>

#include "areas/reply_link_rebuild.h"
#include "config/area_record.h"
#include "msgbase/msg_base.h"
#include "reader/area_list.h"
#include "reader/marked_messages.h"
#include "reader/message_reader.h"
#include "reader/relink_progress_window.h"
#include "ui/wait_box.h"

namespace vt {

void TMessageReader::rebuildLinks() {
  if (!base_) return;
  {
    RelinkProgressWindow progress;
    rebuildReplyLinks(*base_, &progress);
  }
  reload();
}

void TMessageReader::renumber() {
  AreaRecord* record = area();
  if (!base_ || record == nullptr || record->baseType() != kBaseMsg) return;
  auto* msg = dynamic_cast<MsgBase*>(base_.get());
  if (msg == nullptr) return;
  // Marks and the bookmark hold numbers; renumbering keeps every message's
  // index, so they go over by index. A number that names no message is
  // dropped rather than left to name another one.
  std::vector<uint32_t> markedIndices;
  for (uint32_t number : markedSet(*record).numbers) {
    if (const uint32_t index = msg->numberToIndex(number)) markedIndices.push_back(index);
  }
  const uint32_t bookmarkIndex = record->bookmark != 0 ? msg->numberToIndex(record->bookmark) : 0;

  showWaitBox();
  const bool renamed = msg->renumberArea();
  closeWaitBox();

  clearMarks(*record);
  for (uint32_t index : markedIndices) addMark(*record, msg->indexToNumber(index));
  record->bookmark = bookmarkIndex != 0 ? msg->indexToNumber(bookmarkIndex) : 0;
  if (!renamed) reportOpenError(record->tag, msg->error(), msg->errorDetail());
  reload();
}

}  // namespace vt
