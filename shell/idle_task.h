// The work done whenever the editor waits for a key.
#pragma once

namespace vt {

// The semaphore scan (once start-up has finished, at the configured
// interval), then the main status line's clock.
void idleTask();

}  // namespace vt
