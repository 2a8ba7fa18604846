// The editor's commands that move files in and out of the text being
// written: inserting a file (plain, between begin and end lines, quoted,
// uuencoded, as a MIME part) or the clipboard after the cursor line, and
// writing the marked lines to a file.
#pragma once

#include <string>

#include "fido/text_line.h"

namespace vt {

class TMessageEditor;

// EInsertFile: the insert menu, the file prompt, the insertion.
void insertFileCommand(TMessageEditor& editor);
// EWriteBlock: the marked lines to a file, created, emptied or appended to.
void writeBlockCommand(TMessageEditor& editor);

// Writes the lines marked in the text to the file, appending or not: each
// up to its first LF; a quoted line without one gets one, an unquoted line
// without one (a wrapped paragraph's soft break) is joined with the next.
// False when the file cannot be opened.
bool writeMarkedLines(const TextLineList& lines, const std::string& name, bool append);

}  // namespace vt
