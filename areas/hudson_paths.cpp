#include "areas/hudson_paths.h"

#include "config/config_text.h"

namespace vt {

std::string applyPathReplacements(std::string path, const std::vector<TextPair>& replacements) {
  // Replacements that would make the path too long are not applied: the path
  // stays as configured, and opening it reports what is missing.
  replaceInPath(path, replacements);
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
