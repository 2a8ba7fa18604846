// Input records for keys that arrive as text or escape sequences (from a
// terminal): each key gets the virtual key and scan code the PC keyboard
// gives it, so the keyboard driver sees what a Win32 console would deliver.
#pragma once

#include <cstdint>

#include "platform/console/console.h"

namespace vt::platform {

enum class NamedKey : uint8_t {
  Escape,
  Enter,
  Tab,
  Backspace,
  Space,
  Up,
  Down,
  Left,
  Right,
  Home,
  End,
  PageUp,
  PageDown,
  Insert,
  Delete,
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
};

// Modifier flags of the records built here (a subset of ControlKeyState).
inline constexpr uint32_t kShift = kShiftPressed;
inline constexpr uint32_t kAlt = kLeftAltPressed;
inline constexpr uint32_t kCtrl = kLeftCtrlPressed;

InputRecord namedKeyRecord(NamedKey key, uint32_t modifiers);

// A typed character byte (OEM code page) with the modifiers held.
// - ASCII letters, digits and punctuation get their US-layout scan code, so
//   that the key codes agree with the editor's Alt/Shift key names; under
//   Alt, the digits, '-' and '=' get the BIOS Alt-digit scan codes 0x78-0x83.
// - With Ctrl (and no Alt) the letters Y and Z take the German positions
//   (Ctrl+Y 0x2C19, Ctrl+Z 0x151A) that the key-binding names assume.
// - Control bytes 0x00-0x1F are the Ctrl keys that produce them: Ctrl+Space,
//   Ctrl+A..Z, Ctrl+\ ] ^ _; Tab, Enter and Esc bytes stay those keys.
// - Bytes 0x80-0xFF have no key position: scan code 0.
InputRecord characterRecord(uint8_t character, uint32_t modifiers);

// A record that the keyboard driver turns back into the PC key code given
// (scan code in the high byte, character in the low byte), for callers that
// think in key codes (tests typing into a virtual console). The character
// 0xE0 cannot be given: the driver reads it as no character.
InputRecord keyCodeRecord(uint16_t keyCode);

// The record of a Ctrl/Alt/Shift combination given as a character code point
// in the terminal's extended key reports (letters, digits, Enter, Tab ...).
// Answers false for code points that name no key.
bool extendedKeyRecord(char32_t codePoint, uint32_t modifiers, InputRecord& record);

}  // namespace vt::platform
