// The terminal backend on a real pseudo-terminal, in a child process: the
// terminal is taken only when drawing starts, and given back on every way
// out; signal keys arrive as keys; a stop gives the terminal back and a
// continue takes it again; a resize redraws what fits, or resizes a console
// that follows the terminal; writes are sent when flushed.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/console/terminal_console.h"
#include "tests/ui/pty_harness.h"

namespace vt::test {
namespace {

using platform::Cell;
using platform::InputRecord;
using platform::makeCell;
using platform::TerminalConsole;

#if defined(__SANITIZE_ADDRESS__)
// Under AddressSanitizer, SIGSEGV ends the child through the sanitizer's report rather than as a
// plain signal death.
constexpr bool kSanitizerHandlesCrashes = true;
#else
constexpr bool kSanitizerHandlesCrashes = false;
#endif

// The xterm alternate-screen switch the console sends when it takes the terminal and when it gives
// it back.
constexpr char kEnter[] = "\x1b[?1049h";
constexpr char kLeave[] = "\x1b[?1049l";

TerminalConsole::Options childOptions() {
  TerminalConsole::Options options;
  options.width = 80;
  options.height = 24;
  return options;
}

// Runs body in a child whose standard input and output are the pty's slave;
// the child draws and flushes one cell (taking the terminal) before body runs.
pid_t startChild(Pty& pty, const std::function<void(TerminalConsole&)>& body,
                 const TerminalConsole::Options& options = childOptions()) {
  pid_t pid = fork();
  if (pid != 0) return pid;
  // The child is put in its own process group.
  setpgid(0, 0);
  // Core dumps are turned off so the SIGSEGV and abort cases leave no core files.
  rlimit noCore{0, 0};
  setrlimit(RLIMIT_CORE, &noCore);
  dup2(pty.slave, 0);
  dup2(pty.slave, 1);
  {
    TerminalConsole console(options);
    console.setTitle("Title");
    console.setCursorInfo(false, 0);
    // Written straight to the pty before any cell, so a test can check that the console sent
    // nothing of its own before drawing began.
    const char plain[] = "plain text first\r\n";
    if (write(1, plain, sizeof plain - 1) < 0) _exit(3);
    Cell cell = makeCell('X', 0x1F);
    console.writeCells(0, 0, &cell, 1);
    console.flush();
    body(console);
  }
  _exit(0);
}

// Reads count bytes that a child reports through a pipe; what came within 5
// seconds.
std::string readReport(int fd, size_t count) {
  // Tries up to 250 polls of 20 ms each, about 5 s. Each read asks for no more than the bytes
  // still missing, so a later report stays in the pipe.
  std::string got;
  for (int i = 0; i < 250 && got.size() < count; ++i) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 20) <= 0) continue;
    char buffer[64];
    ssize_t n = read(fd, buffer, std::min(sizeof buffer, count - got.size()));
    if (n > 0) got.append(buffer, static_cast<size_t>(n));
  }
  return got;
}

// Waits for a key record and answers its character; 0 after 5 seconds.
uint8_t nextCharacter(TerminalConsole& console) {
  // Polls 250 times for 20 ms each; records without a key are skipped by looping again.
  for (int i = 0; i < 250; ++i) {
    InputRecord record;
    if (console.waitForInput(20) && console.readInput(record)) return record.character;
  }
  return 0;
}

TEST(TerminalSession, TheTerminalIsGivenBackOnEveryWayOut) {
  struct Case {
    const char* name;
    std::function<void(TerminalConsole&)> body;
    int signal;  // the child ends by this signal; 0: exits normally
  };
  const Case cases[] = {
      {"release", [](TerminalConsole& c) { c.release(); }, 0},
      {"destructor", [](TerminalConsole&) {}, 0},
      {"exit", [](TerminalConsole&) { std::exit(0); }, 0},
      {"SIGTERM", [](TerminalConsole&) { raise(SIGTERM); }, SIGTERM},
      {"SIGHUP", [](TerminalConsole&) { raise(SIGHUP); }, SIGHUP},
      {"SIGSEGV", [](TerminalConsole&) { raise(SIGSEGV); }, SIGSEGV},
      {"abort", [](TerminalConsole&) { std::abort(); }, SIGABRT},
  };
  // A fresh pty and child per case, so each way out is judged on output that only it produced.
  for (const Case& c : cases) {
    Pty pty;
    ASSERT_TRUE(pty.ok());
    pid_t pid = startChild(pty, c.body);
    int status = waitChild(pid, pty);
    if (c.signal == 0) {
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << c.name;
    } else if (kSanitizerHandlesCrashes && c.signal == SIGSEGV) {
      // The sanitizer's own handler (which ours passes the signal on to)
      // reports the crash and exits.
      EXPECT_TRUE(WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) != 0)) << c.name;
    } else {
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal) << c.name;
    }
    EXPECT_TRUE(pty.cooked()) << c.name;
    const std::string& out = pty.output;
    size_t plain = out.find("plain text first");
    ASSERT_NE(plain, std::string::npos) << c.name;
    // Nothing is sent to the terminal before the first cell is drawn.
    EXPECT_GT(out.find('\x1b'), plain) << c.name;
    // The first control sequence is xterm's save-title (CSI 22;0 t) and then the switch to the
    // alternate screen.
    EXPECT_EQ(out.find('\x1b'), out.find("\x1b[22;0t\x1b[?1049h")) << c.name;
    EXPECT_NE(out.find("\x1b]2;Title\x07"), std::string::npos) << c.name;
    size_t leave = out.rfind(kLeave);
    ASSERT_NE(leave, std::string::npos) << c.name;
    EXPECT_GT(leave, out.find(kEnter)) << c.name;
    // Leaving the alternate screen and then restoring the title (CSI 23;0 t) must end the output,
    // even after a signal or abort.
    EXPECT_EQ(out.substr(leave), std::string(kLeave) + "\x1b[23;0t")
        << c.name << ": the last thing sent";
  }
}

TEST(TerminalSession, SignalKeysArriveAsKeys) {
  Pty pty;
  ASSERT_TRUE(pty.ok());
  int report[2];
  ASSERT_EQ(pipe(report), 0);
  pid_t pid = startChild(pty, [&](TerminalConsole& console) {
    std::string got;
    for (int i = 0; i < 4; ++i) got += static_cast<char>(nextCharacter(console));
    if (write(report[1], got.data(), got.size()) < 0) _exit(3);
  });
  // Waiting for the alternate screen means the child has taken the terminal before the bytes
  // arrive; with the pty's own settings, 0x03 could raise SIGINT instead of arriving as a byte.
  pty.readFor(2000, kEnter);
  // Ctrl+C, Ctrl+S, Ctrl+Q and Ctrl+Z must reach the child as characters, not as signals or flow
  // control.
  ASSERT_EQ(write(pty.master, "\x03\x13\x11\x1a", 4), 4);
  int status = waitChild(pid, pty);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  char got[4] = {};
  ASSERT_EQ(read(report[0], got, 4), 4);
  EXPECT_EQ(std::string(got, 4), "\x03\x13\x11\x1a");
  close(report[0]);
  close(report[1]);
}

TEST(TerminalSession, StopGivesTheTerminalBackAndContinueTakesItAgain) {
  Pty pty;
  ASSERT_TRUE(pty.ok());
  pid_t pid = startChild(pty, [](TerminalConsole& console) {
    while (nextCharacter(console) != 'q') {
    }
  });
  pty.readFor(2000, kEnter);
  ASSERT_TRUE(pty.raw());
  // seen marks how much output came before the stop, so later searches look only at newer output.
  pty.seen = pty.output.size();

  kill(pid, SIGTSTP);
  int status = 0;
  // WUNTRACED makes waitpid report the stop; between checks, the pty output is read so the child's
  // last writes are collected.
  for (int i = 0; i < 200 && waitpid(pid, &status, WUNTRACED | WNOHANG) != pid; ++i)
    pty.readFor(10);
  ASSERT_TRUE(WIFSTOPPED(status));
  pty.readFor(100, kLeave);
  EXPECT_NE(pty.output.find(kLeave, pty.seen), std::string::npos);
  EXPECT_TRUE(pty.cooked());

  pty.seen = pty.output.size();
  kill(pid, SIGCONT);
  // After SIGCONT the child takes the terminal again and redraws, so its X cell appears again.
  pty.readFor(2000, "X");  // the screen is drawn again
  EXPECT_NE(pty.output.find(kEnter, pty.seen), std::string::npos);
  EXPECT_NE(pty.output.find("X", pty.seen), std::string::npos);
  EXPECT_TRUE(pty.raw());

  ASSERT_EQ(write(pty.master, "q", 1), 1);
  status = waitChild(pid, pty);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_TRUE(pty.cooked());
}

TEST(TerminalSession, AResizeRedrawsWhatFits) {
  Pty pty;
  ASSERT_TRUE(pty.ok());
  pid_t pid = startChild(pty, [](TerminalConsole& console) {
    std::vector<Cell> row(80, makeCell('#', 0x1F));
    for (int y = 0; y < 24; ++y) console.writeCells(0, y, row.data(), 80);
    while (nextCharacter(console) != 'q') {
    }
  });
  pty.readFor(2000, std::string(80, '#'));
  // Another 200 ms collects any output still coming after the first full row.
  pty.readFor(200);
  pty.seen = pty.output.size();
  // The pty gets the new size and the child is told by SIGWINCH. The redraw must clear the screen
  // and send only the 40 x 10 cells that fit.
  pty.setSize(40, 10);
  kill(pid, SIGWINCH);
  pty.readFor(2000, "\x1b[2J");
  pty.readFor(200);
  std::string after = pty.output.substr(pty.seen);
  EXPECT_NE(after.find("\x1b[2J"), std::string::npos);
  size_t hashes = 0;
  for (char c : after) hashes += c == '#';
  EXPECT_EQ(hashes, 40u * 10u);
  ASSERT_EQ(write(pty.master, "q", 1), 1);
  int status = waitChild(pid, pty);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST(TerminalSession, WritesReachTheTerminalOnlyWhenFlushed) {
  Pty pty;
  ASSERT_TRUE(pty.ok());
  int report[2], go[2];
  ASSERT_EQ(pipe(report), 0);
  ASSERT_EQ(pipe(go), 0);
  // The child writes all rows, reports 'w', and then waits for 'g' before flushing, so the parent
  // can see that the writes alone sent nothing.
  pid_t pid = startChild(pty, [&](TerminalConsole& console) {
    std::vector<Cell> row(80, makeCell('#', 0x1F));
    for (int y = 0; y < 24; ++y) console.writeCells(0, y, row.data(), 80);
    console.setCursorPosition(5, 5);
    char byte = 'w';
    if (write(report[1], &byte, 1) != 1 || read(go[0], &byte, 1) != 1) _exit(3);
    console.flush();
    while (nextCharacter(console) != 'q') {
    }
  });
  pty.readFor(2000, kEnter);
  ASSERT_EQ(readReport(report[0], 1), "w");
  pty.readFor(200);
  EXPECT_EQ(pty.output.find("########"), std::string::npos) << "sent before the flush";
  ASSERT_EQ(write(go[1], "g", 1), 1);
  pty.readFor(2000, std::string(80, '#'));
  EXPECT_NE(pty.output.find(std::string(80, '#')), std::string::npos);
  ASSERT_EQ(write(pty.master, "q", 1), 1);
  int status = waitChild(pid, pty);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  for (int fd : {report[0], report[1], go[0], go[1]}) close(fd);
}

TEST(TerminalSession, AConsoleThatFollowsTheTerminalTakesItsNewSize) {
  Pty pty;
  ASSERT_TRUE(pty.ok());
  int report[2];
  ASSERT_EQ(pipe(report), 0);
  TerminalConsole::Options options = childOptions();
  // Sizes smaller than 30 x 8 are raised to that minimum.
  options.followTerminalSize = true;
  options.minimumWidth = 30;
  options.minimumHeight = 8;
  pid_t pid = startChild(
      pty,
      [&](TerminalConsole& console) {
        // Each resize record: the console's size, reported as WWxHH.
        for (int resizes = 0; resizes < 2;) {
          InputRecord record;
          if (!console.waitForInput(20) || !console.readInput(record)) continue;
          if (record.kind != InputRecord::Kind::Resize) continue;
          char size[8];
          // Two-digit width and height always give five characters, such as 40x10.
          std::snprintf(size, sizeof size, "%02dx%02d", console.width(), console.height());
          if (write(report[1], size, 5) != 5) _exit(3);
          ++resizes;
        }
        while (nextCharacter(console) != 'q') {
        }
      },
      options);
  pty.readFor(2000, kEnter);
  pty.setSize(40, 10);
  kill(pid, SIGWINCH);
  EXPECT_EQ(readReport(report[0], 5), "40x10");
  pty.setSize(20, 5);  // smaller than the minimum
  kill(pid, SIGWINCH);
  // The 20 x 5 terminal is smaller than the minimum, so the console stays at 30 x 8.
  EXPECT_EQ(readReport(report[0], 5), "30x08");
  ASSERT_EQ(write(pty.master, "q", 1), 1);
  int status = waitChild(pid, pty);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  close(report[0]);
  close(report[1]);
}

}  // namespace
}  // namespace vt::test
