// After reading: the checks, area sorting and numbering, profiles, and the
// whole load sequence.
#include <algorithm>

#include "base/data_directory.h"
#include "base/file_access.h"
#include "base/text_helpers.h"
#include "config/area_list.h"
#include "config/config_hooks.h"
#include "config/config_reader.h"
#include "config/report.h"
#include "config/settings.h"

namespace vt {

namespace {

// Position of code in groupOrder (the last occurrence), -1 when absent.
int orderPosition(const std::vector<int>& order, int code) {
  // Scans from the back, so a code listed more than once takes its last position. With order {3,
  // 7, 3}, code 3 gives 2 and code 7 gives 1.
  for (int i = static_cast<int>(order.size()) - 1; i >= 0; --i) {
    if (order[static_cast<size_t>(i)] == code) return i;
  }
  return -1;
}

// Three-way compare of group codes: negative, zero or positive. When groupOrder is set and at
// least one of the two codes is listed, listed groups come first in list order and unlisted ones
// follow. Otherwise codes above 254 sort before the rest, and then the numeric code decides. For
// codes 300 and 65, 300 comes first.
int compareGroups(const AreaRecord& a, const AreaRecord& b) {
  const std::vector<int>& order = settings().groupOrder;
  int ca = a.groupCode(), cb = b.groupCode();
  if (!order.empty()) {
    int pa = orderPosition(order, ca), pb = orderPosition(order, cb);
    if (pa >= 0 || pb >= 0) {
      if (pa < 0) return 1;
      if (pb < 0) return -1;
      // Both values are small list indices, so the difference keeps the right sign.
      return pa - pb;
    }
  }
  bool na = ca > 254, nb = cb > 254;
  if (na != nb) return na ? -1 : 1;
  return ca - cb;
}

// Modes 1 to 5 pick the chain of keys to compare. Any other mode returns 0 and makes every pair
// equal.
int compareAreas(const AreaRecord& a, const AreaRecord& b, int mode) {
  int c = 0;
  switch (mode) {
    case 1:
      if ((c = compareGroups(a, b)) != 0) return c;
      if ((c = compareNoCase(a.tag, b.tag)) != 0) return c;
      return compareNoCase(a.description, b.description);
    case 2:
      if ((c = compareGroups(a, b)) != 0) return c;
      // In mode 2, within one group, separators sort ahead of real areas.
      if (a.isSeparator() != b.isSeparator()) return a.isSeparator() ? -1 : 1;
      return compareNoCase(a.description, b.description);
    case 3:
      if ((c = compareNoCase(a.tag, b.tag)) != 0) return c;
      return compareNoCase(a.description, b.description);
    case 4:
      if ((c = compareNoCase(a.description, b.description)) != 0) return c;
      return compareNoCase(a.tag, b.tag);
    case 5:
      return a.sortKey - b.sortKey;
    default:
      return 0;
  }
}

// Three pattern forms are tried in turn. A "#" followed only by digits compares that number with
// area.group, so "#12" matches group 12. A single ASCII letter matches a letter group without
// regard to case, so "b" matches group 'B', but it never matches a numeric group. Anything else is
// a wildcard match on the tag that ignores case.
bool patternMatches(const std::string& pattern, const AreaRecord& area) {
  if (pattern.size() > 1 && pattern[0] == '#' &&
      std::all_of(pattern.begin() + 1, pattern.end(),
                  [](char c) { return c >= '0' && c <= '9'; })) {
    // Only the first nine digits are used, which always fit in a long, so std::stol cannot go out
    // of range. The all-digit check above rules out an invalid argument.
    return std::stol(pattern.substr(1).substr(0, 9)) == area.group;
  }
  if (pattern.size() == 1 &&
      ((pattern[0] >= 'A' && pattern[0] <= 'Z') || (pattern[0] >= 'a' && pattern[0] <= 'z'))) {
    return !area.groupIsNumber() &&
           asciiUpper(pattern[0]) == asciiUpper(static_cast<char>(area.group));
  }
  return wildMatchNoCase(area.tag, pattern);
}

}  // namespace

// A function-local static: it is built on the first call, and every caller shares the same object
// afterwards.
ConfigHooks& configHooks() {
  static ConfigHooks hooks;
  return hooks;
}

// Modes outside 1 to 5 leave the order untouched. std::stable_sort keeps areas that compare equal
// in their current relative order.
void sortAreas(int mode) {
  if (mode < 1 || mode > 5) return;
  auto& records = areaList().records;
  std::stable_sort(records.begin(), records.end(),
                   [mode](const auto& a, const auto& b) { return compareAreas(*a, *b, mode) < 0; });
  areaList().forgetTags();
}

bool finishConfiguration(bool jamLogDirectorySet) {
  Settings& s = settings();
  AreaList& list = areaList();
  // When no directory was configured for the Jam log, it follows the Hudson path.
  if (!jamLogDirectorySet) s.jamLogDirectory = s.hudsonPath;
  // An empty layout is replaced by the default that a fresh Settings carries.
  if (s.areaListLayout.empty()) s.areaListLayout = Settings{}.areaListLayout;

  // All three checks run even after one fails, so every missing item is reported, and the answer
  // is false if any one is missing.
  bool complete = true;
  bool anyArea = std::any_of(list.records.begin(), list.records.end(),
                             [](const auto& area) { return !area->isSeparator(); });
  if (!anyArea) {
    report(Text::NoAreasConfigured, {});
    complete = false;
  }
  if (s.akaList.empty()) {
    report(Text::NoAddressConfigured, {});
    complete = false;
  } else {
    mainAddress().copy4D(s.akaList.front());
  }
  if (s.identities.empty()) {
    report(Text::NoUserNameConfigured, {});
    complete = false;
  }

  // Area states are loaded while the areas are still in read order, before sorting and numbering.
  if (AreaStateLoader load = configHooks().loadAreaStates) load();

  int mode = s.areaSortMode;
  sortAreas(mode);
  // Only modes 1, 2 and 6 keep separators. Modes 3 to 5, and values that sortAreas ignored, remove
  // them and set separatorCount to 0.
  if (mode != 1 && mode != 2 && mode != 6) {
    report(Text::SortModeRemovesSeparators, {});
    std::erase_if(list.records, [](const auto& area) { return area->isSeparator(); });
    list.separatorCount = 0;
  }

  // Numbers run from 1 over the real areas in their final order, and separators get 0. For area,
  // separator, area this gives 1, 0, 2.
  int16_t number = 0;
  for (auto& area : list.records) {
    if (area->isSeparator()) {
      area->number = 0;
      continue;
    }
    area->number = ++number;
    if (area->baseType() == kBaseHudson && area->path.empty()) area->path = s.hudsonPath;
  }
  return complete;
}

// Registrations are applied in their order, and each pattern is checked against every area. A
// later registration that matches the same area overwrites its profile. Attributes change only
// when that profile has defaultAttributes other than kNoAttributes. The list is emptied at the
// end.
void applyProfiles(std::vector<ConfigReader::Registration>& registrations) {
  AreaList& list = areaList();
  for (ConfigReader::Registration& registration : registrations) {
    for (const std::string& pattern : registration.patterns) {
      for (auto& area : list.records) {
        if (area->isSeparator() || !patternMatches(pattern, *area)) continue;
        area->profile = registration.profile;
        if (registration.profile->defaultAttributes != kNoAttributes) {
          area->attributes = registration.profile->defaultAttributes;
        }
      }
    }
  }
  registrations.clear();
}

// The steps run in this order: clear the areas, reset the settings, read the file, build the key
// tables, read the key bindings, read the charset maps, then finish and apply profiles. Profiles
// come last, after separators have been removed and the areas numbered.
ConfigurationLoad loadConfiguration(const std::string& path, const std::string& programDirectory,
                                    int32_t screenWidth) {
  areaList().clear();
  resetSettings(programDirectory, screenWidth);
  ConfigReader reader;
  // A width of zero or less falls back to 80 columns.
  reader.screenWidth = screenWidth > 0 ? screenWidth : 80;
  reader.readConfigFile(path);

  Settings& s = settings();
  const ConfigHooks& hooks = configHooks();
  if (s.defaultKeyBindings && hooks.buildExtendedKeyTable) hooks.buildExtendedKeyTable();
  if (hooks.readKeyBindings) {
    std::string keys = s.keyBindingFile;
    // The key file is searched in three places: the configured file if it exists, otherwise
    // veltkeys.cfg in the current directory, otherwise the shipped copy.
    if (!fileExists(keys)) {
      keys = fileExists("veltkeys.cfg")
                 ? "veltkeys.cfg"
                 : shippedFile(s.homeDirectory, s.dataDirectory, "veltkeys.cfg");
    }
    hooks.readKeyBindings(keys);
  }
  ConfigurationLoad load;
  // A failing charset map read ends the load at once. stopped is set, finishConfiguration never
  // runs, and no profile is applied.
  if (hooks.readCharsetMaps && !hooks.readCharsetMaps(s.homeDirectory, load.stopMessage)) {
    load.stopped = true;
    return load;
  }

  load.complete = finishConfiguration(reader.jamLogDirectorySet);
  applyProfiles(reader.registrations());
  return load;
}

}  // namespace vt
