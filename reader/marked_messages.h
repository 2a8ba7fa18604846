// The area's marked messages (a sorted set of message numbers) and its
// bookmark, as the list and the reader change them.
#pragma once

#include <cstdint>

#include "config/area_record.h"
#include "msgbase/message_base.h"

namespace vt {

bool isMarked(const AreaRecord& area, uint32_t number);
// Adds the number when absent, removes it when present; answers whether it is
// marked afterwards.
bool toggleMark(AreaRecord& area, uint32_t number);
void addMark(AreaRecord& area, uint32_t number);
void clearMarks(AreaRecord& area);
size_t markCount(const AreaRecord& area);
// The marked set, created empty on first use.
MarkedSet& markedSet(AreaRecord& area);

// Marks every message of the open base under the progress window; Esc stops
// it (what was marked stays marked).
void markAllMessages(MessageBase& base, AreaRecord& area);
// Asks for a range (defaults: `from` and the count) and marks it under the
// wait box; an invalid range is refused with a message.
void askAndMarkRange(MessageBase& base, AreaRecord& area, uint32_t from);

}  // namespace vt
