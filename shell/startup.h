// Start-up up to the command line: process preparation, program directory,
// default configuration file name.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vt {

// Standard output unbuffered, the out-of-memory path installed, the open-file
// limit raised to 50 when it is lower.
void prepareProcess();

// Directory part of the executable's full path (cut at the last separator);
// none when it is longer than kMaxProgramDirectory.
std::optional<std::string> programDirectoryOf(const std::string& executablePath);

// "veltrm.cfg" when that file is in the current directory, otherwise the one in
// the program directory.
std::string defaultConfigFileName(const std::string& programDirectory);

// The editor's main: start-up, the session, shut-down; answers the exit status.
int runEditor(int argc, char** argv);

}  // namespace vt
