// Running a program that the user works with: started from an argument
// vector (found on PATH, never through a shell), with its own environment,
// and waited for. The console decides where its input and output go: the
// terminal console hands the terminal over for the time it runs.
#pragma once

#include <string>
#include <vector>

namespace vt::platform {

struct ProgramRequest {
  std::vector<std::string> argv;  // argv[0] is the program, looked up on PATH
  // NAME=VALUE entries that the child gets in place of (or besides) the
  // editor's own; the editor's environment is never changed.
  std::vector<std::string> environment;
  bool clearScreen = false;  // blank the terminal before the program starts
  // When not empty: after the program ended, this text is shown below its
  // output and a key is waited for before the editor's screen comes back.
  std::string pauseText;
};

struct ProgramRun {
  bool started = false;
  int startError = 0;   // errno of the failed start
  int exitStatus = 0;   // the exit code, or 128 + the signal that ended it
  bool paused = false;  // the pause text was shown and a key read
};

// The editor's environment with each NAME=VALUE entry of `overrides` put in
// (replacing the entry of that name).
std::vector<std::string> childEnvironment(const std::vector<std::string>& overrides);

// Starts the program with default signal dispositions and waits for it. With
// outputFd < 0 it shares the editor's standard input, output and error;
// otherwise its input is /dev/null and its output and errors go to outputFd.
ProgramRun runProgram(const ProgramRequest& request, int outputFd);

// The system's text for a start error.
std::string startErrorText(int error);

}  // namespace vt::platform
