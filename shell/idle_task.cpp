#include "shell/idle_task.h"

#include "shell/status_line.h"

namespace vt {

void idleTask() {
  if (TMainStatusLine* line = mainStatusLine()) line->update();
}

}  // namespace vt
