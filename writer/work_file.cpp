/*
 * Writes a message's text to a file inside a fresh private subdirectory, and removes both again.
 * createWithText gets the private parent from privateWorkDirectory, makes a unique subdirectory,
 * creates the file under the configured base name and writes the text. A failure after any step
 * undoes the earlier ones through remove, so an object holds both paths or neither. create first
 * turns lines into bytes with fileTextOf, and readBack reads the file after another program has
 * changed it.
 */
#include "writer/work_file.h"

#include <cstdlib>
#include <memory>
#include <optional>

#include "config/settings.h"
#include "platform/directory.h"
#include "platform/environment.h"
#include "platform/file.h"

namespace vt {

namespace {

constexpr const char* kDefaultName = "veltrm.msg";

// The last component of the configured name, with nothing in it that could
// reach outside the subdirectory.
std::string workFileBaseName() {
  // Only the last component is kept: "x/../y.txt" gives "y.txt".
  std::string name = settings().externalEditorFile;
  const size_t slash = name.find_last_of("/\\");
  if (slash != std::string::npos) name.erase(0, slash + 1);
  if (name.empty() || name == "." || name == "..") return kDefaultName;
  return name;
}

}  // namespace

std::string fileTextOf(const TextLineList& lines) {
  std::string out;
  for (const TextLine& line : lines) {
    if (!line.text.empty() && line.text[0] == '\x01') continue;
    // A line's bytes after its first LF are not written.
    const size_t lf = line.text.find('\n');
    out.append(line.text, 0, lf == std::string::npos ? line.text.size() : lf + 1);
  }
  return out;
}

std::string privateWorkDirectory() {
  // Used only when it is set, absolute and the user's own; otherwise, or when the "veltrm"
  // directory cannot be made there, the home fallback is tried.
  if (std::optional<std::string> runtime = platform::environmentVariable("XDG_RUNTIME_DIR");
      runtime && !runtime->empty() && (*runtime)[0] == '/') {
    if (platform::isOwnDirectory(*runtime)) {
      std::string path = *runtime + "/veltrm";
      if (platform::makePrivateDirectory(path)) return path;
    }
  }
  std::string home = settings().homeDirectory;
  if (home.empty()) home = ".";
  // Exactly one slash joins the parts: "/home/u" gives "/home/u/.veltrm-work".
  if (home.back() != '/') home += '/';
  std::string path = home + ".veltrm-work";
  return platform::makePrivateDirectory(path) ? path : std::string();
}

WorkFile::~WorkFile() {
  remove();
}

void WorkFile::remove() {
  if (!path_.empty()) platform::removeFile(path_);
  if (!directory_.empty()) platform::removeDirectory(directory_);
  path_.clear();
  directory_.clear();
}

bool WorkFile::create(const TextLineList& lines) {
  return createWithText(fileTextOf(lines));
}

bool WorkFile::createWithText(std::string_view text) {
  // Drops any earlier file first, so one object never holds two.
  remove();
  const std::string parent = privateWorkDirectory();
  if (parent.empty()) return false;
  directory_ = platform::makeUniqueDirectory(parent + "/work-");
  if (directory_.empty()) return false;
  const std::string name = directory_ + "/" + workFileBaseName();
  std::unique_ptr<platform::File> file = platform::File::createPrivate(name);
  if (!file) {
    // Takes away the subdirectory just made.
    remove();
    return false;
  }
  path_ = name;
  if (!file->write(text) || !file->flush()) {
    remove();
    return false;
  }
  return true;
}

bool WorkFile::readBack(std::string& text, size_t maxBytes) const {
  text.clear();
  if (path_.empty()) return false;
  std::unique_ptr<platform::File> file = platform::File::openRegular(path_, "rb");
  if (!file) return false;
  char buffer[8192];
  for (;;) {
    const size_t got = file->read(buffer, sizeof buffer);
    if (got == 0) break;
    // Fails once the total would pass maxBytes, leaving text partly filled.
    if (text.size() + got > maxBytes) return false;
    text.append(buffer, got);
  }
  return !file->hasError();
}

}  // namespace vt
