#include "shell/idle_task.h"

#include "ui/status_line.h"

namespace vt {

void idleTask() {
  if (TMainStatusLine* line = mainStatusLine()) line->update();
}

}  // namespace vt
