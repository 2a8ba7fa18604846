// Key codes: 16 bits, the PC keyboard's scan code in the high byte and the
// character (OEM code page) in the low byte; 0 is no key.
#pragma once

#include <cstdint>

namespace vt {

using KeyCode = uint16_t;

inline constexpr KeyCode kbEnter = 0x1C0D;
inline constexpr KeyCode kbCtrlEnter = 0x1C0A;
inline constexpr KeyCode kbEsc = 0x011B;
inline constexpr KeyCode kbTab = 0x0F09;
inline constexpr KeyCode kbShiftTab = 0x0F00;
inline constexpr KeyCode kbSpace = 0x3920;
inline constexpr KeyCode kbBackspace = 0x0E08;
inline constexpr KeyCode kbHome = 0x4700;
inline constexpr KeyCode kbEnd = 0x4F00;
inline constexpr KeyCode kbUp = 0x4800;
inline constexpr KeyCode kbDown = 0x5000;
inline constexpr KeyCode kbLeft = 0x4B00;
inline constexpr KeyCode kbRight = 0x4D00;
inline constexpr KeyCode kbPgUp = 0x4900;
inline constexpr KeyCode kbPgDn = 0x5100;
inline constexpr KeyCode kbCtrlPgUp = 0x8400;
inline constexpr KeyCode kbCtrlPgDn = 0x7600;
inline constexpr KeyCode kbIns = 0x5200;
inline constexpr KeyCode kbDel = 0x5300;
inline constexpr KeyCode kbF1 = 0x3B00;
inline constexpr KeyCode kbF10 = 0x4400;
inline constexpr KeyCode kbF11 = 0x8500;
inline constexpr KeyCode kbF12 = 0x8600;
inline constexpr KeyCode kbAltC = 0x2E00;
inline constexpr KeyCode kbCtrlC = 0x2E03;

// For an Alt key code (low byte 0): the letter or digit on its key, or 0.
// 0x0200 gives 0xF0.
uint8_t getAltChar(KeyCode code);
// The Alt key code of the key carrying the character (letters in either
// case), or 0. 0xF0 gives 0x0200.
KeyCode getAltCode(uint8_t character);
// The code of the plain key typing the lower- / upper-cased character.
KeyCode keyCodeLower(uint8_t character);
KeyCode keyCodeUpper(uint8_t character);
// The letter of a Ctrl key code (low byte 1..26), or 0.
uint8_t ctrlKeyLetter(KeyCode code);
// The Ctrl key code of a letter, with Y and Z at their German positions.
KeyCode ctrlKeyCode(uint8_t letter);

}  // namespace vt
