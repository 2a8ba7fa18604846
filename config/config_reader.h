// The configuration reader: the load sequence, one file with its includes and
// conditionals, keyword dispatch through the keyword table, profiles and the
// final checks.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "config/report.h"
#include "config/settings.h"

namespace vt {

// Reads configuration files into settings(), the profiles and areaList().
class ConfigReader {
 public:
  ConfigReader();
  ~ConfigReader();
  ConfigReader(const ConfigReader&) = delete;
  ConfigReader& operator=(const ConfigReader&) = delete;

  // Reads one file (an include reads through the same reader).
  void readConfigFile(const std::string& path);
  // Handles one configuration line as if it were line `lineNumber` of `file`
  // (conditionals are not handled here).
  void processLine(const std::string& file, int lineNumber, const std::string& rawLine);

  // The profile keywords' target: the open profile, else the default one.
  SettingsProfile& profileTarget();
  bool profileOpen() const { return openProfile_ != nullptr; }
  // Opens a profile (closing one that is open); a value that does not end
  // with ':' gives its area patterns.
  void beginProfile(const std::string& value);
  // Adds area patterns to the open profile; nothing when none is open.
  void addProfilePatterns(const std::string& value);
  // false when none is open.
  bool endProfile();

  // Reads an included file after the depth and cycle checks (message 24).
  void includeFile(const LineContext& where, const std::string& path);

  // Registered profiles with their patterns, in registration order.
  struct Registration {
    std::vector<std::string> patterns;
    SettingsProfile* profile = nullptr;
  };
  std::vector<Registration>& registrations() { return registrations_; }

  bool jamLogDirectorySet = false;
  // Screen width for widths given relative to it.
  int32_t screenWidth = 80;

  // Include nesting limit.
  static constexpr int kMaxIncludeDepth = 16;

 private:
  // Runs the handler of the line's keyword (message 28 for an unknown one).
  void dispatch(const LineContext& where, const std::string& value);

  std::unique_ptr<SettingsProfile> openProfile_;
  std::vector<std::string> openPatterns_;
  std::vector<Registration> registrations_;
  std::vector<std::string> includeStack_;  // full names of the files being read
};

// What the load sequence came to.
struct ConfigurationLoad {
  // Areas, an address and a user name are configured (else the reports
  // Text::NoAreasConfigured, NoAddressConfigured, NoUserNameConfigured).
  bool complete = false;
  // A reader met a file the program cannot run with (a bad charset map
  // file): the sequence stopped there, and this is its console message.
  bool stopped = false;
  std::string stopMessage;
};

// The whole load sequence: defaults, the main file, the key-binding file and
// charset maps where those readers exist, finishConfiguration and
// applyProfiles.
ConfigurationLoad loadConfiguration(const std::string& path, const std::string& programDirectory,
                                    int32_t screenWidth);

// Checks, sorts and numbers the area list; answers true when the
// configuration is complete (Text::NoAreasConfigured, NoAddressConfigured,
// NoUserNameConfigured otherwise).
// jamLogDirectorySet tells whether the JAM log directory was configured (it
// follows the Hudson path otherwise).
bool finishConfiguration(bool jamLogDirectorySet = false);
// Sorts the area list by the comparator of `mode` (1..5; others leave the
// order); the definition order breaks ties.
void sortAreas(int mode);
// Attaches the registered profiles to the areas and releases the patterns.
void applyProfiles(std::vector<ConfigReader::Registration>& registrations);

}  // namespace vt
