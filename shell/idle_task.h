// The work done whenever the editor waits for a key.
#pragma once

namespace vt {

// Updates the main status line's clock.
void idleTask();

}  // namespace vt
