// Test helpers for input that must never make a reader wait or loop for
// ever: a FIFO and a character device to name as input files, and a way to
// run a piece of work in a child process that is stopped after a time limit,
// so that a reader that hangs fails its test instead of stopping the suite.
#pragma once

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <optional>
#include <string>

#include "tests/support/scratch_directory.h"

namespace vt::testing {

// A character device that never ends when read.
inline constexpr const char* kEndlessDevice = "/dev/zero";

// Makes a FIFO in the directory (nobody ever writes to it: an open for
// reading waits for ever) and answers its path; empty when it cannot be made.
inline std::string makeFifo(const ScratchDirectory& directory, const std::string& name) {
  std::string path = directory / name;
  return ::mkfifo(path.c_str(), 0600) == 0 ? path : std::string();
}

// Runs work in a child process, which is killed after `seconds`. Answers the
// text the work answered, or none when the child did not end in time, crashed
// or could not be started.
inline std::optional<std::string> runBounded(unsigned seconds,
                                             const std::function<std::string()>& work) {
  int pipeEnds[2];
  if (::pipe(pipeEnds) != 0) return std::nullopt;
  pid_t child = ::fork();
  if (child < 0) {
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);
    return std::nullopt;
  }
  if (child == 0) {
    ::close(pipeEnds[0]);
    ::alarm(seconds);
    std::string answer = work();
    for (size_t at = 0; at < answer.size();) {
      ssize_t written = ::write(pipeEnds[1], answer.data() + at, answer.size() - at);
      if (written <= 0) ::_exit(2);
      at += static_cast<size_t>(written);
    }
    ::_exit(0);
  }
  ::close(pipeEnds[1]);
  std::string answer;
  char buffer[4096];
  for (;;) {
    ssize_t got = ::read(pipeEnds[0], buffer, sizeof buffer);
    if (got <= 0) break;
    answer.append(buffer, static_cast<size_t>(got));
  }
  ::close(pipeEnds[0]);
  int status = 0;
  if (::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    return std::nullopt;
  }
  return answer;
}

}  // namespace vt::testing
