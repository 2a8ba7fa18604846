// The editor's own file of area states, veltlast.dat in the home directory:
// for every area its last-read and highest numbers, its personal-mail count,
// whether it is counted, has unread mail and is tagged, in area-list order.
// It lets the area list show the counts at once at the next start.
#pragma once

#include <string>

#include "config/area_list.h"
#include "config/settings.h"

namespace vt {

// Bytes of a record before its tag.
inline constexpr size_t kAreaStateHeadSize = 16;
// A record whose tag length is this or more cannot be one the editor wrote.
inline constexpr size_t kAreaStateMaxTag = 100;

// homeDirectory + "/veltlast.dat" (the current directory when no home
// directory is set).
std::string areaStateFileName(const Settings& settings);

// Restores the states of the areas the file names (tags compared without
// case; unknown tags are skipped) and gives each restored area its sort key:
// the number of areas restored before it. Reading stops at the last whole
// record: a record cut short, or one with an impossible tag length (0, or
// kAreaStateMaxTag or more), ends it. Does nothing when keepLastRead is off,
// when there are no areas or when the file cannot be read. Answers the
// number of areas restored.
int loadAreaStates(AreaList& areas, const Settings& settings);

// Writes the file anew from the area list, separators left out, through a
// temporary file renamed over the old one. Each area written gets as its
// sort key its position among the areas written, so that sorting by it
// reproduces this order. Does nothing (and answers true) when keepLastRead is
// off; false when the file cannot be written (the old one then stays).
bool saveAreaStates(AreaList& areas, const Settings& settings);

}  // namespace vt
