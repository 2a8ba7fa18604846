/*
 * Checks the command-line parser row by row against a fresh ProgramState whose config name starts
 * as default.cfg. It then checks the exact usage text, the directory cut from a program path, the
 * exit bits built from saved area kinds and the shell prompt string. The exit-bit functions keep
 * state between calls, so their test resets that state before and after.
 */
#include "shell/command_line.h"

#include <gtest/gtest.h>

#include "shell/program_state.h"
#include "shell/startup.h"

namespace vt {
namespace {

// One table row holds the arguments, the expected status and the ProgramState fields after
// parsing; a null config skips the file-name check.
struct Case {
  std::vector<std::string> args;
  CommandLineStatus status;
  const char* config;  // expected configuration file name
  bool write;
  int32_t width;
  int32_t height;
};

TEST(CommandLine, Table) {
  // In these rows a -c with no value shows usage and keeps the old name, and the word after -c is
  // taken even when it looks like an option. A stray word such as notes.cfg changes nothing. "50x"
  // reads as 50, "abc" leaves 0 and an overflowing number clamps to 2147483647. A 251-character
  // name is refused while 250 characters run.
  const Case cases[] = {
      {{}, CommandLineStatus::Run, "default.cfg", false, 0, 0},
      {{"-h"}, CommandLineStatus::ShowUsage, "default.cfg", false, 0, 0},
      {{"--help"}, CommandLineStatus::ShowUsage, "default.cfg", false, 0, 0},
      {{"/H"}, CommandLineStatus::ShowUsage, "default.cfg", false, 0, 0},
      {{"-c"}, CommandLineStatus::ShowUsage, "default.cfg", false, 0, 0},
      {{"--config"}, CommandLineStatus::ShowUsage, "default.cfg", false, 0, 0},
      {{"-sw"}, CommandLineStatus::ShowUsage, "default.cfg", false, 0, 0},
      {{"-x"}, CommandLineStatus::ShowUsage, "default.cfg", false, 0, 0},
      {{"-"}, CommandLineStatus::ShowUsage, "default.cfg", false, 0, 0},
      {{"-C", "a.cfg"}, CommandLineStatus::Run, "a.cfg", false, 0, 0},
      {{"/c", "b.cfg"}, CommandLineStatus::Run, "b.cfg", false, 0, 0},
      {{"--CONFIG", "c.cfg"}, CommandLineStatus::Run, "c.cfg", false, 0, 0},
      {{"-c", "x", "-c", "y"}, CommandLineStatus::Run, "y", false, 0, 0},
      {{"-c", "-h"}, CommandLineStatus::Run, "-h", false, 0, 0},  // a value is never an option
      {{"-c", "x", "-h"}, CommandLineStatus::ShowUsage, "x", false, 0, 0},
      {{"notes.cfg", "-w"}, CommandLineStatus::Run, "default.cfg", true, 0, 0},
      {{"--WRITE"}, CommandLineStatus::Run, "default.cfg", true, 0, 0},
      {{"-sw", "132", "--screenheight", "50x"},
       CommandLineStatus::Run,
       "default.cfg",
       false,
       132,
       50},
      {{"-sh", "abc"}, CommandLineStatus::Run, "default.cfg", false, 0, 0},
      {{"-sh", "99999999999999999999"},
       CommandLineStatus::Run,
       "default.cfg",
       false,
       0,
       2147483647},
      {{"-c", std::string(251, 'a')}, CommandLineStatus::Refused, "default.cfg", false, 0, 0},
      {{"-c", std::string(250, 'a')}, CommandLineStatus::Run, nullptr, false, 0, 0},
  };
  for (const Case& c : cases) {
    ProgramState state;
    state.configFileName = "default.cfg";
    CommandLineResult result = parseCommandLine(c.args, state);
    std::string shown;
    // Each argument is cut to 20 characters in the failure message, so the 250-character rows stay
    // readable.
    for (const auto& a : c.args) shown += a.substr(0, 20) + " ";
    EXPECT_EQ(result.status, c.status) << shown;
    if (c.config) {
      EXPECT_EQ(state.configFileName, c.config) << shown;
    }
    EXPECT_EQ(state.writeMode, c.write) << shown;
    // Write mode is expected to mark the configuration incomplete as well, so both fields compare
    // against the same column.
    EXPECT_EQ(state.configurationIncomplete, c.write) << shown;
    EXPECT_EQ(state.screenWidth, c.width) << shown;
    EXPECT_EQ(state.screenHeight, c.height) << shown;
  }
}

TEST(CommandLine, UsageTextIsExact) {
  // The configuration path passed in appears in brackets on the -c line.
  EXPECT_EQ(usageText("/opt/fido/veltrm.cfg"),
            "\nVeltrim/Linux 1.51.1\nCopyright (c) 2026 The Veltrim developers\n\n"
            "Usage: veltrm <options>\n\n"
            "       -h, --help             show this help\n"
            "       -w, --write            write areafile\n"
            "       -c <file>, --config    read config file [/opt/fido/veltrm.cfg]\n"
            "       -sw, --screenwidth     set screen width\n"
            "       -sh, --screenheight    set screen height\n");
}

TEST(ProgramDirectory, CutAtLastSeparator) {
  EXPECT_EQ(programDirectoryOf("/opt/fido/bin/veltrm"), "/opt/fido/bin");
  // A program directly under the root keeps the root as its directory rather than an empty string.
  EXPECT_EQ(programDirectoryOf("/veltrm"), "/");
  EXPECT_EQ(programDirectoryOf("C:\\FIDO\\VELTRM.EXE"), "C:\\FIDO");
  // A directory part of more than 300 characters yields no value at all.
  EXPECT_FALSE(programDirectoryOf("/" + std::string(300, 'd') + "/veltrm").has_value());
}

// The kinds map to bits as kind 2 to 1, kind 1 to 2, kind 5 to 16 and kind 3 to 4, so 2, 1 and 5
// give 19. A kind-3 mail copy then adds 4 for 23.
TEST(ExitBits, OneBitPerAreaKind) {
  resetSavedMailExitBits();
  noteSavedAreaKind(2);
  EXPECT_EQ(exitBits(), 1);
  noteSavedAreaKind(1);
  noteSavedAreaKind(5);
  noteSavedAreaKind(9);  // unknown kinds set nothing
  EXPECT_EQ(exitBits(), 1 | 2 | 16);
  // Copies saved by the screens count too: they note their kind in areas/.
  noteSavedMailKind(3);
  EXPECT_EQ(exitBits(), 1 | 2 | 4 | 16);
  resetSavedMailExitBits();
}

TEST(ShellPrompt, CutsThePromptValue) {
  EXPECT_EQ(makeShellPrompt(nullptr), "PROMPT=[Type 'EXIT' to return to Veltrim]\n\r");
  // A 150-character prompt value is cut, so the result is exactly 100 characters longer than the
  // prompt built from null.
  EXPECT_EQ(makeShellPrompt(std::string(150, 'p').c_str()).size(),
            std::string("PROMPT=[Type 'EXIT' to return to Veltrim]\n\r").size() + 100);
}

}  // namespace
}  // namespace vt
