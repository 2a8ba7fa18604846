// The main screen flow: the area list is the home screen; choosing an area
// opens its base and runs the message list and the reader until the user
// leaves the area; a quit command anywhere ends the loop.
#pragma once

#include <cstdint>

namespace vt {

// Runs the area list and the screens it opens until the user quits.
void runMainScreen();

// Opens one area (an index into the area list) with cmOpenList,
// cmOpenListFiltered or cmOpenReader and runs the message list and the
// reader until the user leaves the area. Answers the command that ended it,
// or 0 when the area's base does not open (the user has been told why).
int32_t openArea(int areaIndex, int32_t command);

}  // namespace vt
