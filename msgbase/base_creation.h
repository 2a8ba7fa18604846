// Creating a message base while other programs may create or write the same
// one. The base's main file is written under a temporary name next to it,
// locked, and moved into place only while its name is still free, so no other
// process ever sees it without its header and no file another process made is
// ever truncated. The creator keeps byte 0 locked until it has made the other
// files; a process that finds the main file without them waits for that lock
// before it looks again.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "base/file_access.h"

namespace vt {

enum class CreateOutcome {
  Created,  // the file is in place, open for update, byte 0 locked
  Exists,   // another process made it first
  Failed,   // it cannot be made here
};

// Puts a new file with the given first bytes at `path`, never replacing one.
CreateOutcome createLockedFile(const std::string& path, const void* bytes, size_t size,
                               std::unique_ptr<File>& file);

// The folder of a base whose files are named `basePath` plus an extension
// (JAM, Squish): "." for a base in the current directory.
std::string baseFolder(const std::string& basePath);

// True when `folder` exists or could be made: its nearest existing ancestor
// is a folder, not a file.
bool folderCanBeMade(const std::string& folder);

// Makes the folder of a base whose files are named `basePath` plus an
// extension, with its missing parents, as a *.MSG area's folder is made.
// True when the folder exists afterwards.
bool makeBaseFolder(const std::string& basePath);

// A new empty file at `path` open for update; null when the name is taken or
// the file cannot be made.
std::unique_ptr<File> createEmptyFile(const std::string& path);

// Waits while another process holds byte 0 of `path`, as a creator does until
// the base is whole. Answers false when the file does not open.
bool waitForCreator(const std::string& path);

}  // namespace vt
