// The keyboard side of the console driver: key codes from raw input records
// (German layout: AltGr characters, the circumflex, acute and grave dead
// keys, Alt + keypad character entry, the keypad slash) and the key
// push-back stack that key macros feed.
#pragma once

#include <cstdint>

#include "ui/key_codes.h"

namespace vt {

// Input waits on the console at most this long per readKey call.
inline constexpr int kKeyWaitMs = 20;

void initKeyboard();
void doneKeyboard();

// True when an input record is waiting.
bool keyPressed();
// One key code from one input record, or 0; waits at most kKeyWaitMs when
// no record is waiting. A resize record resizes the screen and gives 0.
KeyCode readKey();

void pushKey(KeyCode code);
// The most recently pushed key, or -1 when the stack is empty.
int popKey();
// Keeps a key that was read early (typed ahead) for a later read, after the
// keys pushed before it and before the keys typed after it.
void keepTypedKey(KeyCode code);

}  // namespace vt
