// A request from outside the screens to end the editor cleanly (a semaphore
// file asks for it): the screens leave as on a normal quit, so that the area
// states are saved. The request is delivered once as a command event to the
// next screen that waits for input outside a dialog and outside the editor;
// screens also test exitRequested() when they get control back.
#pragma once

#include <cstdint>

namespace vt {

// The command event a waiting screen receives when an exit was requested.
inline constexpr int32_t cmExitRequest = 0x7FF6;

void requestExit();
bool exitRequested();
// Forgets the request (tests, and a flow that has finished its shut-down).
void clearExitRequest();

// For the wait loops of getEvent: true once per request, when a screen of
// the given key context may be left now (no dialog or menu is open and the
// context is not the editor's).
bool takeExitEvent(int context);

}  // namespace vt
