// The options of a search: where (current, all or tagged areas), from where
// (next to the current message or from the first or last), which way, what
// to do with the matches and how texts are compared; for copy and move the
// target area is chosen with the area picker afterwards.
#pragma once

#include "search/search_entry.h"
#include "ui/rect.h"

namespace vt {

// Chooses an area, starting at an area index; answers the chosen index or
// -1 for none.
using AreaPicker = int (*)(int areaIndex, const TRect& bounds);

// The options dialog over the options: Esc ends it like F10, the values
// taken. pick chooses the target area of copy and move (the area list's
// picker unless a caller gives another).
void editSearchOptions(SearchOptions& options, AreaPicker pick = nullptr);

}  // namespace vt
