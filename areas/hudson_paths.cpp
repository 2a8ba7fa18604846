#include "areas/hudson_paths.h"

#include "base/text_helpers.h"

namespace vt {

std::string applyPathReplacements(std::string path, const std::vector<TextPair>& replacements) {
  for (const TextPair& pair : replacements) {
    if (!pair.from.empty()) replaceAll(path, pair.from, pair.to);
  }
  return path;
}

std::string hudsonLastReadDirectory(const AreaRecord& area, const Settings& settings) {
  if (settings.hudsonBasePath.empty()) return area.path;
  return applyPathReplacements(settings.hudsonBasePath, settings.pathReplacements);
}

std::string hudsonMessageBaseDirectory(const Settings& settings) {
  if (!settings.hudsonBasePath.empty()) {
    return applyPathReplacements(settings.hudsonBasePath, settings.pathReplacements);
  }
  return settings.hudsonPath;
}

}  // namespace vt
