// Running helper programs for their output, and the clipboard read through
// stand-in helpers on PATH.
#include "platform/program_output.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/clipboard.h"
#include "platform/console/code_page.h"

namespace vt::platform {
namespace {

TEST(ProgramOutput, OutcomesOfHelperPrograms) {
  struct Case {
    std::vector<std::string> argv;
    ProgramOutcome outcome;
    std::string output;
  };
  const Case cases[] = {
      {{"printf", "a b\\nc"}, ProgramOutcome::Done, "a b\nc"},
      {{"sh", "-c", "printf partial; exit 3"}, ProgramOutcome::Failed, "partial"},
      {{"no-such-program-here"}, ProgramOutcome::NotFound, ""},
      {{"sleep", "5"}, ProgramOutcome::TimedOut, ""},
      // Arguments are never read by a shell.
      {{"echo", "$(touch /tmp/vt-never-made)"},
       ProgramOutcome::Done,
       "$(touch /tmp/vt-never-made)\n"},
  };
  for (const Case& c : cases) {
    std::string output;
    EXPECT_EQ(runForOutput(c.argv, 300, 1000, output), c.outcome) << c.argv[0];
    EXPECT_EQ(output, c.output) << c.argv[0];
  }
  EXPECT_FALSE(std::filesystem::exists("/tmp/vt-never-made"));
  std::string output;
  // A helper that says too much is cut off (its pipe closed, it ends) and
  // does not count as done.
  EXPECT_EQ(runForOutput({"yes"}, 2000, 100, output), ProgramOutcome::Failed);
  EXPECT_EQ(output.size(), 100u);
}

// A folder with stand-in helpers, put first on PATH for one test.
class StandInHelpers : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() / ("vt-clip-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
    const char* path = std::getenv("PATH");
    savedPath_ = path != nullptr ? path : "";
    savedTmux_ = std::getenv("TMUX") != nullptr ? std::getenv("TMUX") : "";
    hadTmux_ = std::getenv("TMUX") != nullptr;
    ::unsetenv("TMUX");
    // Only the stand-ins and the shell they need.
    ::setenv("PATH", (dir_.string() + ":/bin:/usr/bin").c_str(), 1);
  }
  void TearDown() override {
    ::setenv("PATH", savedPath_.c_str(), 1);
    if (hadTmux_) ::setenv("TMUX", savedTmux_.c_str(), 1);
    std::filesystem::remove_all(dir_);
  }
  void helper(const std::string& name, const std::string& script) {
    const auto file = dir_ / name;
    std::ofstream(file) << "#!/bin/sh\n" << script << "\n";
    std::filesystem::permissions(file, std::filesystem::perms::owner_all);
  }
  bool realHelpersInstalled() {
    for (const char* name : {"wl-paste", "xclip", "xsel"}) {
      for (const char* folder : {"/bin/", "/usr/bin/"}) {
        if (std::filesystem::exists(std::string(folder) + name)) return true;
      }
    }
    return false;
  }

  std::filesystem::path dir_;
  std::string savedPath_, savedTmux_;
  bool hadTmux_ = false;
};

TEST_F(StandInHelpers, TheFirstHelperThatSucceedsGivesTheText) {
  if (realHelpersInstalled()) GTEST_SKIP() << "a real clipboard helper is installed";
  std::string text;
  EXPECT_FALSE(readClipboardText(text)) << "no helper at all";
  helper("xsel", "printf 'from xsel'");
  helper("wl-paste", "exit 1");  // no Wayland display: it fails, the next is asked
  ASSERT_TRUE(readClipboardText(text));
  EXPECT_EQ(text, "from xsel");
  helper("xclip", "printf 'caf\\303\\251\\r\\n'");
  ASSERT_TRUE(readClipboardText(text));
  EXPECT_EQ(textInCodePage(text, CodePage::Cp437), "caf\x82\r\n");
  ::setenv("TMUX", "/tmp/sock,1,0", 1);
  helper("xclip", "exit 1");
  helper("xsel", "exit 1");
  helper("tmux", "[ \"$1\" = save-buffer ] && printf 'tmux buffer'");
  ASSERT_TRUE(readClipboardText(text));
  EXPECT_EQ(text, "tmux buffer");
}

TEST(CodePageText, Utf8BecomesTheCodePage) {
  struct Case {
    std::string utf8;
    std::string oem;
  };
  const Case cases[] = {
      {"plain\ttext\r\n", "plain\ttext\r\n"},
      {"\xC3\xA9t\xC3\xA9", "\x82t\x82"},  // é
      {"\xE2\x82\xAC", "?"},               // no euro in 437
      {"a\x1b[2Jb\xC2\x9B", "a[2Jb"},      // control characters dropped
      {"\xFF\xC3", "??"},                  // malformed
  };
  for (const Case& c : cases) EXPECT_EQ(textInCodePage(c.utf8, CodePage::Cp437), c.oem) << c.utf8;
}

}  // namespace
}  // namespace vt::platform
