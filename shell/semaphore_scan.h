// The semaphore scan of the idle task: at the configured interval, every
// configured semaphore file that exists is acted on (a count scan, a
// personal-mail scan or a request to end the editor) and then deleted.
#pragma once

#include <cstdint>

namespace vt {

class SemaphoreScanner {
 public:
  // Runs a scan when none is running and none has run yet or
  // settings().semaphoreInterval seconds have passed on the monotonic clock
  // (nowMs, milliseconds) since the last one ended. Answers true when it ran.
  bool tick(uint64_t nowMs);
  // Acts on every entry whose file exists and deletes the file afterwards.
  void scanOnce();
  void reset() { *this = SemaphoreScanner(); }

 private:
  bool running_ = false;
  bool hasRun_ = false;
  uint64_t lastMs_ = 0;
};

// The editor's scanner.
SemaphoreScanner& semaphoreScanner();

}  // namespace vt
