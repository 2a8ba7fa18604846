// End to end: `veltrm -w` on the demo setup inside tmux. The pane shows the
// start-up screen (version line and frame) while the configuration is read,
// and after the program ends the terminal is back in its normal mode.
//
// The configuration first includes one comment line a terabyte long (a sparse
// file, nearly all of it a hole), so the editor is busy in the middle of
// start-up, with the start-up screen drawn, until the test has looked at the
// pane and cuts that file short. (Only regular files are read as
// configuration: a named pipe would be refused.)
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "tests/support/tmux_pane.h"

namespace {

namespace fs = std::filesystem;

using vt::testing::capture;
using vt::testing::quote;
using vt::testing::readFile;
using vt::testing::startTmuxSession;

class TmuxStartup : public ::testing::Test {
 protected:
  void SetUp() override {
    demo_ = fs::path(VT_SOURCE_DIR) / "data" / "demo";
    program_ = fs::path(VT_BINARY_DIR) / "bin" / "veltrm";
    if (std::system("tmux -V >/dev/null 2>&1") != 0) GTEST_SKIP() << "tmux is not installed";
    if (!fs::exists(demo_ / "veltrm.cfg")) {
      GTEST_SKIP() << "the demo setup (data/demo/veltrm.cfg) does not exist yet";
    }
    if (!fs::exists(program_)) GTEST_SKIP() << "veltrm is not built";
    run_ = fs::temp_directory_path() / ("veltrm-tmux-" + std::to_string(getpid()));
    fs::remove_all(run_);
    // A copy of the program with its data files: the run stamps the language
    // file beside the program, and the build's own must stay fresh.
    const fs::path bin = run_ / "bin";
    fs::create_directories(bin);
    for (const auto& entry : fs::directory_iterator(program_.parent_path())) {
      const std::string ext = entry.path().extension().string();
      if (entry.is_regular_file() && (entry.path() == program_ || ext == ".lng" || ext == ".dat")) {
        fs::copy_file(entry.path(), bin / entry.path().filename());
      }
    }
    program_ = bin / "veltrm";
    // The configuration as shipped is all that -w needs (no sample mail).
    run_ = run_ / "demo";
    fs::copy(demo_, run_, fs::copy_options::recursive);
    socketName_ = "veltrm-test-" + std::to_string(getpid());
    tmux_ = "tmux -u -f /dev/null -L " + quote(socketName_);
  }

  void TearDown() override {
    // A program still reading the long line is let go.
    if (!run_.empty()) releaseHold();
    if (!tmux_.empty()) {
      std::system((tmux_ + " kill-server >/dev/null 2>&1").c_str());
      // tmux leaves its socket file behind.
      const char* base = std::getenv("TMUX_TMPDIR");
      fs::path socket = fs::path(base && *base ? base : "/tmp") /
                        ("tmux-" + std::to_string(getuid())) / socketName_;
      std::error_code ignored;
      fs::remove(socket, ignored);
    }
    if (!run_.empty()) fs::remove_all(run_.parent_path());
  }

  std::string pane() { return capture(tmux_ + " capture-pane -p -J -t vt"); }

  // Waits until the pane shows text (or the time is up); answers the pane.
  std::string waitForPane(const std::string& text, int seconds) {
    std::string shown;
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < end) {
      shown = pane();
      if (shown.find(text) != std::string::npos) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return shown;
  }

  // The file that holds the editor: "#" and a hole up to a terabyte, which
  // takes the editor far longer to read than the test needs.
  fs::path holdFile() const { return run_ / "hold.cfg"; }
  void makeHold() {
    std::ofstream(holdFile()) << "#";
    fs::resize_file(holdFile(), std::uintmax_t{1} << 40);
  }
  // Cuts the long line to its "#": the editor reads the end of the file next.
  void releaseHold() {
    std::error_code ignored;
    if (fs::exists(holdFile(), ignored)) fs::resize_file(holdFile(), 1, ignored);
  }
  // Waits until the file exists (or the time is up).
  static bool waitForFile(const fs::path& path, int seconds) {
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < end && !fs::exists(path)) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return fs::exists(path);
  }

  fs::path demo_, program_, run_;
  std::string socketName_;
  std::string tmux_;
};

TEST_F(TmuxStartup, WriteModeShowsTheStartupScreenAndGivesTheTerminalBack) {
  makeHold();
  std::ofstream(run_ / "held.cfg") << "INCLUDE hold.cfg\n" << readFile(demo_ / "veltrm.cfg");
  const std::string script =
      "cd " + quote(run_.string()) + " && stty -a > before.txt && " + quote(program_.string()) +
      " -w -c held.cfg; echo $? > status.txt; stty -a > after.txt; touch done; exec sleep 60";
  ASSERT_TRUE(startTmuxSession(tmux_, "-s vt -x 80 -y 25 " + quote("sh -c " + quote(script))));

  // The editor now reads its configuration with the start-up screen up.
  std::string screen = waitForPane("Veltrim/Linux 1.51.1", 10);
  EXPECT_NE(screen.find("Veltrim/Linux 1.51.1"), std::string::npos) << screen;
  EXPECT_NE(screen.find("Veltrim Msg Editor"), std::string::npos) << screen;
  for (const char* piece : {"\u2554", "\u2557", "\u255a", "\u255d", "\u2550", "\u2551"}) {
    EXPECT_NE(screen.find(piece), std::string::npos) << "frame piece " << piece << "\n" << screen;
  }
  EXPECT_EQ(capture(tmux_ + " display -p -t vt '#{alternate_on}'"), "1\n");

  releaseHold();
  ASSERT_TRUE(waitForFile(run_ / "done", 20)) << "veltrm did not end\n" << pane();

  EXPECT_EQ(readFile(run_ / "status.txt"), "0\n");
  EXPECT_EQ(readFile(run_ / "after.txt"), readFile(run_ / "before.txt"))
      << "the terminal settings are back";
  EXPECT_EQ(capture(tmux_ + " display -p -t vt '#{alternate_on} #{cursor_flag}'"), "0 1\n")
      << "main screen, cursor visible";
  std::string after = pane();
  EXPECT_NE(after.find("Veltrim/Linux 1.51.1\nCopyright"), std::string::npos)
      << "the exit banner is printed on the normal screen\n"
      << after;
  EXPECT_EQ(after.find("\u2554"), std::string::npos) << after;
}

TEST_F(TmuxStartup, SmallTerminalsAreRefusedUnlessNothingIsDrawn) {
  struct Case {
    const char* name;
    int width, height;
    const char* arguments;
    const char* status;
    const char* message;  // in the pane afterwards; null: none expected
    bool drawn;
    const char* environment = "";  // put before the program on its command line
  };
  const Case cases[] = {
      {"60x20 interactive", 60, 20, "-c veltrm.cfg", "255\n", "needs at least 80 x 24", false},
      {"79x24 interactive", 79, 24, "-c veltrm.cfg", "255\n", "needs at least 80 x 24", false},
      {"60x20 write mode", 60, 20, "-w -c veltrm.cfg", "0\n", nullptr, false},
      {"80x24 write mode", 80, 24, "-w -c veltrm.cfg", "0\n", nullptr, true},
      {"80x24 given too small", 80, 24, "-w -sw 70 -c veltrm.cfg", "0\n", nullptr, false},
      // A terminal that understands no sequences is refused as clearly.
      {"dumb terminal", 80, 24, "-c veltrm.cfg", "255\n", "terminal type (TERM) is dumb", false,
       "TERM=dumb "},
      {"no terminal type", 80, 24, "-c veltrm.cfg", "255\n", "terminal type (TERM) is not set",
       false, "env -u TERM "},
  };
  for (const Case& c : cases) {
    fs::remove(run_ / "go");
    fs::remove(run_ / "done");
    fs::remove(run_ / "output.log");
    const std::string script = "cd " + quote(run_.string()) +
                               " && while [ ! -f go ]; do sleep 0.05; done; " + c.environment +
                               quote(program_.string()) + " " + c.arguments +
                               "; echo $? > status.txt; touch done; exec sleep 60";
    ASSERT_TRUE(startTmuxSession(tmux_, "-s vt -x " + std::to_string(c.width) + " -y " +
                                            std::to_string(c.height) + " " +
                                            quote("sh -c " + quote(script))))
        << c.name;
    const std::string log = (run_ / "output.log").string();
    ASSERT_EQ(std::system((tmux_ + " pipe-pane -o -t vt " + quote("cat > " + quote(log))).c_str()),
              0);
    std::ofstream(run_ / "go") << "";
    for (int i = 0; i < 200 && !fs::exists(run_ / "done"); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_TRUE(fs::exists(run_ / "done")) << c.name;
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(readFile(run_ / "status.txt"), c.status) << c.name;
    std::string shown = pane();
    if (c.message) {
      EXPECT_NE(shown.find(c.message), std::string::npos) << c.name << "\n" << shown;
    }
    std::string output = readFile(run_ / "output.log");
    EXPECT_EQ(output.find("\x1b[?1049h") != std::string::npos, c.drawn) << c.name;
    std::system((tmux_ + " kill-session -t vt >/dev/null 2>&1").c_str());
  }
}

TEST_F(TmuxStartup, WithoutATerminalNothingIsDrawn) {
  const std::string command = "cd " + quote(run_.string()) + " && " + quote(program_.string()) +
                              " -w -c veltrm.cfg > out.txt 2>&1 < /dev/null; echo $? > status.txt";
  ASSERT_EQ(std::system(command.c_str()), 0);
  EXPECT_EQ(readFile(run_ / "status.txt"), "0\n");
  std::string out = readFile(run_ / "out.txt");
  EXPECT_EQ(out.find('\x1b'), std::string::npos) << out;
  EXPECT_NE(out.find("Veltrim/Linux 1.51.1"), std::string::npos) << out;
}

}  // namespace
