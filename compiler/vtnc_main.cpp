// vtnc: the nodelist compiler.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "compiler/compiler_output.h"
#include "compiler/nodelist_compiler.h"
#include "nodelist/btree_file.h"
#include "platform/clock.h"
#include "platform/out_of_memory.h"

namespace {

void fatalIndexError(int code, long position, const std::string& detail) {
  std::printf("\nFATAL ERROR!\n%s\n\n",
              vt::printable(vt::indexErrorMessage(code, position, detail)).c_str());
  std::fflush(stdout);
  std::exit(-1);
}

void memoryExhausted() {
  std::fputs("\nMemory allocation failed.\n", stdout);
  std::fflush(stdout);
  std::exit(-1);
}

}  // namespace

int main(int argc, char** argv) {
  vt::platform::setOutOfMemoryHandler(memoryExhausted);
  vt::platform::installNewHandler();
  vt::setIndexFatalHandler(fatalIndexError);
  vt::ConsoleOutput console;
  int yearDay = vt::platform::localTime(vt::platform::secondsSince1970()).yearDay;
  int status = vt::runNodelistCompiler(argc, argv, console, yearDay);
  console.flush();
  return status;
}
