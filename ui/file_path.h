// The path of a file list: a directory and a file mask, such as
// "/home/point/mail/*.*". Both separators are accepted; `/` is written.
#pragma once

#include <string>
#include <string_view>

namespace vt {

// The longest path the file prompts take.
inline constexpr int kMaxPathLength = 250;

// The mask that lists every file.
inline constexpr std::string_view kAllFiles = "*.*";

// The name of the parent directory's entry in a file list.
inline constexpr std::string_view kParentEntry = "../";

struct PathParts {
  std::string directory;  // empty, or ending with '/'
  std::string mask;       // the part after the last separator
};

// Splits at the last separator; backslashes become slashes.
PathParts splitPath(std::string_view path);

// The directory made absolute (from the current directory) with "." and ".."
// resolved and a trailing '/'.
std::string absoluteDirectory(std::string_view directory);

// A directory (without wildcards) gets a '/' so that it is listed; the
// directory is made absolute and the mask defaults to "*.*". A directory
// that does not exist is reported in a message box and kept.
void normalisePath(std::string& path);

// Enters the directory entry of a file list ("../" goes up one level), the
// mask unchanged.
void changeDir(std::string& path, std::string_view entryName);

}  // namespace vt
