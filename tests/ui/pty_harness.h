// A pseudo-terminal for tests that run a child process on it and look at
// what the child sent and at the terminal settings it left behind.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>

namespace vt::test {

class Pty {
 public:
  Pty() {
    master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return;
    slave = open(ptsname(master), O_RDWR | O_NOCTTY);
    setSize(80, 24);
    tcgetattr(slave, &original);
  }
  ~Pty() {
    if (slave >= 0) close(slave);
    if (master >= 0) close(master);
  }
  bool ok() const { return master >= 0 && slave >= 0; }
  void setSize(int width, int height) {
    winsize size{};
    size.ws_col = static_cast<unsigned short>(width);
    size.ws_row = static_cast<unsigned short>(height);
    ioctl(master, TIOCSWINSZ, &size);
  }
  // Reads what the child wrote, for up to ms milliseconds or until the
  // text appears.
  void readFor(int ms, const std::string& until = {}) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end) {
      if (!until.empty() && output.find(until, seen) != std::string::npos) break;
      pollfd p{master, POLLIN, 0};
      if (poll(&p, 1, 20) > 0 && (p.revents & POLLIN)) {
        char buffer[4096];
        ssize_t n = read(master, buffer, sizeof buffer);
        if (n > 0) output.append(buffer, static_cast<size_t>(n));
      }
    }
  }
  bool cooked() {
    termios now{};
    tcgetattr(slave, &now);
    return now.c_lflag == original.c_lflag && now.c_iflag == original.c_iflag &&
           now.c_oflag == original.c_oflag;
  }
  bool raw() {
    termios now{};
    tcgetattr(slave, &now);
    return !(now.c_lflag & (ICANON | ECHO | ISIG)) && !(now.c_iflag & IXON);
  }

  int master = -1;
  int slave = -1;
  termios original{};
  std::string output;
  size_t seen = 0;
};

// Waits up to 5 seconds for the child to end, reading what it sends;
// answers its wait status.
inline int waitChild(pid_t pid, Pty& pty) {
  int status = 0;
  for (int i = 0; i < 500; ++i) {
    pty.readFor(10);
    if (waitpid(pid, &status, WNOHANG) == pid) {
      pty.readFor(50);
      return status;
    }
  }
  kill(pid, SIGKILL);
  waitpid(pid, &status, 0);
  ADD_FAILURE() << "child did not end";
  return status;
}

}  // namespace vt::test
