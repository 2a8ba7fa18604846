// The history pop-up of an input line: five entries of its history in a
// box that hangs from the line, chosen with the cursor keys and Enter.
#pragma once

namespace vt {

class TInputLine;

// Runs the pop-up on the line's history (which must not be empty). Enter
// puts the chosen entry into the line; Esc leaves the line as it was. The
// screen under the box comes back and the line is drawn again.
void runHistoryPopup(TInputLine& line);

}  // namespace vt
