/*
 * Takes the editor from process start to the session. After process preparation and signal setup,
 * the program directory and default configuration file name go into the shared program state,
 * which parseCommandLine then receives. A usage request or refused arguments end with kExitUsage
 * before any console opens. A console that does not open ends with kExitScreenTooSmall; otherwise
 * the session's status is answered.
 */
#include "shell/startup.h"

#include <cstdio>

#include "base/file_access.h"
#include "base/text_helpers.h"
#include "platform/out_of_memory.h"
#include "platform/process.h"
#include "shell/command_line.h"
#include "shell/console_session.h"
#include "shell/program_state.h"
#include "shell/session.h"

namespace vt {

void prepareProcess() {
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  platform::installNewHandler();
  platform::raiseOpenFileLimit(50);
}

std::optional<std::string> programDirectoryOf(const std::string& executablePath) {
  // Examples: "/usr/bin/veltrm" gives "/usr/bin"; "veltrm" with no separator gives "."; "/veltrm"
  // cuts at 0 and keeps that one separator, so the root comes out as "/" rather than empty.
  size_t cut = findLastOf(executablePath, "/\\");
  if (cut == kNotFound) return std::string(".");
  if (cut == 0) return std::string(1, executablePath[0]);  // the root itself
  std::string directory = executablePath.substr(0, cut);
  if (directory.size() > kMaxProgramDirectory) return std::nullopt;
  return directory;
}

std::string defaultConfigFileName(const std::string& programDirectory) {
  if (fileExists("veltrm.cfg")) return "veltrm.cfg";
  // A directory that is the root already ends in its separator, so only the name is appended,
  // avoiding "//veltrm.cfg".
  if (programDirectory == "/") return "/veltrm.cfg";
  return programDirectory + "/veltrm.cfg";
}

int runEditor(int argc, char** argv) {
  prepareProcess();
  platform::ignoreInterruptSignals();

  ProgramState& state = programState();
  auto directory = programDirectoryOf(platform::executablePath(argc > 0 ? argv[0] : "veltrm"));
  if (!directory) {
    std::fprintf(stderr, "veltrm: the program directory is longer than %zu characters\n",
                 kMaxProgramDirectory);
    return kExitUsage;
  }
  state.programDirectory = *directory;
  state.configFileName = defaultConfigFileName(state.programDirectory);

  // argv[0] holds the program name and is left out; with argc 0 the range is empty.
  std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  CommandLineResult parsed = parseCommandLine(arguments, state);
  if (parsed.status == CommandLineStatus::ShowUsage) {
    std::fputs(usageText(state.configFileName).c_str(), stdout);
    return kExitUsage;
  }
  if (parsed.status == CommandLineStatus::Refused) {
    std::fprintf(stderr, "veltrm: %s\n", parsed.error.c_str());
    return kExitUsage;
  }
  if (!openConsole(state)) return kExitScreenTooSmall;
  return runSession();
}

}  // namespace vt
