/*
 * Splits the subject at spaces, counts every word as a file name, and adds up the sizes of the
 * ones that, after the configured path replacements, name non-empty regular files.
 */
#include "reader/attached_files.h"

#include <string>

#include "config/config_text.h"
#include "config/settings.h"
#include "platform/directory.h"

namespace vt {

AttachedFiles attachedFiles(std::string_view subject) {
  AttachedFiles files;
  size_t at = 0;
  // Runs of spaces are skipped, so two names with several spaces between them still count as two.
  while (at < subject.size()) {
    size_t start = subject.find_first_not_of(' ', at);
    if (start == std::string_view::npos) break;
    size_t end = subject.find(' ', start);
    if (end == std::string_view::npos) end = subject.size();
    std::string name(subject.substr(start, end - start));
    at = end;
    ++files.count;
    replaceInPath(name, settings().pathReplacements);
    // A missing, empty or non-regular path adds to the count only.
    if (auto status = platform::fileStatus(name); status && status->isRegular && status->size > 0) {
      files.bytes += static_cast<uint64_t>(status->size);
    }
  }
  return files;
}

}  // namespace vt
