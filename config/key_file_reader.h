// Reads the key-binding file: key bindings and user-menu entries, each with
// a list of commands and arguments, into the binding table.
#pragma once

#include <string>
#include <string_view>

namespace vt {

// Longest key-binding line kept; longer lines are read whole and cut.
inline constexpr size_t kMaxKeyFileLine = 8191;

// Reads one line of a key-binding file (numbered from 1) into the binding
// table. Problems are reported with the file and line: message 25 for a line
// without commands or a menu line without a title, 174 for an unknown
// command, 24 for a key that cannot be read. Menu titles are cut to
// screenWidth - 10 characters.
void readKeyBindingLine(const std::string& file, int lineNumber, std::string_view line,
                        int screenWidth);

// Reads every line of the file. A missing file is not a problem.
void readKeyBindingFile(const std::string& path, int screenWidth);

// Builds the binding table: the default bindings when `defaults` is set,
// then the file. An empty table is reported (message 176 with the file's
// name); the answer is then false.
bool buildKeyBindings(const std::string& path, bool defaults, int screenWidth);

}  // namespace vt
