// What a configured semaphore entry asks for once its file has appeared: a
// count scan, a personal-mail scan or the end of the editor, and over which
// areas.
#pragma once

#include <vector>

#include "config/area_list.h"
#include "config/settings.h"

namespace vt {

enum class SemaphoreAction {
  None,           // not a kind this program acts on (NETSCAN and ECHOSCAN
                  // are files it leaves for the tosser)
  Recount,        // the count scan (SCAN)
  PersonalCount,  // the personal-mail scan (PMSCAN)
  Exit,           // end the editor cleanly (EXITNOW)
};

SemaphoreAction semaphoreAction(const SemaphoreEntry& entry);

// The areas an entry selects (no separators): SCAN and PMSCAN all areas,
// the netmail or the echomail areas by their selector, or the areas named in their tag file
// (one tag a line, comments and blank lines skipped; unknown tags ignored).
// A tag file that cannot be read selects none.
std::vector<int> semaphoreAreas(const AreaList& areas, const SemaphoreEntry& entry);

}  // namespace vt
