/*
 * Starts a program with a merged environment, optional redirection of its standard streams and
 * reset signal handling, then blocks until it ends and reports the result in a ProgramRun.
 * childEnvironment builds the environment that runProgram hands to posix_spawnp.
 */
#include "platform/terminal_program.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>

extern char** environ;

namespace vt::platform {

// Keeps each editor entry whose name matches no override, in environ order, then appends all
// overrides: environ TERM=xterm, HOME=/h with override TERM=dumb gives HOME=/h, TERM=dumb. An
// entry without '=' is named by its whole text.
std::vector<std::string> childEnvironment(const std::vector<std::string>& overrides) {
  auto nameOf = [](std::string_view entry) { return entry.substr(0, entry.find('=')); };
  std::vector<std::string> result;
  for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
    const std::string_view current(*entry);
    bool replaced = false;
    for (const std::string& override : overrides)
      if (nameOf(override) == nameOf(current)) replaced = true;
    if (!replaced) result.emplace_back(current);
  }
  result.insert(result.end(), overrides.begin(), overrides.end());
  return result;
}

ProgramRun runProgram(const ProgramRequest& request, int outputFd) {
  ProgramRun run;
  if (request.argv.empty() || request.argv[0].empty()) {
    run.startError = ENOENT;
    return run;
  }
  std::vector<char*> args;
  for (const std::string& a : request.argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  std::vector<std::string> environment = childEnvironment(request.environment);
  std::vector<char*> envp;
  // envp points into the strings of environment, which stays alive until posix_spawnp has
  // returned.
  for (std::string& e : environment) envp.push_back(e.data());
  envp.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (outputFd >= 0) {
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, outputFd, 1);
    posix_spawn_file_actions_adddup2(&actions, outputFd, 2);
  }
  // The editor ignores or catches the keyboard's signals; the program gets
  // the usual ones, and no blocked signals.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults;
  sigemptyset(&defaults);
  for (int signal : {SIGINT, SIGQUIT, SIGTSTP, SIGTTIN, SIGTTOU, SIGPIPE, SIGHUP, SIGTERM, SIGCHLD})
    sigaddset(&defaults, signal);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigmask(&attributes, &none);
  // Both flags are needed, or the default set and the empty mask are not applied.
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

  pid_t child = 0;
  const int spawned =
      ::posix_spawnp(&child, args[0], &actions, &attributes, args.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  if (spawned != 0) {
    run.startError = spawned;
    return run;
  }
  run.started = true;
  int status = 0;
  // Waits without a timeout; a wait error other than EINTR returns with started set and exitStatus
  // still 0.
  while (::waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return run;
  }
  if (WIFEXITED(status)) run.exitStatus = WEXITSTATUS(status);
  // A program ended by SIGTERM (15) reports 143.
  if (WIFSIGNALED(status)) run.exitStatus = 128 + WTERMSIG(status);
  return run;
}

std::string startErrorText(int error) {
  return std::strerror(error);
}

}  // namespace vt::platform
