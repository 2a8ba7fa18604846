#include "shell/session.h"

#include <cstdio>

#include "charset/charset_maps.h"
#include "config/area_list.h"
#include "config/config_hooks.h"
#include "config/config_reader.h"
#include "config/language.h"
#include "config/report.h"
#include "platform/clock.h"
#include "shell/console_session.h"
#include "shell/program_state.h"
#include "base/version.h"
#include "ui/screen.h"

namespace vt {

namespace {

// Exit statuses of runs that end without the main screen for a reason other
// than the user's choice (-w keeps 0 when everything was written).
constexpr int kExitIncompleteConfiguration = 3;
constexpr int kExitAreaFileNotWritten = 4;
// A run that would go on to the main screens, which this version lacks.
constexpr int kExitNoMainScreens = 5;

// The language file: every text and the colour table. A bad file ends the
// program with its console message and status 1.
void loadLanguage(const ProgramState& state) { loadLanguageFileOrExit(state.programDirectory); }

// The version texts for the writing code.
void prepareCountersAndVersions(ProgramState& state) {
  state.versionString = kVersionString;
  state.pidString = kPidString;
}

// The configuration loader reads the charset maps from the home directory; a
// bad map file ends the program once the terminal has been given back, so
// that its message shows.
void installCharsetMaps() {
  configHooks().readCharsetMaps = &readCharsetMaps;
  setCharsetConsoleRestore([] {
    if (platform::Console* console = screenConsole()) console->release();
  });
}

// Reads the configuration (defaults, files, areas) and writes the colour
// table back into the language file. Answers false when the configuration is
// incomplete.
bool readConfiguration(ProgramState& state) {
  bool complete =
      loadConfiguration(state.configFileName, state.programDirectory, state.screenWidth);
  if (!complete) state.configurationIncomplete = true;
  saveColourTable();
  return complete;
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
  loadLanguage(state);
  prepareCountersAndVersions(state);
  beginScreens(state);
  showStartupScreen();

  installCharsetMaps();
  bool complete = readConfiguration(state);
  applyStatusLineSettings();
  showStatusText(kConfigurationReadText);
  bool areaFileWritten = true;
  if (state.writeMode) {
    showStatusText(kWritingAreaFileText);
    areaFileWritten = writeAreaFile();
  }
  closeStartupScreen(state);
  // The main screen flow (area list, message list, reader) is not part of
  // this version: say so plainly instead of pretending to run.
  bool wantsMainScreens = !state.configurationIncomplete;

  shutDown();
  if (!areaFileWritten) return kExitAreaFileNotWritten;
  if (!complete) return kExitIncompleteConfiguration;
  if (wantsMainScreens) {
    std::fputs("veltrm: the main screens (area list, message list, reader) are not built in "
               "this version; use -w to write the area file, or vtbase to work with an area\n",
               stderr);
    return kExitNoMainScreens;
  }
  return state.exitBits;
}

}  // namespace vt
