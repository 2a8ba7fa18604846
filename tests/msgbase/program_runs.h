// Test helpers: programs run side by side (several writers at once), and a
// program whose file writes are cut off part-way, as when a post is killed
// while it writes.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/run_program.h"

namespace vt::testing {

// One started program: its standard input, output and error go through
// temporary files.
class StartedProgram {
 public:
  // fileSizeLimit > 0: the program may not make a file longer than that many
  // bytes; the write that would is its end (SIGXFSZ), like a kill part-way.
  // holdInput: standard input is a pipe that gives the input only on
  // release(), so that programs started one after the other can be let go
  // at the same moment.
  StartedProgram(const std::vector<std::string>& args, const std::string& input,
                 long fileSizeLimit = 0, bool holdInput = false)
      : input_(input) {
    char inName[] = "/tmp/vt-started-in-XXXXXX";
    char outName[] = "/tmp/vt-started-out-XXXXXX";
    char errName[] = "/tmp/vt-started-err-XXXXXX";
    int inFd = -1;
    int pipeFds[2] = {-1, -1};
    if (holdInput) {
      // Close-on-exec, so that programs started later do not hold the pipe
      // open (dup2 clears the flag on the child's standard input).
      if (::pipe2(pipeFds, O_CLOEXEC) != 0) return;
      inFd = pipeFds[0];
      heldInput_ = pipeFds[1];
    } else {
      inFd = ::mkstemp(inName);
      if (inFd < 0) return;
      bool written = input.empty() || ::write(inFd, input.data(), input.size()) ==
                                          static_cast<ssize_t>(input.size());
      ::lseek(inFd, 0, SEEK_SET);
      ::unlink(inName);
      if (!written) {
        ::close(inFd);
        return;
      }
    }
    int outFd = ::mkstemp(outName);
    int errFd = ::mkstemp(errName);
    outName_ = outName;
    errName_ = errName;
    if (outFd >= 0 && errFd >= 0) child_ = ::fork();
    if (child_ == 0) {
      if (heldInput_ >= 0) ::close(heldInput_);
      ::dup2(inFd, 0);
      ::dup2(outFd, 1);
      ::dup2(errFd, 2);
      if (fileSizeLimit > 0) {
        struct rlimit size {
          static_cast<rlim_t>(fileSizeLimit), static_cast<rlim_t>(fileSizeLimit)
        };
        struct rlimit noCore {
          0, 0
        };
        ::setrlimit(RLIMIT_FSIZE, &size);
        ::setrlimit(RLIMIT_CORE, &noCore);
      }
      std::vector<char*> argv;
      for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      ::execvp(argv[0], argv.data());
      ::_exit(127);
    }
    ::close(inFd);
    if (outFd >= 0) ::close(outFd);
    if (errFd >= 0) ::close(errFd);
  }
  // Gives a held input to the program and ends it.
  void release() {
    if (heldInput_ < 0) return;
    // A program that has ended already must not end the test with SIGPIPE;
    // finish() tells how it ended.
    struct sigaction ignore {};
    struct sigaction previous {};
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGPIPE, &ignore, &previous);
    if (!input_.empty() && ::write(heldInput_, input_.data(), input_.size()) < 0) {
      input_.clear();
    }
    ::sigaction(SIGPIPE, &previous, nullptr);
    ::close(heldInput_);
    heldInput_ = -1;
  }
  ~StartedProgram() {
    release();
    if (child_ > 0 && !finished_) {
      ::kill(child_, SIGKILL);
      ::waitpid(child_, nullptr, 0);
    }
    ::unlink(outName_.c_str());
    ::unlink(errName_.c_str());
  }
  StartedProgram(const StartedProgram&) = delete;
  StartedProgram& operator=(const StartedProgram&) = delete;

  // Waits for the end, at most until the deadline; a program still running
  // then is killed. status is -1 unless it ended normally; signal names the
  // signal that ended it.
  ProgramResult finish(std::chrono::steady_clock::time_point deadline) {
    release();
    ProgramResult result;
    if (child_ <= 0) return result;
    int status = 0;
    for (;;) {
      pid_t done = ::waitpid(child_, &status, WNOHANG);
      if (done == child_) break;
      if (done < 0) return result;
      if (std::chrono::steady_clock::now() >= deadline) {
        ::kill(child_, SIGKILL);
        ::waitpid(child_, &status, 0);
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    finished_ = true;
    if (WIFEXITED(status)) result.status = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) signal_ = WTERMSIG(status);
    auto slurp = [](const std::string& name) {
      std::ifstream in(name, std::ios::binary);
      return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    result.out = slurp(outName_);
    result.err = slurp(errName_);
    return result;
  }
  int signal() const { return signal_; }
  // True once the program waits for its held input (blocked reading its
  // standard input), as Linux shows it.
  bool waitingForInput() const {
    std::ifstream syscall("/proc/" + std::to_string(child_) + "/syscall");
    std::string number, descriptor;
    syscall >> number >> descriptor;
    return number == "0" && descriptor == "0x0";
  }

 private:
  std::string input_;
  int heldInput_ = -1;
  pid_t child_ = -1;
  bool finished_ = false;
  int signal_ = 0;
  std::string outName_;
  std::string errName_;
};

// One program of a group started together.
struct ProgramToRun {
  std::vector<std::string> args;
  std::string input;
};

// Starts every program, lets them all go at the same moment, so that their
// opens and creations meet, and waits for each until the time limit has
// passed; the results in the order given.
inline std::vector<ProgramResult> runAtOnce(const std::vector<ProgramToRun>& runs,
                                            std::chrono::steady_clock::duration limit) {
  std::vector<std::unique_ptr<StartedProgram>> programs;
  for (const ProgramToRun& run : runs) {
    programs.push_back(std::make_unique<StartedProgram>(run.args, run.input, 0, true));
  }
  for (auto& program : programs) program->release();
  auto deadline = std::chrono::steady_clock::now() + limit;
  std::vector<ProgramResult> results;
  for (auto& program : programs) results.push_back(program->finish(deadline));
  return results;
}

}  // namespace vt::testing
