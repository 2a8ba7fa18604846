#include "platform/console/terminal_mode.h"

#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include "platform/termination.h"

namespace vt::platform::terminal_mode {
namespace {

// Everything here is read by signal handlers, so it is plain static data.
struct termios savedSettings;
struct termios rawSettings;
bool haveSaved = false;
int ttyFd = -1;
int outFd = -1;
volatile sig_atomic_t isActive = 0;
volatile sig_atomic_t resized = 0;
volatile sig_atomic_t resumed = 0;
bool handlersInstalled = false;

// Push the title, alternate screen (saving the cursor), no autowrap, pasted
// text bracketed (so that it arrives as text, never as keys).
constexpr char kEnterSequence[] = "\x1b[22;0t\x1b[?1049h\x1b[?7l\x1b[?2004h";
// Default colours, cursor visible in its default shape, autowrap, main
// screen (restoring the cursor), pop the title; no bracketed paste.
constexpr char kLeaveSequence[] =
    "\x1b[0m\x1b[?25h\x1b[0 q\x1b[?7h\x1b[?2004l\x1b[?1049l\x1b[23;0t";

constexpr int kFatalSignals[] = {SIGTERM, SIGHUP, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
struct sigaction previousActions[NSIG];

void writeAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    data += n;
    size -= static_cast<size_t>(n);
  }
}

// Async-signal-safe: only write() and tcsetattr().
void restoreTerminal() {
  if (!isActive) return;
  isActive = 0;
  writeAll(outFd, kLeaveSequence, sizeof kLeaveSequence - 1);
  if (haveSaved) tcsetattr(ttyFd, TCSADRAIN, &savedSettings);
}

void applyRaw() {
  tcsetattr(ttyFd, TCSADRAIN, &rawSettings);
  writeAll(outFd, kEnterSequence, sizeof kEnterSequence - 1);
  isActive = 1;
}

void onFatalSignal(int signal) {
  int saved = errno;
  if ((signal == SIGTERM || signal == SIGHUP) && rescueHookSet()) {
    // Text not saved yet: the next wait for a key rescues it and ends.
    noteTermination(signal);
    errno = saved;
    return;
  }
  // A crash: rescue what can be rescued on the way out.
  if (signal != SIGTERM && signal != SIGHUP) runRescueHook();
  restoreTerminal();
  // Let the previous disposition (default, or a sanitizer's report) act.
  sigaction(signal, &previousActions[signal], nullptr);
  errno = saved;
  raise(signal);
}

void onStop(int) {
  int saved = errno;
  bool wasActive = isActive;
  restoreTerminal();
  struct sigaction dfl;
  std::memset(&dfl, 0, sizeof dfl);
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  struct sigaction mine;
  sigaction(SIGTSTP, &dfl, &mine);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  raise(SIGTSTP);  // stops here until SIGCONT
  sigaction(SIGTSTP, &mine, nullptr);
  if (wasActive) {
    applyRaw();
    resumed = 1;
  }
  errno = saved;
}

void onContinue(int) {
  int saved = errno;
  // Stopped without SIGTSTP (SIGSTOP): the shell may have changed the
  // terminal's settings meanwhile.
  if (isActive) {
    tcsetattr(ttyFd, TCSADRAIN, &rawSettings);
    writeAll(outFd, kEnterSequence, sizeof kEnterSequence - 1);
    resumed = 1;
  }
  errno = saved;
}

void onResize(int) {
  resized = 1;
}

void installHandlers() {
  if (handlersInstalled) return;
  handlersInstalled = true;
  struct sigaction action;
  std::memset(&action, 0, sizeof action);
  sigemptyset(&action.sa_mask);
  action.sa_handler = onFatalSignal;
  for (int signal : kFatalSignals) sigaction(signal, &action, &previousActions[signal]);
  action.sa_handler = onStop;
  sigaction(SIGTSTP, &action, nullptr);
  action.sa_handler = onContinue;
  sigaction(SIGCONT, &action, nullptr);
  action.sa_handler = onResize;
  action.sa_flags = SA_RESTART;
  sigaction(SIGWINCH, &action, nullptr);
  std::atexit(leave);
}

// Keeps the signals that touch the terminal away while the main line
// switches it, so that a handler never sees it half switched.
class SignalBlock {
 public:
  SignalBlock() {
    sigset_t set;
    sigemptyset(&set);
    for (int signal : kFatalSignals) sigaddset(&set, signal);
    sigaddset(&set, SIGTSTP);
    sigaddset(&set, SIGCONT);
    sigprocmask(SIG_BLOCK, &set, &previous_);
  }
  ~SignalBlock() { sigprocmask(SIG_SETMASK, &previous_, nullptr); }
  SignalBlock(const SignalBlock&) = delete;
  SignalBlock& operator=(const SignalBlock&) = delete;

 private:
  sigset_t previous_;
};

}  // namespace

bool enter(int tty, int out) {
  SignalBlock block;
  if (isActive) return true;
  if (!haveSaved) {
    if (tcgetattr(tty, &savedSettings) != 0) return false;
    haveSaved = true;
    rawSettings = savedSettings;
    rawSettings.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR |
                                                  IGNCR | ICRNL | IXON | IXOFF);
    rawSettings.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    rawSettings.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    rawSettings.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
    rawSettings.c_cflag |= CS8;
    rawSettings.c_cc[VMIN] = 0;
    rawSettings.c_cc[VTIME] = 0;
  }
  ttyFd = tty;
  outFd = out;
  installHandlers();
  applyRaw();
  return true;
}

void leave() {
  SignalBlock block;
  restoreTerminal();
}

bool active() {
  return isActive != 0;
}

bool takeResized() {
  bool value = resized != 0;
  resized = 0;
  return value;
}

bool takeResumed() {
  bool value = resumed != 0;
  resumed = 0;
  return value;
}

unsigned char eraseCharacter(int fd) {
  struct termios settings;
  if (tcgetattr(fd, &settings) != 0) return 0x7F;
  unsigned char erase = settings.c_cc[VERASE];
  return erase == 0 || erase == _POSIX_VDISABLE ? 0x7F : erase;
}

bool windowSize(int fd, int& width, int& height) {
  struct winsize size;
  std::memset(&size, 0, sizeof size);
  if (ioctl(fd, TIOCGWINSZ, &size) != 0 || size.ws_col == 0 || size.ws_row == 0) return false;
  width = size.ws_col;
  height = size.ws_row;
  return true;
}

}  // namespace vt::platform::terminal_mode

namespace vt::platform {

void endForTermination() {
  const int signal = pendingTerminationSignal() != 0 ? pendingTerminationSignal() : SIGTERM;
  runRescueHook();
  terminal_mode::leave();
  struct sigaction defaultAction;
  std::memset(&defaultAction, 0, sizeof defaultAction);
  defaultAction.sa_handler = SIG_DFL;
  sigemptyset(&defaultAction.sa_mask);
  sigaction(signal, &defaultAction, nullptr);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, signal);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  raise(signal);
  ::_exit(128 + signal);
}

}  // namespace vt::platform
