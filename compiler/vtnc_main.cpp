// vtnc: the nodelist compiler.
#include <cstdio>
#include <cstdlib>

#include "compiler/compiler_output.h"
#include "compiler/nodelist_compiler.h"
#include "platform/clock.h"
#include "platform/out_of_memory.h"

namespace {

// Prints the message, flushes it and ends the process with status -1.
void memoryExhausted() {
  std::fputs("\nMemory allocation failed.\n", stdout);
  std::fflush(stdout);
  std::exit(-1);
}

}  // namespace

int main(int argc, char** argv) {
  // The handlers are set before any other work, so an allocation failure at any point prints the
  // message.
  vt::platform::setOutOfMemoryHandler(memoryExhausted);
  vt::platform::installNewHandler();
  vt::ConsoleOutput console;
  // Today's local day of the year picks the dated nodelist.
  int yearDay = vt::platform::localTime(vt::platform::secondsSince1970()).yearDay;
  int status = vt::runNodelistCompiler(argc, argv, console, yearDay);
  console.flush();
  return status;
}
