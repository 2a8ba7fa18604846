// The tool commands on files from the reader, the editor and the lists:
// the text or header block written to a file, a text file shown in place of
// the reader's text or loaded into the editor, files deleted. The file name
// is the key binding's argument, or is asked for.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace vt {

class MessageBase;
class TMessageEditor;
class TMessageReader;
struct AreaRecord;

// The file name the running key binding gives (keystroke arguments
// skipped); none when it gives none, and the commands ask.
std::optional<std::string> boundName();

// One of the reader's tool commands on files; false for other commands.
bool runReaderFileTool(TMessageReader& reader, int32_t command);
// One of the editor's tool commands on files; false for other commands.
bool runEditorFileTool(TMessageEditor& editor, int32_t command);
// The deletion command of the area list and message list: the macros see
// a fresh base of the area (no message).
void deleteFilesForArea(const AreaRecord* area);

}  // namespace vt
