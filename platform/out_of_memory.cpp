// The fatal out-of-memory path.
#include "platform/out_of_memory.h"

#include <unistd.h>

#include <new>

#include "platform/termination.h"

namespace vt::platform {

namespace {

OutOfMemoryHandler currentHandler = nullptr;

[[noreturn]] void defaultHandler() {
  static const char kMessage[] = "Out of memory\n";
  ssize_t ignored = ::write(STDERR_FILENO, kMessage, sizeof kMessage - 1);
  (void)ignored;
  ::_exit(kOutOfMemoryStatus);
}

void newHandler() {
  outOfMemory();
}

}  // namespace

void setOutOfMemoryHandler(OutOfMemoryHandler handler) {
  currentHandler = handler;
}

void installNewHandler() {
  std::set_new_handler(&newHandler);
}

void outOfMemory() {
  // The text being written is rescued first (it may fail to allocate: it
  // runs once, and an allocation failing inside it ends here again).
  runRescueHook();
  // Nothing below may allocate: the heap is what ran out.
  OutOfMemoryHandler handler = currentHandler;
  if (handler != nullptr) handler();
  defaultHandler();
}

}  // namespace vt::platform
