#include "shell/session.h"

#include <cstdio>

#include "areas/area_states.h"
#include "base/version.h"
#include "charset/charset_maps.h"
#include "config/area_list.h"
#include "config/config_hooks.h"
#include "config/config_reader.h"
#include "config/key_bindings.h"
#include "config/key_events.h"
#include "config/key_file_reader.h"
#include "config/language.h"
#include "config/report.h"
#include "shell/console_session.h"
#include "shell/main_screen.h"
#include "shell/program_state.h"
#include "ui/help_viewer.h"
#include "ui/screen.h"

namespace vt {

namespace {

// Ends start-up on a file the program cannot run with: the terminal is given
// back first, so that the console message shows, then nothing else is done
// (no exit banner, no area states). Answers the exit status.
int endAtStartup(const std::string& message, int status) {
  releaseConsole();
  std::fputs(message.c_str(), stdout);
  std::fflush(stdout);
  return status;
}

// The version texts for the writing code.
void prepareCountersAndVersions(ProgramState& state) {
  state.versionString = kVersionString;
  state.pidString = kPidString;
}

// The configuration loader reads the charset maps from the home directory, or
// the shipped ones from the data directory; a bad map file stops it, and
// start-up ends with the file's message.
void installCharsetMaps() {
  configHooks().readCharsetMaps = [](const std::string& homeDirectory, std::string& message) {
    CharsetMapsLoad load =
        readCharsetMaps(charsetMapsDirectory(homeDirectory, settings().dataDirectory));
    message = load.message();
    return load.loaded;
  };
}

// The configuration loader builds the default bindings when they are switched
// on, then reads the key-binding file; an empty table is reported and keeps
// the main screens from starting.
void installKeyBindings() {
  clearBindings();
  configHooks().buildExtendedKeyTable = [] { addDefaultBindings(); };
  configHooks().readKeyBindings = [](const std::string& path) {
    ProgramState& state = programState();
    const int32_t width = screenWidth();
    readKeyBindingFile(path, width > 0 ? width : 80);
    if (bindingTable().empty()) {
      report(Text::KeyFileHoldsNoBindings, path, 0, {path});
      state.configurationIncomplete = true;
    }
  };
}

// The area states of veltlast.dat: restored once the area list is built,
// written at shut-down.
void installAreaStateStore() {
  configHooks().loadAreaStates = [] { loadAreaStates(areaList(), settings()); };
  configHooks().saveAreaStates = [] { saveAreaStates(areaList(), settings()); };
}

// Reads the configuration (defaults, files, areas). The colour table it sets
// lives in memory; the language file is never written.
ConfigurationLoad readConfiguration(ProgramState& state) {
  ConfigurationLoad load =
      loadConfiguration(state.configFileName, state.programDirectory, state.screenWidth);
  if (load.stopped) return load;
  if (!load.complete) state.configurationIncomplete = true;
  return load;
}

// Shut-down: area states, exit banner, release of the areas.
void shutDown() {
  endScreens();
  if (AreaStateSaver save = configHooks().saveAreaStates) save();
  std::printf("\n%s\n%s\n", kProgramTitle, kMakerNotice);
  closeConsole();
  areaList().clear();
}

}  // namespace

int runSession() {
  ProgramState& state = programState();
  // Every text and the colour table; the program cannot run without them.
  LanguageLoadResult language = loadLanguageFile(state.programDirectory);
  if (language.status != LanguageStatus::Loaded) {
    return endAtStartup(language.message(), kExitLanguageFile);
  }
  prepareCountersAndVersions(state);
  beginScreens(state);
  showStartupScreen();

  installCharsetMaps();
  installKeyBindings();
  installAreaStateStore();
  ConfigurationLoad configuration = readConfiguration(state);
  if (configuration.stopped) return endAtStartup(configuration.stopMessage, kExitFailure);
  // The table is built: from now on every loop's getEvent goes through it.
  installKeyBindingEvents();
  // Help texts show the keys now bound to the commands they name.
  setKeyNamesSource([](std::string_view name) { return keyNamesFor(name); });
  applyStatusLineSettings();
  applyHelpFileSettings();
  showStatusText(Text::ConfigurationRead);
  bool areaFileWritten = true;
  if (state.writeMode) {
    showStatusText(Text::WritingAreaFile);
    areaFileWritten = writeAreaFile();
  }
  closeStartupScreen(state);
  // The editor's screens run once the configuration is complete; -w only
  // writes the area file.
  // Without a terminal (output redirected, a cron job) there is nothing to
  // show them on.
  bool noTerminal = false;
  if (!state.writeMode && state.started && !state.configurationIncomplete &&
      !bindingTable().empty()) {
    platform::Console* console = screenConsole();
    noTerminal = console == nullptr || !console->isInteractive();
    if (!noTerminal) runMainScreen();
  }

  shutDown();
  // Failure ends use one status that no combination of exit bits gives.
  // Without key bindings the screens cannot run: a failure like a
  // configuration without areas (writing the area file does not need them).
  const bool noKeyBindings = !state.writeMode && bindingTable().empty();
  if (!areaFileWritten || !configuration.complete || noKeyBindings) return kExitFailure;
  if (noTerminal) {
    std::fputs("veltrm: the editor's screens need a terminal; use -w to write the area file\n",
               stderr);
    return kExitFailure;
  }
  return exitBits();
}

}  // namespace vt
