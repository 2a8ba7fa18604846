/*
 * Holds the single process-wide Settings record, reset to its defaults by resetSettings, along
 * with helpers that pack or normalise some of its values. resetSettings replaces every field,
 * profiles included, so it belongs before any configuration is read.
 */
#include "config/settings.h"

#include "base/data_directory.h"

namespace vt {

Settings& settings() {
  static Settings instance;
  return instance;
}

SettingsProfile& defaultProfile() {
  return settings().defaultProfile;
}

void resetSettings(const std::string& programDirectory, int32_t screenWidth) {
  Settings& s = settings();
  // A fresh record also drops every registered profile, so it must come before areas take pointers
  // into the store.
  s = Settings{};
  s.homeDirectory = programDirectory;
  s.dataDirectory = dataDirectory(programDirectory);
  s.keyBindingFile = programDirectory + "/veltkeys.cfg";
  s.defaultProfile.internetHeaderWidth = screenWidth > 0 ? screenWidth : 80;
}

uint16_t areaListOptions(const Settings& s) {
  // Each field is masked to 4 bits. With the defaults (sort 1, style 1, keepLastRead, wrap) the
  // word is 0x01 | 0x10 | 0x100 | 0x400 = 0x511.
  uint16_t options =
      static_cast<uint16_t>((s.areaSortMode & 0x0F) | ((s.areaListStyle & 0x0F) << 4));
  if (s.keepLastRead) options |= 0x100;
  if (s.areaListSecondPane) options |= 0x200;
  if (s.areaListWrap) options |= 0x400;
  return options;
}

int highlightModeOf(uint16_t mode) {
  switch (mode) {
    case 0xE9CB:
      return 0;
    case 0x98B8:
      return 1;
    case 0x6ADA:
      return 2;
    case 0xD7B8:
      return 3;
    case 0x4F38:
      return 4;
    default:
      // The five listed mode-word CRCs map to 0 through 4 in order; any other value counts as a
      // number, and anything above 4 becomes 4.
      return mode <= 4 ? mode : 4;
  }
}

}  // namespace vt
