// The file prompts: asking for the name of an existing file, and picking a
// file from a directory list.
#pragma once

#include <string>

#include "lang/texts.h"
#include "ui/collection.h"

namespace vt {

// Prompts with the language text until the buffer names an existing file
// (true) or the user presses Esc (false). A mask, a directory, an empty text
// or a name that does not exist opens the picker on it first.
bool askFileName(std::string& buffer, Text prompt, int helpTopic, TStringList* history);

// Lets the user pick a file, starting from the directory and mask in the
// buffer. True when one was picked; the buffer then holds its absolute path.
// Esc leaves the buffer alone.
bool pickFile(std::string& buffer);

// The program's history of file names, which every file-name prompt shares
// (null: none; the program installs it at start-up).
void setFileNameHistory(TStringList* history);
TStringList* fileNameHistory();

// What to do with a file about to be written.
enum class WriteMode { Cancel = 0, Overwrite = 1, Append = 2 };
// Overwrite at once when no file of that name exists; otherwise a menu
// offers append, overwrite and cancel (Esc cancels).
WriteMode askWriteMode(const std::string& name);

}  // namespace vt
