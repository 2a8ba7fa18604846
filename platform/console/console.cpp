/*
 * Default for consoles without a device: the program gets a write-only descriptor on /dev/null for
 * its output.
 */
#include "platform/console/console.h"

#include <fcntl.h>
#include <unistd.h>

namespace vt::platform {

ProgramRun Console::runProgram(const ProgramRequest& request) {
  const int nowhere = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  ProgramRun run = platform::runProgram(request, nowhere);
  if (nowhere >= 0) ::close(nowhere);
  return run;
}

}  // namespace vt::platform
