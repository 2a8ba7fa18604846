// The event record every modal loop works on, the framework's command codes
// and getEvent, the one place where loops wait for input.
#pragma once

#include <cstdint>

namespace vt {

// Event kinds; a control's event mask is a set of them.
inline constexpr int32_t evNothing = 1;
inline constexpr int32_t evCommand = 2;
inline constexpr int32_t evKey = 4;

inline constexpr int32_t cmCancel = 0x7FF0;
inline constexpr int32_t cmOK = 0x7FF1;
inline constexpr int32_t cmHelp = 0x7FF5;
inline constexpr int32_t cmListPick = 1001;

// The key context of dialogs and pop-ups.
inline constexpr int kDialogContext = 42;

struct TEvent {
  int32_t kind = evNothing;
  int32_t code = 0;  // key code or command code
  // Extra data of a command: a number (cmListPick: the chosen index) or a
  // pointer (a file name), as the command defines.
  intptr_t info = 0;

  // Cleared, then a pushed-back key or a key from the keyboard (kind evKey
  // when there is one). Before the keyboard is read the screen is flushed.
  void read();
  void clear() { kind = evNothing; }
};

// The next event for a screen of the given key context. Until a binding
// layer is installed it returns keys only: pushed-back keys first, else it
// reads the keyboard, running the idle task after every attempt, until a
// key arrives.
void getEvent(TEvent& event, int context);

using EventSource = void (*)(TEvent& event, int context);
// Installs the key-binding layer's getEvent (null restores the plain one).
void setEventSource(EventSource source);
// The plain form: keys only.
void readKeyEvent(TEvent& event, int context);

using IdleTask = void (*)();
void setIdleTask(IdleTask task);
void runIdleTask();

// Set while a dialog's or menu's loop waits in getEvent.
bool modalFlag();
void setModalFlag(bool on);

}  // namespace vt
