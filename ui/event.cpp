/*
 * The event source, idle task and modal flag are file-level state. getEvent uses the installed
 * source or falls back to readKeyEvent, which reads repeatedly, running the idle task between
 * reads, until a key or an exit request arrives.
 */
#include "ui/event.h"

#include "ui/exit_request.h"
#include "ui/keyboard.h"
#include "ui/screen.h"

namespace vt {
namespace {

EventSource currentSource = nullptr;
IdleTask currentIdleTask = nullptr;
bool modal = false;

}  // namespace

void TEvent::read() {
  clear();
  int key = popKey();
  // Only when popKey answers negative is the screen flushed and readKey asked.
  if (key < 0) {
    // Every loop waits for input here: what was drawn since its last turn
    // goes to the device, once.
    flushScreen();
    key = readKey();
  }
  // A zero key leaves the event cleared, so readKeyEvent goes around again.
  if (key != 0) {
    kind = evKey;
    code = key;
    info = 0;
  }
}

void readKeyEvent(TEvent& event, int context) {
  while (true) {
    event.read();
    if (event.kind == evKey) return;
    runIdleTask();
    // The exit check runs only after a read brought no key, so available keys are handled first.
    if (takeExitEvent(context)) {
      event.kind = evCommand;
      event.code = cmExitRequest;
      event.info = 0;
      return;
    }
  }
}

void getEvent(TEvent& event, int context) {
  if (currentSource) {
    currentSource(event, context);
  } else {
    readKeyEvent(event, context);
  }
}

void setEventSource(EventSource source) {
  currentSource = source;
}
void setIdleTask(IdleTask task) {
  currentIdleTask = task;
}

void runIdleTask() {
  if (currentIdleTask) currentIdleTask();
}

bool modalFlag() {
  return modal;
}
void setModalFlag(bool on) {
  modal = on;
}

}  // namespace vt
