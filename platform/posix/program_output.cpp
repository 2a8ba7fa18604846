/*
 * Runs a helper program with its standard output on a pipe, reads up to maxBytes of it before a
 * single deadline, then reaps it or kills it. The read end and the parent's write end live in
 * Descriptor objects, so every early return closes them. Reading stops at end of file, at the byte
 * limit, on a poll error or at the deadline. The same deadline then bounds the wait for the child
 * to end.
 */
#include "platform/program_output.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>

extern char** environ;

namespace vt::platform {

namespace {

// Closes a descriptor once.
struct Descriptor {
  int fd = -1;
  ~Descriptor() { reset(); }
  void reset() {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }
};

}  // namespace

ProgramOutcome runForOutput(const std::vector<std::string>& argv, int timeoutMs, size_t maxBytes,
                            std::string& output) {
  output.clear();
  if (argv.empty()) return ProgramOutcome::NotFound;
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) return ProgramOutcome::Failed;
  Descriptor reading{ends[0]};
  Descriptor writing{ends[1]};

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, writing.fd, 1);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t child = 0;
  const int spawned = ::posix_spawnp(&child, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return spawned == ENOENT ? ProgramOutcome::NotFound : ProgramOutcome::Failed;
  // Closing the parent's copy of the write end leaves the child's fd 1 as the only writer, so read
  // sees end of file when the child ends.
  writing.reset();

  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  bool timedOut = false;
  char buffer[4096];
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                          deadline - std::chrono::steady_clock::now())
                          .count();
    if (left <= 0) {
      timedOut = true;
      break;
    }
    pollfd p{reading.fd, POLLIN, 0};
    const int ready = ::poll(&p, 1, static_cast<int>(left));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) {
      timedOut = ready == 0;
      break;
    }
    const ssize_t got = ::read(reading.fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    // room is what is left under the limit: with maxBytes 10000, 8192 bytes held and 4096 read,
    // 1808 are kept and the loop stops at 10000.
    const size_t room = maxBytes - std::min(maxBytes, output.size());
    output.append(buffer, std::min(room, static_cast<size_t>(got)));
    if (output.size() >= maxBytes) break;  // enough: the rest is not read
  }
  // With the read end closed, anything more the child writes finds no reader.
  reading.reset();
  // The child ends within the time left, or is stopped.
  int status = 0;
  while (!timedOut) {
    const pid_t ended = ::waitpid(child, &status, WNOHANG);
    if (ended == child) break;
    if (ended < 0 && errno != EINTR) return ProgramOutcome::Failed;
    if (std::chrono::steady_clock::now() >= deadline)
      timedOut = true;
    else
      ::usleep(2000);
  }
  // A timeout in either the read loop or the wait ends with SIGKILL and a blocking reap.
  if (timedOut) {
    ::kill(child, SIGKILL);
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return ProgramOutcome::TimedOut;
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return ProgramOutcome::Done;
  return WIFEXITED(status) && WEXITSTATUS(status) == 127 ? ProgramOutcome::NotFound
                                                         : ProgramOutcome::Failed;
}

}  // namespace vt::platform
