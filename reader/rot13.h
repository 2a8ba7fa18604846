// ROT13 over the shown text of a message. Applying it twice restores the
// text, so the reader's toggle simply applies it again.
#pragma once

#include <string>

#include "fido/text_line.h"

namespace vt {

// One line: letters A-M move 13 places up, N-Z 13 down, case kept. A tear
// line ("--- " or "---" alone) stays; on an origin line (" * Origin:") only
// the text up to its last "(" changes, so the address stays readable, and
// one without "(" stays whole.
void rot13Line(std::string& line);

// Every line that is not hidden.
void rot13Lines(TextLineList& lines);

}  // namespace vt
