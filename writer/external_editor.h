// The external editor: the text being written goes into a fresh private work
// file, the configured editor program runs on it ("[file]" in its arguments
// is the work file, "[line]" the line to start on; without "[file]" the work
// file is its last argument), and the file's text comes
// back when it was changed, or on every pass after the first.
#pragma once

#include "fido/text_line.h"

namespace vt {

// One pass of the external editor over the lines; false (with a message) when
// no editor is configured or no work file could be made on the first pass,
// which ends the writing. On a later pass the text stays as it was.
bool runExternalEditor(TextLineList& lines, int startLine, bool firstPass);

}  // namespace vt
