// A limit on the size of the files the process writes, for tests of write
// errors: while it lives, a write that would make a file longer than the
// limit fails (EFBIG, the signal it raises ignored). Keep its life short: it
// holds for every file the test process writes.
#pragma once

#include <sys/resource.h>

#include <csignal>

namespace vt::testing {

class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    previousSignal_ = std::signal(SIGXFSZ, SIG_IGN);
    active_ = ::getrlimit(RLIMIT_FSIZE, &previous_) == 0;
    if (active_) {
      rlimit limited = previous_;
      limited.rlim_cur = bytes;
      active_ = ::setrlimit(RLIMIT_FSIZE, &limited) == 0;
    }
  }
  ~FileSizeLimit() {
    if (active_) ::setrlimit(RLIMIT_FSIZE, &previous_);
    std::signal(SIGXFSZ, previousSignal_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  // False when the limit could not be set (the test should skip).
  bool active() const { return active_; }

 private:
  rlimit previous_{};
  bool active_ = false;
  void (*previousSignal_)(int) = SIG_DFL;
};

}  // namespace vt::testing
