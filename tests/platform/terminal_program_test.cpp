// Running a program to its end: how it ended, a failed start, its own
// environment and the keyboard's signals it gets back.
#include "platform/terminal_program.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <stdio.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

namespace vt::platform {
namespace {

// Runs the request with its output in a temporary file; answers the output.
std::string outputOf(const ProgramRequest& request, ProgramRun& run) {
  std::FILE* captured = std::tmpfile();
  EXPECT_NE(captured, nullptr);
  run = runProgram(request, fileno(captured));
  std::rewind(captured);
  std::string text;
  char buffer[512];
  for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, captured)) > 0;)
    text.append(buffer, got);
  std::fclose(captured);
  return text;
}

TEST(TerminalProgram, HowTheProgramEnded) {
  struct Case {
    std::vector<std::string> argv;
    bool started;
    int error;
    int status;
  };
  const Case cases[] = {
      {{"true"}, true, 0, 0},
      {{"sh", "-c", "exit 3"}, true, 0, 3},
      {{"sh", "-c", "kill -9 $$"}, true, 0, 128 + SIGKILL},
      {{"no-such-program-here"}, false, ENOENT, 0},
      {{""}, false, ENOENT, 0},
      {{}, false, ENOENT, 0},
  };
  for (const Case& c : cases) {
    ProgramRun run;
    outputOf({c.argv, {}, false, ""}, run);
    const std::string name = c.argv.empty() ? "(none)" : c.argv[0];
    EXPECT_EQ(run.started, c.started) << name;
    EXPECT_EQ(run.startError, c.error) << name;
    EXPECT_EQ(run.exitStatus, c.status) << name;
  }
  EXPECT_EQ(startErrorText(ENOENT), std::strerror(ENOENT));
}

TEST(TerminalProgram, TheChildGetsItsEntriesAndTheKeyboardSignalsTheEditorOwnEnvironmentStays) {
  ::setenv("VT_TERMINAL_PROGRAM_TEST", "editor", 1);
  // The editor ignores Ctrl-C; the program must not inherit that.
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  struct sigaction previous {};
  sigaction(SIGINT, &ignore, &previous);
  ProgramRun run;
  const std::string output = outputOf(
      {{"sh", "-c", "echo \"$VT_TERMINAL_PROGRAM_TEST|$VT_NEW\"; kill -INT $$; echo survived"},
       {"VT_TERMINAL_PROGRAM_TEST=child", "VT_NEW=a=b"},
       false,
       ""},
      run);
  sigaction(SIGINT, &previous, nullptr);
  EXPECT_EQ(output, "child|a=b\n");
  EXPECT_EQ(run.exitStatus, 128 + SIGINT);
  EXPECT_STREQ(std::getenv("VT_TERMINAL_PROGRAM_TEST"), "editor");
  EXPECT_EQ(std::getenv("VT_NEW"), nullptr);
  ::unsetenv("VT_TERMINAL_PROGRAM_TEST");
}

}  // namespace
}  // namespace vt::platform
