// The one fatal out-of-memory path: every allocation of the programs either
// succeeds or ends here, so no allocation ever answers null.
#pragma once

namespace vt::platform {

// The status of the end: 255 (-1), the status of every failure, which no
// combination of the editor's exit bits gives.
inline constexpr int kOutOfMemoryStatus = 255;

using OutOfMemoryHandler = void (*)();

// Replaces what happens on exhaustion (the editor clears the screen and prints
// its language text). The handler must not return; if it does, the process
// exits with kOutOfMemoryStatus.
void setOutOfMemoryHandler(OutOfMemoryHandler handler);
// Makes operator new end through outOfMemory() instead of throwing.
void installNewHandler();
[[noreturn]] void outOfMemory();

}  // namespace vt::platform
