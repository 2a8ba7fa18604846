// Feeding a helper program on its standard input: started from an argument
// vector (found on PATH, never through a shell) with its standard input a
// pipe and its output and errors dropped, given bytes, then waited for.
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/program_output.h"

namespace vt::platform {

class ProgramInput {
 public:
  ProgramInput() = default;
  // A program still running is finished (its input closed, waited for).
  ~ProgramInput();
  ProgramInput(const ProgramInput&) = delete;
  ProgramInput& operator=(const ProgramInput&) = delete;

  // Starts argv[0] with the arguments. Done when it runs; NotFound when no
  // such program is on PATH; Failed otherwise.
  ProgramOutcome start(const std::vector<std::string>& argv);
  bool running() const { return child_ > 0; }

  // Hands the bytes to the program; false when it stopped reading them (it
  // ended, or took longer than the timeout to take a piece).
  bool write(std::string_view bytes, int timeoutMs = kWriteTimeoutMs);

  // Closes its input and waits for it to end (stopped after the timeout):
  // Done only when it ended with status 0 and every byte was taken.
  ProgramOutcome finish(int timeoutMs = kFinishTimeoutMs);

  static constexpr int kWriteTimeoutMs = 30000;
  static constexpr int kFinishTimeoutMs = 30000;

 private:
  void closeInput();

  pid_t child_ = -1;
  int input_ = -1;
  bool broken_ = false;
};

}  // namespace vt::platform
