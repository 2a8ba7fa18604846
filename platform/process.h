// The running process: its executable, limits and signals.
#pragma once

#include <string>

namespace vt::platform {

// Absolute path of the running executable (symbolic links resolved); falls
// back to the argument the program was started with.
std::string executablePath(const char* argv0);

// Raises the soft limit of open files to `minimum` when it is below it.
bool raiseOpenFileLimit(int minimum);

// Ctrl-C and Ctrl-\ must reach the editor as keys, not end it.
void ignoreInterruptSignals();

}  // namespace vt::platform
