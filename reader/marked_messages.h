// The area's marked messages (a sorted set of message numbers) and its
// bookmark, as the list and the reader change them.
#pragma once

#include <cstdint>

#include "config/area_record.h"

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

}  // namespace vt
