// Directory entries, names and attributes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vt::platform {

struct FileStatus {
  bool isDirectory = false;
  bool isRegular = false;  // a plain file: not a directory, device, FIFO or socket
  bool readOnly = false;   // no write permission bit is set
  int64_t size = 0;
  int64_t modified = 0;  // seconds since 1970
};

struct DirectoryEntry {
  std::string name;  // the name within the directory, no path
  FileStatus status;
};

// DOS wildcard match of one file name: `*` any run, `?` one character, ASCII
// case folded; "*.*" matches every name, with or without a dot, and a pattern
// ending in "." matches names without an extension.
bool dosWildcardMatch(std::string_view name, std::string_view pattern);

// Entries of `directory` (not "." and "..") whose names match `pattern`, in
// name order. An unreadable directory gives an empty list.
std::vector<DirectoryEntry> listDirectory(std::string_view directory,
                                          std::string_view pattern = "*");
// Only the names of the matching entries, in no particular order: no entry is
// looked at, so a large folder is listed quickly.
std::vector<std::string> listNames(std::string_view directory, std::string_view pattern = "*");

// The path as it exists on disk: every component that does not exist under its
// exact name is replaced by an entry of its directory that differs only in ASCII
// case. Components that match nothing are kept as given, so the result is also
// the name to create. `\` separators are turned into `/`.
std::string resolvePathCase(std::string_view path);

std::optional<FileStatus> fileStatus(std::string_view path);

bool createDirectory(std::string_view path);
// A directory only this user may enter, made when missing (mode 0700): true
// when the path then is a real directory (not a link) of this user that
// nobody else may enter or change.
bool makePrivateDirectory(std::string_view path);
// True when the path is a directory (links followed) of this user.
bool isOwnDirectory(std::string_view path);
// A new directory named `prefix` and six characters of its own, made for
// this user alone; its path, or an empty text when none could be made.
std::string makeUniqueDirectory(std::string_view prefix);
// Removes an empty directory.
bool removeDirectory(std::string_view path);
bool removeFile(std::string_view path);
// Renames without ever replacing an existing target; false when it exists.
bool renameFile(std::string_view from, std::string_view to);
// Renames over an existing target in one step (a file of the same
// directory): a reader of `to` sees the old file or the new one.
bool replaceFile(std::string_view from, std::string_view to);
bool isReadOnly(std::string_view path);
// Read-only is the absence of every write permission bit; clearing it gives
// the owner write permission back.
bool setReadOnly(std::string_view path, bool readOnly);

std::string currentDirectory();
bool changeDirectory(std::string_view path);

}  // namespace vt::platform
