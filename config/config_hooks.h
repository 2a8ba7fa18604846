// Readers that other parts of the configuration subsystem supply: the tosser
// importers, the key-binding file, the charset maps and the area-state store.
// The load sequence calls each one that has been installed, in its fixed
// order; one that is not installed is skipped.
#pragma once

#include <cstdint>
#include <string>

namespace vt {

// Reads the area list of a tosser configuration: kind is the CRC of the kind
// word, path the configured path (environment references expanded).
using TosserImporter = void (*)(uint16_t kind, const std::string& path);
// Builds the extended key table (when enabled) and reads the key-binding file.
using ExtendedKeyTableBuilder = void (*)();
using KeyBindingReader = void (*)(const std::string& path);
// Reads the charset maps from the home directory. False, with the console
// message in `message`, when a map file is unusable: the load sequence stops
// there and start-up ends the program.
using CharsetMapReader = bool (*)(const std::string& homeDirectory, std::string& message);
// Restores the area states of the area list.
using AreaStateLoader = void (*)();
// Writes the area states at shut-down.
using AreaStateSaver = void (*)();

struct ConfigHooks {
  TosserImporter importTosser = nullptr;
  ExtendedKeyTableBuilder buildExtendedKeyTable = nullptr;
  KeyBindingReader readKeyBindings = nullptr;
  CharsetMapReader readCharsetMaps = nullptr;
  AreaStateLoader loadAreaStates = nullptr;
  AreaStateSaver saveAreaStates = nullptr;
};

ConfigHooks& configHooks();
inline TosserImporter tosserImporter() {
  return configHooks().importTosser;
}

}  // namespace vt
