// The tool commands' files: writing the text of a message (whole, or
// without its tear and origin lines, which are put aside), writing its
// header block, reading a text file into lines (optionally with the put-aside
// lines back at its end), and deleting files. A file name may hold tool
// macros; a name that is not given is asked for. A file opened for writing
// is never reached through a symbolic link at the end of its name.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "fido/text_line.h"
#include "platform/file.h"

namespace vt {

class MessageBase;
struct MessageHeader;

// Asks for the name when none is given (Esc: null), expands the macros and
// opens the file for reading; a message box tells when it cannot be opened.
std::unique_ptr<platform::File> openReadFile(MessageBase* base, std::optional<std::string> name);
// Asks for the name when none is given, expands the macros, asks how to
// write an existing file (append, overwrite, cancel) and opens it; a message
// box tells when it cannot be opened.
std::unique_ptr<platform::File> openWriteFile(MessageBase* base, std::optional<std::string> name);

// The lines to the file as text (kludge lines left out). False when nothing
// was written.
bool writeText(MessageBase* base, const TextLineList& lines, std::optional<std::string> name);
// The same without tear and origin lines: the last of each is put aside for
// readEditedFile.
bool writeTextPlain(MessageBase* base, const TextLineList& lines, std::optional<std::string> name);
// The six lines of the header block of the message (the base's current one
// when null).
bool writeHeaderBlock(MessageBase* base, std::optional<std::string> name,
                      const MessageHeader* message = nullptr);
// The header block as text (what writeHeaderBlock writes) for the message
// (the base's current one when null).
std::string headerBlockText(MessageBase& base, const MessageHeader* message = nullptr);

// The file's lines, each ending in one LF; an empty file gives one empty
// line. False when the file cannot be opened.
bool readTextFile(MessageBase* base, std::optional<std::string> name, TextLineList& lines);
// The lines of a file without its tear and origin lines, with the put-aside
// tear line and origin line appended (then forgotten).
bool readEditedFile(MessageBase* base, std::optional<std::string> name, TextLineList& lines);
// The lines of an open file by the rules of readTextFile.
void readLinesFrom(platform::File& file, TextLineList& lines);

// Whether the line is an origin line (" * Origin:", case ignored) or a tear
// line ("---" alone or followed by a blank).
bool isOriginLine(std::string_view line);
bool isTearLine(std::string_view line);

// The put-aside lines (empty when none); for the tests and the editor.
const std::optional<std::string>& putAsideTearLine();
const std::optional<std::string>& putAsideOriginLine();
void forgetPutAsideLines();

// Deletes the files the key binding names (each expanded), or the one asked
// for when it names none. Failures are silent.
void deleteFiles(MessageBase* base);
// Deletes one file after expanding its name; a link is removed itself,
// never what it points to. False when nothing was deleted.
bool deleteToolFile(std::string_view name, MessageBase* base);

}  // namespace vt
