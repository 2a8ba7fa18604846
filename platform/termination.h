// Ending from outside without losing what the user typed. While a rescue is
// set (the editor holds text not saved yet), SIGTERM, SIGHUP and a terminal
// that went away do not end the program at once: they are noted, and the
// next wait for a key ends it through endForTermination, which runs the
// rescue first. The crash signals and running out of memory run the rescue
// on their way out (best effort: the process is failing).
#pragma once

namespace vt::platform {

using RescueHook = void (*)();

// The rescue to run before an abnormal end; nullptr removes it.
void setRescueHook(RescueHook hook);
bool rescueHookSet();
// Runs the rescue once; later calls (and a call from inside it) do nothing
// until the next setRescueHook.
void runRescueHook();

// Async-signal-safe: records that the program was asked to end by `signal`
// (SIGTERM, or SIGHUP for a terminal that hung up).
void noteTermination(int signal);
bool terminationPending();
// The signal noted, 0 when none.
int pendingTerminationSignal();
// Runs the rescue, gives the terminal back and ends the program by the noted
// signal, as it would have ended without the rescue. (With the console:
// platform/console/terminal_mode.cpp.)
[[noreturn]] void endForTermination();

}  // namespace vt::platform
