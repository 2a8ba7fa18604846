#include "shell/session.h"

#include <cstdio>

namespace vt {

int runSession() {
  // The language file, the configuration reader and the screens come next;
  // until they exist the editor says so instead of pretending to run.
  std::fputs("veltrm: cannot start yet: the language file and configuration reader are not "
             "built in this version\n",
             stderr);
  return 3;
}

}  // namespace vt
