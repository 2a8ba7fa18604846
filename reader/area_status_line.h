// The area line of the reading screens: the main status line shows the open
// area's tag, its own address and its description while the message list or
// the reader is on screen.
#pragma once

namespace vt {

struct AreaRecord;

// Sets the main status line (when there is one) to the area line of area.
void showAreaStatusLine(const AreaRecord& area);

}  // namespace vt
