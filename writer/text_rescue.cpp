/*
 * Keeps one process-wide rescue scope. A TextRescue constructor saves the folder and text source
 * in force, installs its own pair and registers rescueNow as the platform's rescue hook. The
 * destructor restores the saved pair and clears the hook once no source is left. rescueNow pulls
 * the text from the source and, when it is not empty, hands it to writeRescueFile, which creates a
 * new numbered file; rescueFiles finds such files by the same prefix and suffix.
 */
#include "writer/text_rescue.h"

#include <unistd.h>

#include <cerrno>
#include <memory>

#include "platform/directory.h"
#include "platform/file.h"
#include "platform/termination.h"

namespace vt {
namespace {

constexpr std::string_view kPrefix = "veltrm-rescued-";
constexpr std::string_view kSuffix = ".txt";
// Bounds the search for a free number n: once names 1 to 1000 all exist, writeRescueFile gives up
// with an empty path.
constexpr int kMaxTries = 1000;

// The scope in force; plain data, read by the rescue on its way out.
std::string currentFolder;
RescueTextSource currentSource = nullptr;

void rescueNow() {
  if (currentSource == nullptr) return;
  const std::string text = currentSource();
  if (!text.empty()) writeRescueFile(currentFolder, text);
}

}  // namespace

TextRescue::TextRescue(std::string folder, RescueTextSource source)
    : previousFolder_(std::move(currentFolder)), previousSource_(currentSource) {
  currentFolder = std::move(folder);
  currentSource = source;
  platform::setRescueHook(&rescueNow);
}

TextRescue::~TextRescue() {
  currentFolder = std::move(previousFolder_);
  currentSource = previousSource_;
  platform::setRescueHook(currentSource != nullptr ? &rescueNow : nullptr);
}

std::string writeRescueFile(const std::string& folder, std::string_view text) {
  const std::string directory = folder.empty() ? std::string(".") : folder;
  const std::string stem =
      directory + "/" + std::string(kPrefix) + std::to_string(static_cast<long>(::getpid())) + "-";
  for (int n = 1; n <= kMaxTries; ++n) {
    const std::string path = stem + std::to_string(n) + std::string(kSuffix);
    std::unique_ptr<platform::File> file = platform::File::createPrivate(path);
    if (!file) {
      // A name that already exists moves on to the next n (…-1.txt taken gives …-2.txt); any other
      // failure ends the search at once.
      if (errno == EEXIST) continue;
      return {};
    }
    // A failed write or flush still leaves the created file behind, but answers an empty path.
    const bool written = file->write(text) && file->flush();
    return written ? path : std::string();
  }
  return {};
}

std::vector<std::string> rescueFiles(const std::string& folder) {
  const std::string directory = folder.empty() ? std::string(".") : folder;
  const std::string pattern = std::string(kPrefix) + "*" + std::string(kSuffix);
  std::vector<std::string> found;
  for (const platform::DirectoryEntry& entry : platform::listDirectory(directory, pattern)) {
    found.push_back(directory + "/" + entry.name);
  }
  return found;
}

}  // namespace vt
