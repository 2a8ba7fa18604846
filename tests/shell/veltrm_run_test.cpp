// Runs the veltrm program itself: usage text, exit statuses and the default
// configuration file name as a user sees them.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

struct RunResult {
  int status = -1;
  std::string out;
};

// Wraps s in single quotes for the shell and turns each embedded quote into '\'' (close, escaped
// quote, reopen), so it's becomes 'it'\''s'.
std::string quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += (c == '\'') ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// Only the directory and the binary path are quoted; args go to the shell as written, so a test
// can pass quoted words such as 'my file.cfg'. Standard error is dropped, so out holds standard
// output only.
RunResult run(const std::string& directory, const std::string& args) {
  std::string command = "cd " + quote(directory) + " && " + quote(VT_BINARY_DIR "/bin/veltrm") +
                        " " + args + " 2>/dev/null";
  RunResult r;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return r;
  std::array<char, 4096> buffer;
  size_t n;
  while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) r.out.append(buffer.data(), n);
  int raw = pclose(pipe);
  // Only the low eight bits of the exit code survive (0 to 255); death by a signal, or a failed
  // popen, leaves -1.
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return r;
}

class VeltrmRun : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id in the name keeps test processes that run in parallel out of each other's
    // directories.
    dir_ = fs::temp_directory_path() / ("veltrm-run-" + std::to_string(getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  // Answers the text between "config file [" and the next ']', or empty when either marker is
  // absent.
  std::string configShown(const RunResult& r) {
    size_t open = r.out.find("config file [");
    size_t close = r.out.find(']', open);
    if (open == std::string::npos || close == std::string::npos) return "";
    // 13 is the length of "config file [", so open moves to the first character of the name.
    open += 13;
    return r.out.substr(open, close - open);
  }
  fs::path dir_;
};

TEST_F(VeltrmRun, HelpFormsPrintUsageAndExit255) {
  std::string programDir = fs::canonical(VT_BINARY_DIR "/bin").string();
  // Covers the unknown option, -c and --config with no value, and a help flag placed after a plain
  // word.
  for (const char* args : {"-h", "--help", "/h", "-c", "--config", "-bogus", "word -h"}) {
    RunResult r = run(dir_.string(), args);
    EXPECT_EQ(r.status, 255) << args;
    // rfind with position 0 only matches at the start, so the output must begin with this banner.
    EXPECT_EQ(r.out.rfind("\nVeltrim/Linux 1.51.1\n", 0), 0u) << args;
    EXPECT_EQ(configShown(r), programDir + "/veltrm.cfg") << args;
  }
}

TEST_F(VeltrmRun, ConfigGivenBeforeHelpIsShown) {
  EXPECT_EQ(configShown(run(dir_.string(), "-c x -h")), "x");
  // A slash form with an upper-case letter, a quoted name with a space and an upper-case long
  // option.
  EXPECT_EQ(configShown(run(dir_.string(), "/C 'my file.cfg' --HELP")), "my file.cfg");
}

TEST_F(VeltrmRun, ConfigInCurrentDirectoryWins) {
  // A veltrm.cfg in the working directory is shown by its bare name instead of the path under the
  // program's directory.
  std::ofstream(dir_ / "veltrm.cfg") << "; empty\n";
  EXPECT_EQ(configShown(run(dir_.string(), "-h")), "veltrm.cfg");
}

TEST_F(VeltrmRun, OverlongConfigNameIsRefused) {
  // A 300-character name must give status 255 and print nothing at all.
  RunResult r = run(dir_.string(), "-c " + std::string(300, 'n'));
  EXPECT_EQ(r.status, 255);
  EXPECT_TRUE(r.out.empty());
}

}  // namespace
