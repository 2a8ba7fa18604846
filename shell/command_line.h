// The editor's command line and usage text.
#pragma once

#include <string>
#include <vector>

#include "shell/program_state.h"

namespace vt {

enum class CommandLineStatus {
  Run,        // go on with start-up
  ShowUsage,  // print the usage text, exit with kExitUsage
  Refused,    // an argument is too long to use; `error` says which
};

struct CommandLineResult {
  CommandLineStatus status = CommandLineStatus::Run;
  std::string error;
};

// Parses the arguments after the program name, left to right, into state.
// Options start with '-' or '/'; the rest is compared without regard to ASCII
// case with the option names; other arguments are ignored.
CommandLineResult parseCommandLine(const std::vector<std::string>& arguments, ProgramState& state);

// The usage text with the configuration file name in its place.
std::string usageText(const std::string& configFileName);

// Leading decimal digits of text as a number (0 when there are none); values
// beyond the 32-bit range stop at its limit instead of wrapping.
int32_t leadingNumber(const std::string& text);

}  // namespace vt
