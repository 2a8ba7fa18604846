// Test helper: runs a program with arguments (no shell), feeds it standard
// input and collects its output and exit status.
#pragma once

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace vt::testing {

struct ProgramResult {
  int status = -1;  // exit status; -1 when it did not run or end normally
  std::string out;
  std::string err;
};

// The full path of a program found along PATH; empty when none.
inline std::string findProgram(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path != nullptr ? path : "/usr/bin:/bin");
  std::string dir;
  while (std::getline(dirs, dir, ':')) {
    std::string candidate = (dir.empty() ? "." : dir) + "/" + name;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return std::string();
}

// With timeoutSeconds, the program is killed (status -1) when it runs longer.
inline ProgramResult runProgram(const std::vector<std::string>& args, const std::string& input = "",
                                const std::string& workDirectory = "",
                                unsigned timeoutSeconds = 0) {
  ProgramResult result;
  char inName[] = "/tmp/vt-run-in-XXXXXX";
  char outName[] = "/tmp/vt-run-out-XXXXXX";
  char errName[] = "/tmp/vt-run-err-XXXXXX";
  int inFd = ::mkstemp(inName);
  int outFd = ::mkstemp(outName);
  int errFd = ::mkstemp(errName);
  if (inFd < 0 || outFd < 0 || errFd < 0) return result;
  if (!input.empty() && ::write(inFd, input.data(), input.size()) < 0) return result;
  ::lseek(inFd, 0, SEEK_SET);

  pid_t child = ::fork();
  if (child == 0) {
    ::dup2(inFd, 0);
    ::dup2(outFd, 1);
    ::dup2(errFd, 2);
    if (!workDirectory.empty() && ::chdir(workDirectory.c_str()) != 0) ::_exit(126);
    if (timeoutSeconds > 0) ::alarm(timeoutSeconds);  // the timer outlives exec
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execvp(argv[0], argv.data());
    ::_exit(127);
  }
  int status = 0;
  if (child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status)) {
    result.status = WEXITSTATUS(status);
  }
  auto slurp = [](const char* name) {
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  };
  result.out = slurp(outName);
  result.err = slurp(errName);
  ::close(inFd);
  ::close(outFd);
  ::close(errFd);
  ::unlink(inName);
  ::unlink(outName);
  ::unlink(errName);
  return result;
}

}  // namespace vt::testing
