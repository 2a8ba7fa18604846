/*
 * Provides the steps for creating message base files that other processes may race to create.
 * createLockedFile writes the first bytes into a temporary file created exclusively beside the
 * target, locks byte 0 and renames the file into place. It hands back the file still open and
 * still locked. waitForCreator lets another process wait on that same byte. The folder helpers
 * turn a base path into its folder and check or make it.
 */
#include "msgbase/base_creation.h"

#include <cerrno>
#include <cstdio>

#include "base/text_helpers.h"
#include "platform/clock.h"
#include "platform/directory.h"

namespace vt {

namespace {

// Temporary names tried before creation gives up: each is made exclusively,
// so two creators never share one.
constexpr int kTemporaryNameTries = 16;

std::string temporaryName(const std::string& path, int attempt) {
  static unsigned counter = 0;
  char suffix[40];
  // The suffix mixes the millisecond tick with the counter's address, then appends the call
  // counter plus the attempt. Retries within the same tick therefore differ in the last two hex
  // digits.
  std::snprintf(suffix, sizeof suffix, ".new%08llx%02x",
                static_cast<unsigned long long>(platform::tickCountMs() ^
                                                reinterpret_cast<uintptr_t>(&counter)) &
                    0xFFFFFFFFull,
                (++counter + static_cast<unsigned>(attempt)) & 0xFF);
  return path + suffix;
}

}  // namespace

CreateOutcome createLockedFile(const std::string& path, const void* bytes, size_t size,
                               std::unique_ptr<File>& file) {
  file.reset();
  if (fileExists(path)) return CreateOutcome::Exists;
  std::string temporary;
  std::unique_ptr<File> made;
  for (int attempt = 0; attempt < kTemporaryNameTries && made == nullptr; ++attempt) {
    temporary = temporaryName(path, attempt);
    made = openShared(temporary, "w+bx");
    // Only a name clash is worth another try; any other open error ends creation at once.
    if (made == nullptr && errno != EEXIST) return CreateOutcome::Failed;
  }
  if (made == nullptr) return CreateOutcome::Failed;
  bool ready = lockStreamRegion(*made, 0, 1);
  ready = ready && made->write(bytes, size) == size && made->flush();
  if (ready && platform::renameFile(temporary, path)) {
    file = std::move(made);
    return CreateOutcome::Created;
  }
  // Not moved into place: another process's file holds the name, or
  // something else does (a folder), or writing failed. The temporary file
  // goes again.
  made.reset();
  platform::removeFile(temporary);
  // Checking again tells a rival that won the name apart from a failure here.
  return fileExists(path) ? CreateOutcome::Exists : CreateOutcome::Failed;
}

std::string baseFolder(const std::string& basePath) {
  size_t slash = findLastOf(basePath, "/\\");
  if (slash == kNotFound) return ".";
  // A base at the root, such as "/msgs", keeps "/" rather than an empty folder name.
  return basePath.substr(0, slash == 0 ? 1 : slash);
}

bool folderCanBeMade(const std::string& folder) {
  std::string at = folder;
  for (;;) {
    if (directoryExists(at)) return true;
    if (fileExists(at)) return false;
    size_t slash = findLastOf(at, "/\\");
    if (slash == kNotFound || slash == 0) return true;  // the current directory or the root
    // Each pass drops the last component: "a/b/c" is checked, then "a/b", then "a".
    at.resize(slash);
  }
}

bool makeBaseFolder(const std::string& basePath) {
  std::string folder = baseFolder(basePath);
  return directoryExists(folder) || makePath(folder);
}

std::unique_ptr<File> createEmptyFile(const std::string& path) {
  return openShared(path, "w+bx");
}

bool waitForCreator(const std::string& path) {
  std::unique_ptr<File> file = openShared(path, "rb");
  if (file == nullptr) return false;
  // Taking the lock is the wait; it is released at once because only the wait matters. A failed
  // lock still answers true.
  if (lockStreamRegion(*file, 0, 1)) unlockStreamRegion(*file, 0, 1);
  return true;
}

}  // namespace vt
