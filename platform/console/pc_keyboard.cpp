#include "platform/console/pc_keyboard.h"

#include <cstring>

namespace vt::platform {
namespace {

struct NamedKeyIdentity {
  uint16_t virtualKey;
  uint16_t scanCode;
  uint8_t character;  // what the unmodified key types
  bool enhanced;      // one of the grey keys beside the keypad
};

constexpr NamedKeyIdentity kNamedKeys[] = {
    {0x1B, 0x01, 0x1B, false},  // Escape
    {0x0D, 0x1C, 0x0D, false},  // Enter
    {0x09, 0x0F, 0x09, false},  // Tab
    {0x08, 0x0E, 0x08, false},  // Backspace
    {0x20, 0x39, 0x20, false},  // Space
    {0x26, 0x48, 0, true},      // Up
    {0x28, 0x50, 0, true},      // Down
    {0x25, 0x4B, 0, true},      // Left
    {0x27, 0x4D, 0, true},      // Right
    {0x24, 0x47, 0, true},      // Home
    {0x23, 0x4F, 0, true},      // End
    {0x21, 0x49, 0, true},      // PageUp
    {0x22, 0x51, 0, true},      // PageDown
    {0x2D, 0x52, 0, true},      // Insert
    {0x2E, 0x53, 0, true},      // Delete
    {0x70, 0x3B, 0, false},     // F1
    {0x71, 0x3C, 0, false},    {0x72, 0x3D, 0, false}, {0x73, 0x3E, 0, false},
    {0x74, 0x3F, 0, false},    {0x75, 0x40, 0, false}, {0x76, 0x41, 0, false},
    {0x77, 0x42, 0, false},    {0x78, 0x43, 0, false}, {0x79, 0x44, 0, false},
    {0x7A, 0x57, 0, false},  // F11
    {0x7B, 0x58, 0, false},  // F12
};

// US-layout scan codes: each row lists the unshifted and shifted characters of
// consecutive keys starting at a scan code.
struct KeyRow {
  uint8_t firstScan;
  const char* plain;
  const char* shifted;
};

constexpr KeyRow kKeyRows[] = {
    {0x02, "1234567890-=", "!@#$%^&*()_+"},
    {0x10, "qwertyuiop[]", "QWERTYUIOP{}"},
    {0x1E, "asdfghjkl;'`", "ASDFGHJKL:\"~"},
    {0x2B, "\\zxcvbnm,./", "|ZXCVBNM<>?"},
};

// The key of an ASCII character: scan code and whether Shift produces it.
bool asciiKey(char c, uint16_t& scan, bool& shifted) {
  if (c == ' ') {
    scan = 0x39;
    shifted = false;
    return true;
  }
  for (const KeyRow& row : kKeyRows) {
    if (const char* p = std::strchr(row.plain, c); p && c != '\0') {
      scan = static_cast<uint16_t>(row.firstScan + (p - row.plain));
      shifted = false;
      return true;
    }
    if (const char* p = std::strchr(row.shifted, c); p && c != '\0') {
      scan = static_cast<uint16_t>(row.firstScan + (p - row.shifted));
      shifted = true;
      return true;
    }
  }
  return false;
}

bool isLetter(uint8_t c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

uint8_t upper(uint8_t c) {
  return c >= 'a' && c <= 'z' ? static_cast<uint8_t>(c - 32) : c;
}

// The virtual key of an ASCII character: letters and digits have their own;
// punctuation gets none, as its virtual keys differ between layouts (and
// some of them are dead keys on the German layout the driver knows).
uint16_t virtualKeyOf(uint8_t c) {
  if (isLetter(c)) return upper(c);
  if (c >= '0' && c <= '9') return c;
  if (c == ' ') return 0x20;
  return 0;
}

InputRecord keyRecord(uint16_t virtualKey, uint16_t scan, uint8_t character, uint32_t state) {
  InputRecord record;
  record.kind = InputRecord::Kind::Key;
  record.keyDown = true;
  record.repeatCount = 1;
  record.virtualKey = virtualKey;
  record.scanCode = scan;
  record.character = character;
  record.controlKeyState = state;
  return record;
}

// A letter typed with Ctrl: its control byte, German Y/Z positions.
InputRecord ctrlLetter(uint8_t letter, uint32_t modifiers) {
  letter = upper(letter);
  uint16_t scan = 0;
  bool shifted = false;
  asciiKey(static_cast<char>(letter), scan, shifted);
  if (!(modifiers & kAlt)) {
    if (letter == 'Y') scan = 0x2C;
    if (letter == 'Z') scan = 0x15;
  }
  return keyRecord(letter, scan, static_cast<uint8_t>(letter - 64), modifiers | kCtrl);
}

}  // namespace

InputRecord namedKeyRecord(NamedKey key, uint32_t modifiers) {
  const NamedKeyIdentity& id = kNamedKeys[static_cast<size_t>(key)];
  uint8_t character = id.character;
  if (character == 0x0D && (modifiers & kCtrl)) character = 0x0A;
  if (character == 0x08 && (modifiers & kCtrl)) character = 0x7F;
  if (character == 0x09 && (modifiers & (kCtrl | kAlt))) character = 0;
  uint32_t state = modifiers | (id.enhanced ? kEnhancedKey : 0u);
  return keyRecord(id.virtualKey, id.scanCode, character, state);
}

InputRecord characterRecord(uint8_t c, uint32_t modifiers) {
  switch (c) {
    case 0x09:
      return namedKeyRecord(NamedKey::Tab, modifiers);
    case 0x0D:
      return namedKeyRecord(NamedKey::Enter, modifiers);
    case 0x1B:
      return namedKeyRecord(NamedKey::Escape, modifiers);
    case 0x00:
      return namedKeyRecord(NamedKey::Space, modifiers | kCtrl);
    default:
      break;
  }
  if (c >= 0x01 && c <= 0x1A) return ctrlLetter(static_cast<uint8_t>(c + 64), modifiers);
  if (c >= 0x1C && c <= 0x1F) {
    static constexpr char kKeys[] = "\\]^_";
    uint16_t scan = 0;
    bool shifted = false;
    asciiKey(kKeys[c - 0x1C], scan, shifted);
    return keyRecord(0, scan, c, modifiers | kCtrl);
  }
  if (c == 0x7F) return namedKeyRecord(NamedKey::Backspace, modifiers);
  if (c >= 0x80) return keyRecord(0, 0, c, modifiers);

  uint16_t scan = 0;
  bool shifted = false;
  asciiKey(static_cast<char>(c), scan, shifted);
  uint32_t state = modifiers | (shifted ? kShift : 0u);
  if (modifiers & kAlt) {
    // The BIOS gives Alt with the top-row digits, '-' and '=' codes of
    // their own; the editor's Alt key names follow it.
    static constexpr char kTopRow[] = "1234567890-=";
    if (const char* p = std::strchr(kTopRow, static_cast<char>(c)); p && c != 0) {
      scan = static_cast<uint16_t>(0x78 + (p - kTopRow));
    }
  }
  if ((modifiers & kCtrl) && !(modifiers & kAlt) && isLetter(c)) return ctrlLetter(c, modifiers);
  return keyRecord(virtualKeyOf(c), scan, c, state);
}

InputRecord keyCodeRecord(uint16_t keyCode) {
  // No virtual key and no modifiers: the driver builds scan << 8 | character.
  return keyRecord(0, static_cast<uint16_t>(keyCode >> 8), static_cast<uint8_t>(keyCode & 0xFF), 0);
}

bool extendedKeyRecord(char32_t codePoint, uint32_t modifiers, InputRecord& record) {
  switch (codePoint) {
    case 0x0D:
      record = namedKeyRecord(NamedKey::Enter, modifiers);
      return true;
    case 0x09:
      record = namedKeyRecord(NamedKey::Tab, modifiers);
      return true;
    case 0x1B:
      record = namedKeyRecord(NamedKey::Escape, modifiers);
      return true;
    case 0x08:
    case 0x7F:
      record = namedKeyRecord(NamedKey::Backspace, modifiers);
      return true;
    case 0x20:
      record = namedKeyRecord(NamedKey::Space, modifiers);
      return true;
    default:
      break;
  }
  if (codePoint < 0x21 || codePoint > 0x7E) return false;
  uint8_t c = static_cast<uint8_t>(codePoint);
  if ((modifiers & kShift) && c >= 'a' && c <= 'z') c = upper(c);
  if ((modifiers & kCtrl) && !(modifiers & kAlt)) {
    if (isLetter(c)) {
      record = ctrlLetter(c, modifiers);
      return true;
    }
    if (const char* p = std::strchr("@[\\]^_", static_cast<char>(c)); p) {
      record = characterRecord(static_cast<uint8_t>(c & 0x1F), modifiers & ~kCtrl);
      record.controlKeyState |= kCtrl;
      return true;
    }
  }
  record = characterRecord(c, modifiers);
  if (modifiers & kCtrl) record.character = 0;
  return true;
}

}  // namespace vt::platform
