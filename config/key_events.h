// getEvent with key bindings: bound keys become command events, multi-command
// bindings are played one command per call, and type commands type their
// arguments as keys.
#pragma once

#include "ui/event.h"

namespace vt {

// The next event for a screen of the given key context (kDialogContext or
// one of the binding contexts A, L, R, E). Keys waiting on the push-back
// stack come first. Inside a dialog or menu (modal flag set) keys are not
// looked up and a running command list only goes on through its type
// commands.
void bindingEvent(TEvent& event, int context);

// Makes bindingEvent the getEvent of every loop.
void installKeyBindingEvents();

}  // namespace vt
