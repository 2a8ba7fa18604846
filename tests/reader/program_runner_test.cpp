// Running programs: the start options, the words of a command, the program
// run on the headless console with its output kept, the bottom messages and
// the command shell's environment.
#include "reader/program_runner.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "config/key_bindings.h"
#include "tests/support/headless_screen.h"
#include "tests/support/scoped_environment.h"
#include "tests/support/scratch_directory.h"
#include "ui/key_codes.h"

namespace vt {
namespace {

using vt::testing::ScopedEnvironment;
using vt::testing::ScratchDirectory;

// Each case starts from kDefaultStartFlags (13) and expects what is left after the leading options
// and the flags they leave. Worked numbers: "-nocls" takes 1 off 13 and "-PAUSE" adds 2, giving
// 14. "-NoPauseOnError -noswap" takes 12 off, leaving 1. "-bogus -pause" only adds 2, giving 15.
// The cases also show that option names match in any letter case.
TEST(StartOptions, OptionsSetAndClearFlagsAndTheRestIsTheCommand) {
  struct Case {
    std::string text;
    uint16_t flags;
    std::string rest;
  };
  const Case cases[] = {
      {"edit notes.txt", 13, "edit notes.txt"},
      {"-nocls -PAUSE edit [file]", 14, "edit [file]"},
      {"-NoPauseOnError -noswap prog", 1, "prog"},
      {"-nocls -cls prog", 13, "prog"},
      {"-bogus -pause prog a", 15, "prog a"},  // unknown names are ignored
      {"-PAUSE ", 15, ""},                     // options only: no program
      {"  -pause   ls -l", 15, "ls -l"},       // extra blanks are skipped
      {"ls -nocls", 13, "ls -nocls"},          // options only at the start
      {"-nocls", 13, "-nocls"},                // not ended by a blank: a program name
  };
  // Each case gets a fresh copy of the default flags, so no case sees the options of the one
  // before it.
  for (const Case& c : cases) {
    uint16_t flags = kDefaultStartFlags;
    EXPECT_EQ(takeStartOptions(c.text, flags), c.rest) << c.text;
    EXPECT_EQ(flags, c.flags) << c.text;
  }
  // applyStartOption takes a name without its dash. A longer name such as "CLSX" is not taken as
  // "cls". Starting from 0 shows that "swap" sets exactly kStartSwap.
  uint16_t flags = 0;
  EXPECT_FALSE(applyStartOption("CLSX", flags));
  EXPECT_TRUE(applyStartOption("swap", flags));
  EXPECT_EQ(flags, kStartSwap);
}

// Only double quotes group words. A backslash changes only a following quote, and a quote with no
// closing quote runs to the end of the text.
TEST(SplitWords, BlanksSeparateQuotesGroupAndBackslashQuoteIsAQuote) {
  struct Case {
    std::string text;
    std::vector<std::string> words;
  };
  // Quotes inside a word join its parts: p a"b c"d keeps the blank between b and c and gives "ab
  // cd". An empty pair "" still yields an empty word, and blanks alone yield no words.
  const Case cases[] = {
      {"a  b\tc ", {"a", "b", "c"}},
      {"\"two words\" x", {"two words", "x"}},
      {"say \\\"hi\\\"", {"say", "\"hi\""}},
      {"x \"\"", {"x", ""}},
      {"p a\"b c\"d", {"p", "ab cd"}},
      {"back\\slash \\n", {"back\\slash", "\\n"}},
      {"   ", {}},
      {"\"open quote", {"open quote"}},
  };
  for (const Case& c : cases) EXPECT_EQ(splitWords(c.text), c.words) << c.text;
}

// Fills the headless screen with a known picture before each test, so every test can check that
// running a program restores each cell and the cursor.
class ProgramRunner : public test::HeadlessScreen {
 protected:
  void SetUp() override {
    HeadlessScreen::SetUp();
    // A recognisable screen to come back to.
    for (int y = 0; y < 25; ++y) {
      // Row y is made of one letter, with y % 26 picking it, so the 25 rows show 'a' to 'y'. A row
      // that is not put back would show up as a wrong cell.
      std::string row(80, static_cast<char>('a' + y % 26));
      putStr(0, row, 0x1E);
      writeRows(0, y, 80, 1);
    }
    setCursorPos(7, 3);
    flushScreen();
    // This snapshot is what expectScreenBack compares against after each run.
    before = console->cells();
  }

  std::string script(const std::string& name, const std::string& body) {
    // The script gets a shell line and mode 0755, so it can be started directly as a program.
    const std::string path = folder.write(name, "#!/bin/sh\n" + body);
    ::chmod(path.c_str(), 0755);
    return path;
  }

  // Runs the command; the last screen row is kept whenever the runner waits
  // for a key, and the wait gets a key.
  void run(const std::string& command) {
    waits.clear();
    // Reads that only poll for a key are ignored. Each blocking wait stores row 24 and its colour
    // at column 0, then answers with Enter, so a pause never hangs the test.
    console->setWhenInputEmpty([this](test::HeadlessConsole& c) {
      if (c.polling()) return;
      waits.push_back(c.rowText(24));
      waitAttribute = c.attributeAt(0, 24);
      c.typeKeys({kbEnter});
    });
    runWithOptions(command, nullptr);
  }

  void expectScreenBack() {
    EXPECT_EQ(console->cells(), before) << "every cell comes back";
    EXPECT_EQ(console->cursor().x, 7);
    EXPECT_EQ(console->cursor().y, 3);
  }

  ScratchDirectory folder;
  std::vector<platform::Cell> before;
  std::vector<std::string> waits;
  uint8_t waitAttribute = 0;
};

// splitWords has already grouped the words, so the program sees them with no shell in between.
// ";", $(...) and $HOME stay literal. The backquoted text splits at its blank into "`echo" and
// "no`". Single quotes are kept as plain characters, and the newline stays inside its word.
TEST_F(ProgramRunner, EveryArgumentReachesTheProgramByteForByteWithoutAShell) {
  const std::string printer = script("args", "for a in \"$@\"; do printf '[%s]\\n' \"$a\"; done\n");
  run("-nocls " + printer + " ; \"$(echo no)\" `echo no` \"two  words\" a\nb '*' $HOME");
  EXPECT_EQ(console->programOutput(),
            "[;]\n[$(echo no)]\n[`echo]\n[no`]\n[two  words]\n[a\nb]\n['*']\n[$HOME]\n");
  EXPECT_TRUE(waits.empty()) << "no PAUSE: nothing waits";
  expectScreenBack();
}

TEST_F(ProgramRunner, AProgramThatCannotStartShowsTheSystemsTextWithPauseOnError) {
  run(folder / "missing" + " x");
  ASSERT_EQ(waits.size(), 1u);
  char expected[96];
  std::snprintf(expected, sizeof expected, " spawnlp: %-52.52s press any key...",
                "No such file or directory");
  EXPECT_EQ(waits[0], std::string(expected) + std::string(80 - std::strlen(expected), ' '));
  // The bottom message is drawn in attribute 0x70, not in the screen's 0x1E.
  EXPECT_EQ(waitAttribute, 0x70);
  expectScreenBack();

  // Without PAUSEONERROR nothing is shown and the editor goes on; options
  // only start no program.
  for (const std::string& command :
       {"-nopauseonerror " + folder / "missing", std::string("-cls ")}) {
    run(command);
    // The missing program with PAUSEONERROR cleared leaves no wait. The options-only command still
    // waits once for a key.
    EXPECT_EQ(waits.size(), command == "-cls " ? 1u : 0u) << command;
    expectScreenBack();
  }
}

TEST_F(ProgramRunner, PauseWaitsForAKeyAfterTheProgramWhateverItsExitStatus) {
  const std::string failing = script("fails", "echo out; exit 3\n");
  run("-PAUSE -nocls " + failing);
  ASSERT_EQ(waits.size(), 1u);
  // Only the first 31 columns are compared. The message appears even though the script exits with
  // status 3.
  EXPECT_EQ(waits[0].substr(0, 31), " press any key to continue.... ");
  EXPECT_EQ(console->programOutput(), "out\n");
  expectScreenBack();
  // A key typed before the message is dropped; the wait takes the next.
  console->typeKeys({'x'});
  run("-pause " + failing);
  EXPECT_EQ(waits.size(), 1u);
  EXPECT_EQ(console->pendingInput(), 0u);
}

TEST_F(ProgramRunner, TheShellIsShellWithThePromptAsPs1OfTheChildOnly) {
  ScopedEnvironment environment;
  // The fake shell prints the PS1 it got and its argument count. The expected "|0" shows that
  // runShell passes no arguments.
  const std::string shell = script("shell", "printf '%s|%s' \"$PS1\" \"$#\"\n");
  environment.set("SHELL", shell).set("PS1", std::string("editor's own"));
  setShellPrompt("[Type 'EXIT' to return to Veltrim]\n\r");
  waits.clear();
  runShell();
  EXPECT_EQ(console->programOutput(), "[Type 'EXIT' to return to Veltrim]\n\r|0");
  // The editor's own PS1 is unchanged, so the prompt went only into the child's environment.
  EXPECT_STREQ(std::getenv("PS1"), "editor's own");
  expectScreenBack();

  // With SHELL unset, the program run is /bin/sh with no further arguments.
  environment.set("SHELL", std::nullopt);
  runShell();
  ASSERT_FALSE(console->programsRun().empty());
  EXPECT_EQ(console->programsRun().back().argv, std::vector<std::string>{"/bin/sh"});
  // Clears the prompt set above.
  setShellPrompt("");
}

TEST_F(ProgramRunner, EachTextArgumentOfTheBindingRunsThroughTheHook) {
  std::vector<std::string> seen;
  // The hook records each text argument before splitting it. The keystroke argument between them
  // never reaches the hook.
  setProgramArgumentsHook([&seen](std::string_view command, MessageBase*) {
    seen.emplace_back(command);
    return splitWords(command);
  });
  BindingEntry binding;
  binding.key = 0x2F16;
  binding.context = 'R';
  binding.commands.push_back(
      {0x16D8, {"-nocls true one", keystrokeArgument(kbEnter), "-PAUSE false two"}});
  // Clearing first makes this binding the only one, so nextCommand can only find 0x16D8 for key
  // 0x2F16 in context 'R'.
  clearBindings();
  addBinding(binding);
  ASSERT_EQ(nextCommand(0x2F16, 'R'), 0x16D8);
  console->setWhenInputEmpty([this](test::HeadlessConsole& c) {
    // Answers the -PAUSE of the second program. Polling reads are left alone.
    if (!c.polling()) c.typeKeys({kbEnter});
  });
  runPrograms(nullptr);
  EXPECT_EQ(seen, (std::vector<std::string>{"true one", "false two"}));
  ASSERT_EQ(console->programsRun().size(), 2u);
  EXPECT_EQ(console->programsRun()[1].argv, (std::vector<std::string>{"false", "two"}));
  // The first text carries -nocls, so its program runs without clearing the screen. The second
  // keeps the default and clears it.
  EXPECT_FALSE(console->programsRun()[0].clearScreen);
  EXPECT_TRUE(console->programsRun()[1].clearScreen);
  clearBindings();
  // Puts back a hook that only splits the words.
  setProgramArgumentsHook(
      [](std::string_view command, MessageBase*) { return splitWords(command); });
  expectScreenBack();
}

TEST_F(ProgramRunner, WithoutABoundCommandLineTheUserIsAskedForOne) {
  const std::string printer = script("asked", "printf '%s|' \"$@\"\n");
  // With no binding, runPrograms asks for the command line itself.
  clearBindings();
  // The typed line answers the prompt; Esc on a second prompt runs nothing.
  const std::string typed = "-nocls " + printer + " \"a b\" c";
  // Each character is typed as a key whose code is its byte. The cast through uint8_t stops bytes
  // above 0x7F from sign-extending.
  for (char c : typed) console->typeKeys({static_cast<uint16_t>(static_cast<uint8_t>(c))});
  console->typeKeys({kbEnter});
  runPrograms(nullptr);
  EXPECT_EQ(console->programOutput(), "a b|c|");
  console->typeKeys({kbEsc});
  runPrograms(nullptr);
  // The Esc answer started no second program, so only the first run is recorded.
  EXPECT_EQ(console->programsRun().size(), 1u);
  EXPECT_EQ(console->cells(), before) << "the prompt's cells are gone";
}

}  // namespace
}  // namespace vt
