// Key names of the key-binding file: a name from the key-name table or one
// character, optionally after a modifier sign (@ Alt, ^ Ctrl, # Shift).
#pragma once

#include <string>
#include <string_view>

#include "ui/key_codes.h"

namespace vt {

// Modifier numbers as the binding table stores them.
inline constexpr int kNoModifier = 0, kAltModifier = 1, kCtrlModifier = 2, kShiftModifier = 3;

struct KeySpec {
  KeyCode code = 0;
  int modifier = kNoModifier;
};

// Reads a key text. A name (compared without case) gives the code of its
// column; one character gives its Alt, Ctrl, Shift or plain code (the plain
// code is the character alone, so that it answers to any scan code); a sign
// alone is the character itself. False for anything else, and for a
// character that has no code with that modifier.
bool parseKey(std::string_view text, KeySpec& key);

// True when the text is a key name of the table (without sign).
bool isKeyName(std::string_view text);

// The name a key is shown by: the sign of the modifier, then the table name
// when the key is the code of that name's column, else the Alt letter, the
// Ctrl letter or the upper-cased character.
std::string keyDisplayName(KeySpec key);

}  // namespace vt
