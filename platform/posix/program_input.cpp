/*
 * Runs one helper program whose standard input is the write end of a pipe held in input_, with
 * child_ holding its process id while it runs. start spawns it and makes the pipe non-blocking.
 * write pushes bytes, waiting in poll whenever the pipe is full. finish closes the pipe, reaps the
 * child and turns its exit status into a ProgramOutcome. A failed or timed-out write sets broken_,
 * which makes later writes fail at once and turns finish into Failed; only the next start clears
 * it.
 */
#include "platform/program_input.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

extern char** environ;

namespace vt::platform {

namespace {

using Clock = std::chrono::steady_clock;

// Clamped at 0 so a passed deadline makes poll return at once instead of getting a negative
// timeout, which poll treats as waiting forever.
int millisecondsLeft(Clock::time_point deadline) {
  const auto left =
      std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left > 0 ? static_cast<int>(left) : 0;
}

// While one lives, a write into a pipe whose reader has gone fails with
// EPIPE instead of ending the editor.
class PipeSignalIgnored {
 public:
  // Ignoring SIGPIPE is process-wide; the previous disposition is saved so the destructor restores
  // exactly it.
  PipeSignalIgnored() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGPIPE, &ignore, &previous_);
  }
  ~PipeSignalIgnored() { ::sigaction(SIGPIPE, &previous_, nullptr); }
  PipeSignalIgnored(const PipeSignalIgnored&) = delete;
  PipeSignalIgnored& operator=(const PipeSignalIgnored&) = delete;

 private:
  struct sigaction previous_ {};
};

}  // namespace

ProgramInput::~ProgramInput() {
  if (running()) finish();
}

ProgramOutcome ProgramInput::start(const std::vector<std::string>& argv) {
  if (running()) finish();
  broken_ = false;
  if (argv.empty() || argv[0].empty()) return ProgramOutcome::NotFound;
  int ends[2];
  // O_CLOEXEC keeps both ends out of the child: its only copy of the read end is the dup2 onto fd
  // 0, and without its own copy of the write end it sees end of file once input_ is closed.
  if (::pipe2(ends, O_CLOEXEC) != 0) return ProgramOutcome::Failed;

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, ends[0], 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  // The child starts with the default action for a broken pipe, whatever
  // the editor does with it.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t child = 0;
  const int spawned = ::posix_spawnp(&child, args[0], &actions, &attributes, args.data(), environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  ::close(ends[0]);
  if (spawned != 0) {
    ::close(ends[1]);
    return spawned == ENOENT ? ProgramOutcome::NotFound : ProgramOutcome::Failed;
  }
  child_ = child;
  input_ = ends[1];
  ::fcntl(input_, F_SETFL, ::fcntl(input_, F_GETFL) | O_NONBLOCK);
  return ProgramOutcome::Done;
}

bool ProgramInput::write(std::string_view bytes, int timeoutMs) {
  if (input_ < 0 || broken_) return false;
  PipeSignalIgnored guard;
  while (!bytes.empty()) {
    const ssize_t put = ::write(input_, bytes.data(), bytes.size());
    if (put > 0) {
      bytes.remove_prefix(static_cast<size_t>(put));
      continue;
    }
    if (put < 0 && errno == EINTR) continue;
    // The deadline is set again at each stall, so timeoutMs bounds each wait for the program to
    // take a piece, not the whole write; a poll timeout or error falls through to broken_.
    if (put < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      // The pipe is full: wait until the program takes a piece.
      const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
      pollfd p{input_, POLLOUT, 0};
      int ready = 0;
      do {
        ready = ::poll(&p, 1, millisecondsLeft(deadline));
      } while (ready < 0 && errno == EINTR);
      if (ready > 0) continue;
    }
    broken_ = true;
    return false;
  }
  return true;
}

void ProgramInput::closeInput() {
  if (input_ >= 0) ::close(input_);
  input_ = -1;
}

ProgramOutcome ProgramInput::finish(int timeoutMs) {
  closeInput();
  if (!running()) return ProgramOutcome::Failed;
  const pid_t child = child_;
  child_ = -1;
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  int status = 0;
  for (;;) {
    // Polled every 2 ms until the deadline, then killed with SIGKILL and reaped so no zombie is
    // left.
    const pid_t ended = ::waitpid(child, &status, WNOHANG);
    if (ended == child) break;
    if (ended < 0 && errno != EINTR) return ProgramOutcome::Failed;
    if (millisecondsLeft(deadline) == 0) {
      ::kill(child, SIGKILL);
      while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
      }
      return ProgramOutcome::TimedOut;
    }
    ::usleep(2000);
  }
  if (broken_) return ProgramOutcome::Failed;
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return ProgramOutcome::Done;
  // Exit status 127, the conventional status of a command that could not be executed, counts as
  // NotFound.
  return WIFEXITED(status) && WEXITSTATUS(status) == 127 ? ProgramOutcome::NotFound
                                                         : ProgramOutcome::Failed;
}

}  // namespace vt::platform
