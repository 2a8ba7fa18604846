// Running a helper program for its output: started from an argument vector
// (found on PATH, never through a shell), standard input from /dev/null, its
// errors dropped, ended when it takes too long or says too much.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace vt::platform {

enum class ProgramOutcome { Done, NotFound, Failed, TimedOut };

// Runs argv[0] with the arguments and collects at most `maxBytes` of its
// standard output. Done only when it ended with status 0 in time.
ProgramOutcome runForOutput(const std::vector<std::string>& argv, int timeoutMs, size_t maxBytes,
                            std::string& output);

}  // namespace vt::platform
