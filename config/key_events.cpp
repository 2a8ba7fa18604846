#include "config/key_events.h"

#include <optional>
#include <string>
#include <vector>

#include "config/command_table.h"
#include "config/key_bindings.h"
#include "ui/exit_request.h"
#include "ui/keyboard.h"

namespace vt {
namespace {

// Pushes a type command's arguments so that they are read in order: the last
// argument first, a text's characters from its last to its first.
void typeArguments() {
  std::vector<std::string> arguments;
  while (std::optional<std::string> argument = nextArgument()) {
    arguments.push_back(std::move(*argument));
  }
  for (auto argument = arguments.rbegin(); argument != arguments.rend(); ++argument) {
    KeyCode key = 0;
    if (isKeystrokeArgument(*argument, &key)) {
      pushKey(key);
      continue;
    }
    for (auto c = argument->rbegin(); c != argument->rend(); ++c) {
      pushKey(static_cast<KeyCode>(static_cast<unsigned char>(*c)));
    }
  }
}

// Reads the console until a key arrives, running the idle task in between.
// False when the idle task asked the editor to end and the screen waiting
// here may be left: the event is then the exit request.
bool waitForKey(TEvent& event, int context) {
  while (true) {
    event.read();
    if (event.kind == evKey) return true;
    runIdleTask();
    if (takeExitEvent(context)) {
      event.kind = evCommand;
      event.code = cmExitRequest;
      event.info = 0;
      return false;
    }
  }
}

}  // namespace

void bindingEvent(TEvent& event, int context) {
  event.clear();
  const int pushed = popKey();
  if (pushed >= 0) {
    event.kind = evKey;
    event.code = pushed;
    event.info = 0;
    return;
  }
  const bool wait = !commandListPending() || (modalFlag() && !isTypeCommand(pendingCommand()));
  KeyCode key = 0;
  if (wait) {
    if (!waitForKey(event, context)) return;
    if (modalFlag()) return;
    key = static_cast<KeyCode>(event.code);
  }
  const int32_t command = nextCommand(key, context);
  if (command < 0) return;
  event.info = 0;
  if (isTypeCommand(command)) {
    event.kind = evNothing;
    event.code = 0;
    typeArguments();
    return;
  }
  event.kind = evCommand;
  event.code = command;
}

void installKeyBindingEvents() {
  setEventSource(bindingEvent);
}

}  // namespace vt
