#include "areas/hudson_size_check.h"

#include <memory>

#include "areas/hudson_paths.h"
#include "base/file_access.h"
#include "base/text_helpers.h"
#include "config/report.h"

namespace vt {

bool hudsonTextTooLarge(const std::string& directory, uint64_t limit) {
  std::string path = directory;
  stripTrailingSeparator(path);
  if (path.empty()) return false;
  std::unique_ptr<File> file = openShared(path + "/msgtxt.bbs", "rb");
  if (!file) return false;
  int64_t length = streamLength(*file);
  return length >= 0 && static_cast<uint64_t>(length) > limit;
}

bool checkHudsonTextSize(const Settings& settings) {
  std::string directory = hudsonMessageBaseDirectory(settings);
  if (directory.empty() || !hudsonTextTooLarge(directory, settings.hudsonSizeWarning)) {
    return false;
  }
  report(Text::HudsonSizeWarning, {});
  return true;
}

}  // namespace vt
