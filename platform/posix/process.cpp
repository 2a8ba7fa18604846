// The running process: executable path, open-file limit, interrupt signals.
#include "platform/process.h"

#include <sys/resource.h>

#include <climits>
#include <csignal>
#include <cstdlib>

namespace vt::platform {

namespace {

// Resolves through realpath, which allocates the result when given nullptr; the copy is taken
// before that buffer is freed. An empty string means resolution failed.
std::string realPath(const char* path) {
  char* resolved = ::realpath(path, nullptr);
  if (resolved == nullptr) return {};
  std::string result(resolved);
  std::free(resolved);
  return result;
}

}  // namespace

// Tries /proc/self/exe first, then argv0 resolved against the current directory, and finally argv0
// exactly as given, so a bare name that does not resolve is still returned.
std::string executablePath(const char* argv0) {
  std::string path = realPath("/proc/self/exe");
  if (!path.empty()) return path;
  if (argv0 == nullptr) return {};
  path = realPath(argv0);
  return path.empty() ? std::string(argv0) : path;
}

bool raiseOpenFileLimit(int minimum) {
  if (minimum <= 0) return true;
  struct rlimit limit {};
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) return false;
  rlim_t wanted = static_cast<rlim_t>(minimum);
  if (limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur >= wanted) return true;
  if (limit.rlim_cur == RLIM_INFINITY) return true;
  rlim_t newLimit = wanted;
  // Capped at the hard limit: with soft 1024, hard 4096 and minimum 8192 the soft limit becomes
  // 4096 and the call answers false.
  if (limit.rlim_max != RLIM_INFINITY && limit.rlim_max < wanted) newLimit = limit.rlim_max;
  limit.rlim_cur = newLimit;
  if (::setrlimit(RLIMIT_NOFILE, &limit) != 0) return false;
  return newLimit >= wanted;
}

// Ignored dispositions survive exec, which is why runProgram resets SIGINT and SIGQUIT to default
// for its child.
void ignoreInterruptSignals() {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  ::sigaction(SIGINT, &ignore, nullptr);
  ::sigaction(SIGQUIT, &ignore, nullptr);
}

}  // namespace vt::platform
