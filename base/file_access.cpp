// Shared opens, region locks with retries, lengths, existence tests and path
// helpers over the platform layer.
#include "base/file_access.h"

#include <cerrno>
#include <cstring>
#include <vector>

#include "base/text_helpers.h"
#include "platform/clock.h"
#include "platform/directory.h"

namespace vt {

namespace {

// Runs one lock operation with the retry policy: up to kLockAttempts tries with
// kLockPauseMs between two of them.
template <class Operation>
bool withRetries(Operation operation) {
  for (int attempt = 1;; ++attempt) {
    if (operation()) return true;
    if (attempt >= kLockAttempts) return false;
    pauseMs(kLockPauseMs);
  }
}

bool hasWildcard(std::string_view name) {
  return name.find_first_of("*?") != std::string_view::npos;
}

// The status of a path, looked up under its exact name first and then under
// the spelling that exists on disk when only the case differs.
std::optional<platform::FileStatus> statusAnyCase(std::string_view path) {
  std::optional<platform::FileStatus> status = platform::fileStatus(path);
  if (status) return status;
  std::string resolved = platform::resolvePathCase(path);
  return platform::fileStatus(resolved);
}

}  // namespace

std::unique_ptr<File> openShared(std::string_view path, std::string_view mode, ShareMode share) {
  if (path.size() > kMaxPathLength) {
    errno = ENAMETOOLONG;
    return nullptr;
  }
  return File::open(path, mode, share);
}

bool FileOpenFailure::missing() const {
  return !notRegular && systemError == ENOENT;
}

std::string FileOpenFailure::reason() const {
  if (notRegular) return "not a regular file";
  if (systemError == 0) return "cannot be opened";
  return std::strerror(systemError);
}

std::string FileOpenFailure::describe(std::string_view path) const {
  if (missing()) return std::string(path);
  return std::string(path) + " (" + reason() + ")";
}

std::unique_ptr<File> openRegularFile(std::string_view path, std::string_view mode,
                                      FileOpenFailure* failure) {
  FileOpenFailure found;
  std::unique_ptr<File> file;
  if (path.size() > kMaxPathLength) {
    found.systemError = ENAMETOOLONG;
  } else {
    file = File::openRegular(path, mode, &found.notRegular);
    if (!file) found.systemError = errno;
  }
  if (!file && failure != nullptr) *failure = found;
  return file;
}

bool lockRegion(int handle, int64_t offset, int64_t length) {
  return withRetries([&] { return platform::tryLockRange(handle, offset, length); });
}

bool unlockRegion(int handle, int64_t offset, int64_t length) {
  return withRetries([&] { return platform::unlockRange(handle, offset, length); });
}

bool lockStreamRegion(File& stream, int64_t offset, int64_t length) {
  return lockRegion(stream.handle(), offset, length);
}

bool unlockStreamRegion(File& stream, int64_t offset, int64_t length) {
  return unlockRegion(stream.handle(), offset, length);
}

int64_t streamLength(File& stream) {
  return stream.length();
}

bool seekTo(File& stream, int64_t position) {
  if (position < 0) return false;
  int64_t current = stream.tell();
  if (current >= 0 && position > current) return stream.seekRelative(position - current);
  return stream.seek(position);
}

bool fileExists(std::string_view path) {
  if (path.empty() || path.size() > kMaxPathLength) return false;
  size_t split = findLastOf(path, "/\\");
  std::string_view name = split == kNotFound ? path : path.substr(split + 1);
  if (!hasWildcard(name)) {
    std::optional<platform::FileStatus> status = statusAnyCase(path);
    return status && !status->isDirectory;
  }
  std::string directory =
      split == kNotFound ? std::string(".") : std::string(path.substr(0, split + 1));
  directory = platform::resolvePathCase(directory);
  for (const platform::DirectoryEntry& entry : platform::listDirectory(directory, name)) {
    if (!entry.status.isDirectory) return true;
  }
  return false;
}

bool directoryExists(std::string_view path) {
  if (path.empty() || path.size() > kMaxPathLength) return false;
  std::optional<platform::FileStatus> status = statusAnyCase(path);
  return status && status->isDirectory;
}

bool makePath(std::string_view path) {
  if (path.empty() || path.size() > kMaxPathLength) return false;
  // Existing directories are used under the spelling they have on disk.
  std::string work = platform::resolvePathCase(path);
  if (work.size() > 1 && work.back() == '/') work.pop_back();
  // A leading separator is the root, which always exists; every later
  // separator ends a parent that must exist before the next level is made.
  for (size_t i = 1; i < work.size(); ++i) {
    if (work[i] != '/' || work[i - 1] == '/') continue;
    std::string parent = work.substr(0, i);
    if (directoryExists(parent)) continue;
    if (!platform::createDirectory(parent) && !directoryExists(parent)) return false;
  }
  if (directoryExists(work)) return true;
  return platform::createDirectory(work) || directoryExists(work);
}

std::string joinPath(const std::string& directory, std::string_view name) {
  if (directory.empty()) return std::string(name);
  if (isPathSeparator(directory.back())) return directory + std::string(name);
  return directory + "/" + std::string(name);
}

std::string pathIn(const std::string& directory, const std::string& name) {
  if (!name.empty() && isPathSeparator(name[0])) return name;
  return joinPath(directory, name);
}

std::optional<std::string> fullPath(std::string_view path, size_t maxLength) {
  if (path.size() > kMaxPathLength) return std::nullopt;
  std::string work;
  if (!path.empty() && isPathSeparator(path[0])) {
    work = std::string(path);
  } else {
    work = platform::currentDirectory();
    if (work.empty()) return std::nullopt;
    if (!isPathSeparator(work.back())) work += '/';
    work += path;
  }

  // Components with the separator written in front of each, so that the
  // result keeps the separators the input had.
  struct Component {
    char separator;
    std::string_view name;
  };
  std::vector<Component> kept;
  char root = work[0];
  std::string_view rest(work);
  size_t pos = 1;
  while (pos < rest.size()) {
    char separator = rest[pos - 1];
    size_t end = pos;
    while (end < rest.size() && !isPathSeparator(rest[end])) ++end;
    std::string_view name = rest.substr(pos, end - pos);
    if (name.empty() || name == ".") {
      // nothing to keep
    } else if (name == "..") {
      if (kept.empty()) return std::nullopt;  // above the root
      kept.pop_back();
    } else {
      kept.push_back(Component{separator, name});
    }
    pos = end + 1;
  }

  std::string result(1, root);
  for (size_t i = 0; i < kept.size(); ++i) {
    if (i > 0) result += kept[i].separator;
    result += kept[i].name;
  }
  if (result.size() > maxLength) return std::nullopt;
  return result;
}

void pauseMs(unsigned milliseconds) {
  platform::sleepMs(milliseconds);
}

}  // namespace vt
