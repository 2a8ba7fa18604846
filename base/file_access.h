// Shared file access: opens that let other programs use the same files,
// region locks with the fixed retry policy, lengths, existence tests and path
// helpers. Used by both programs.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/file.h"

namespace vt {

using platform::File;
using platform::ShareMode;

// Maximum length of a path text; longer paths are refused, never cut.
inline constexpr size_t kMaxPathLength = 255;

// Lock retry policy: at most this many attempts, with this pause between two.
inline constexpr int kLockAttempts = 16;
inline constexpr unsigned kLockPauseMs = 100;

// Opens a file that other processes may open, read and write at the same time.
// Null when the open fails (or the path is longer than kMaxPathLength).
std::unique_ptr<File> openShared(std::string_view path, std::string_view mode,
                                 ShareMode share = ShareMode::DenyNone);

// Why openRegularFile gave no file.
struct FileOpenFailure {
  bool notRegular = false;  // the name is a device, FIFO or socket
  int systemError = 0;      // errno of the failed open otherwise

  bool missing() const;
  // The reason in words: "not a regular file" or the system's text.
  std::string reason() const;
  // The name for a message: the name alone when the file does not exist,
  // else the name with the reason in parentheses.
  std::string describe(std::string_view path) const;
};

// Opens a file that is read as a whole text or table: a configuration,
// include, nodelist, language, map, template or help file. Only a regular
// file is opened; a device, FIFO or socket, which may never end (or block the
// open itself), is refused. Null when the open fails (or the path is longer
// than kMaxPathLength); `failure` (when given) then tells why. The mode must
// not create ("rb" or "r+b").
std::unique_ptr<File> openRegularFile(std::string_view path, std::string_view mode = "rb",
                                      FileOpenFailure* failure = nullptr);

// Exclusive byte-range lock with the retry policy: true once locked, false
// after kLockAttempts failed attempts.
bool lockRegion(int handle, int64_t offset, int64_t length);
bool unlockRegion(int handle, int64_t offset, int64_t length);
bool lockStreamRegion(File& stream, int64_t offset, int64_t length);
bool unlockStreamRegion(File& stream, int64_t offset, int64_t length);

// Length in bytes; the stream's position is the same afterwards.
int64_t streamLength(File& stream);
// Absolute positioning: a relative seek forward when the target lies beyond the
// current position, an absolute seek otherwise.
bool seekTo(File& stream, int64_t position);

// True when at least one entry matches the name (DOS wildcards allowed in the
// last component) and it is not a directory.
bool fileExists(std::string_view path);
bool directoryExists(std::string_view path);

// Creates the directory and every missing parent; true when it exists after.
bool makePath(std::string_view path);

// directory + "/" + name (no separator doubled; the name alone for an empty
// directory).
std::string joinPath(const std::string& directory, std::string_view name);
// The name as it stands when it is absolute (begins with "/" or "\"),
// otherwise joined to the directory.
std::string pathIn(const std::string& directory, const std::string& name);

// The absolute, normalized form of a path (`.` and `..` resolved against the
// current directory); none when `..` climbs above the root or the result does
// not fit maxLength characters. Each separator keeps the character the input
// had.
std::optional<std::string> fullPath(std::string_view path, size_t maxLength = kMaxPathLength);

// Waits the given time.
void pauseMs(unsigned milliseconds);

}  // namespace vt
