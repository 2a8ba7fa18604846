/*
 * Runs the semaphore scan only once start-up has set started, then refreshes the main status line.
 */
#include "shell/idle_task.h"

#include "platform/clock.h"
#include "shell/program_state.h"
#include "shell/semaphore_scan.h"
#include "ui/status_line.h"

namespace vt {

void idleTask() {
  if (programState().started != 0) semaphoreScanner().tick(platform::tickCountMs());
  if (TMainStatusLine* line = mainStatusLine()) line->update();
}

}  // namespace vt
