/*
 * Keeps the rescue hook, whether it has run since it was last set, and the first termination
 * signal noted, all as file-level state.
 */
#include "platform/termination.h"

#include <signal.h>

#include <csignal>

namespace vt::platform {
namespace {

RescueHook rescueHook = nullptr;
bool rescueRan = false;
volatile sig_atomic_t pendingSignal = 0;

}  // namespace

void setRescueHook(RescueHook hook) {
  rescueHook = hook;
  rescueRan = false;
}

bool rescueHookSet() {
  return rescueHook != nullptr;
}

void runRescueHook() {
  if (rescueHook == nullptr || rescueRan) return;
  // Marked before the call, so a call made from inside the hook returns at once.
  rescueRan = true;
  rescueHook();
}

void noteTermination(int signal) {
  if (pendingSignal == 0) pendingSignal = signal;
}

bool terminationPending() {
  return pendingSignal != 0;
}

int pendingTerminationSignal() {
  return pendingSignal;
}

}  // namespace vt::platform
