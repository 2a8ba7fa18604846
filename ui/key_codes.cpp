/*
 * Maps between Alt key codes, which carry only a scan code, and the letters or digits on those
 * keys. It does this by searching rows of keys that sit at consecutive scan codes. The same lookup
 * builds plain key codes from a character and Ctrl key codes from a letter, with Y and Z swapped
 * by position.
 */
#include "ui/key_codes.h"

namespace vt {
namespace {

struct AltRow {
  uint8_t firstScan;
  const char* keys;
};

// The keys whose Alt codes carry a letter or digit, by scan code.
constexpr AltRow kAltRows[] = {
    {16, "QWERTYUIOP"},
    {30, "ASDFGHJKL"},
    {44, "ZXCVBNM"},
    {120, "1234567890-="},
};

constexpr uint8_t kAltSpaceChar = 0xF0;
constexpr KeyCode kAltSpaceCode = 0x0200;

uint8_t toUpper(uint8_t c) {
  return c >= 'a' && c <= 'z' ? static_cast<uint8_t>(c - 32) : c;
}
uint8_t toLower(uint8_t c) {
  return c >= 'A' && c <= 'Z' ? static_cast<uint8_t>(c + 32) : c;
}

}  // namespace

uint8_t getAltChar(KeyCode code) {
  // Example: 0x1000 has scan 16, the first key of the top row, so it gives Q. Any nonzero low byte
  // gives 0.
  if ((code & 0xFF) != 0) return 0;
  if (code == kAltSpaceCode) return kAltSpaceChar;
  int scan = code >> 8;
  for (const AltRow& row : kAltRows) {
    int index = scan - row.firstScan;
    int length = 0;
    while (row.keys[length] != '\0') ++length;
    if (index >= 0 && index < length) return static_cast<uint8_t>(row.keys[index]);
  }
  return 0;
}

KeyCode getAltCode(uint8_t character) {
  if (character == kAltSpaceChar) return kAltSpaceCode;
  uint8_t wanted = toUpper(character);
  if (wanted == 0) return 0;
  for (const AltRow& row : kAltRows) {
    for (int i = 0; row.keys[i] != '\0'; ++i) {
      if (static_cast<uint8_t>(row.keys[i]) == wanted) {
        // Example: c is upper-cased to C, found at index 2 of the row that starts at 44, giving
        // 0x2E00, which is kbAltC.
        return static_cast<KeyCode>((row.firstScan + i) << 8);
      }
    }
  }
  return 0;
}

KeyCode keyCodeLower(uint8_t character) {
  // A character with no key in the rows gets a code of just the character, with high byte 0.
  return static_cast<KeyCode>(getAltCode(character) | toLower(character));
}

KeyCode keyCodeUpper(uint8_t character) {
  return static_cast<KeyCode>(getAltCode(character) | toUpper(character));
}

uint8_t ctrlKeyLetter(KeyCode code) {
  uint8_t low = static_cast<uint8_t>(code & 0xFF);
  // Any code whose low byte is 1..26 counts, so kbTab (low byte 9) gives I.
  return low >= 1 && low <= 26 ? static_cast<uint8_t>(low + 64) : 0;
}

KeyCode ctrlKeyCode(uint8_t letter) {
  uint8_t upper = toUpper(letter);
  // Y takes the scan position of Z and Z takes that of Y. Example: c gives 0x2E00 | 3, which is
  // kbCtrlC.
  uint8_t position = upper == 'Y' ? 'Z' : upper == 'Z' ? 'Y' : upper;
  return static_cast<KeyCode>(getAltCode(position) | static_cast<uint8_t>(upper - 64));
}

}  // namespace vt
