/*
 * Turns console input records into 16-bit key codes. State kept across calls lives in one
 * process-wide KeyboardState: a pending dead key, the digits of an Alt + keypad entry, and a stack
 * of pushed-back keys. readKey waits for one record, handles resize records itself, and passes key
 * records to keyFromRecord. keyFromRecord tests modifiers in a fixed order (right Alt, left Alt,
 * Ctrl, Shift, none) and looks the virtual key up in a table of modified codes. The push-back
 * stack is kept apart from readKey; popKey takes from its top and keepTypedKey adds at its bottom.
 */
#include "ui/keyboard.h"

#include <string>
#include <vector>

#include "platform/console/console.h"
#include "platform/termination.h"
#include "ui/screen.h"

namespace vt {
namespace {

using platform::InputRecord;

enum DeadKey : int { kNoDeadKey = 0, kCircumflex = 1, kAcute = 2, kGrave = 3 };

struct KeyboardState {
  int deadKey = kNoDeadKey;
  std::string keypadDigits;  // typed on the keypad while Alt is held
  std::vector<KeyCode> pushedKeys;
};

KeyboardState& keyboard() {
  static KeyboardState state;
  return state;
}

// Nine digits keep the decimal value below the int limit.
constexpr size_t kMaxKeypadDigits = 9;
// pushKey grows the stack's capacity in steps of this many keys.
constexpr size_t kPushBackStep = 32;

// Virtual keys.
constexpr uint16_t vkAlt = 0x12;
constexpr uint16_t vkF11 = 0x7A;
constexpr uint16_t vkF12 = 0x7B;
constexpr uint16_t vkCircumflexKey = 0xDC;  // German '^'
constexpr uint16_t vkAccentKey = 0xDD;      // German acute; with Shift grave
constexpr uint16_t vkMinusKey = 0xBD;       // with the enhanced flag: keypad '/'

struct ModifiedCodes {
  uint16_t virtualKey;
  KeyCode alt;
  KeyCode ctrl;
  KeyCode shift;
};

// Codes for each virtual key under Alt, Ctrl and Shift. There is no unmodified column, so plain
// keys take the record's scan code and character instead.
constexpr ModifiedCodes kKeyTable[] = {
    {0x08, 0x0800, 0x0E7F, 0x0E08},  // Backspace
    {0x09, 0xA500, 0x9400, 0x0F00},  // Tab
    {0x0D, 0x1C00, 0x1C0A, 0x1C0D},  // Enter
    {0x21, 0x9900, 0x8400, 0x4900},  // Page Up
    {0x22, 0xA100, 0x7600, 0x5100},  // Page Down
    {0x23, 0x9F00, 0x7500, 0x4F00},  // End
    {0x24, 0x9700, 0x7700, 0x4700},  // Home
    {0x25, 0x9B00, 0x7300, 0x4B00},  // Left
    {0x26, 0x9800, 0x8D00, 0x4800},  // Up
    {0x27, 0x9D00, 0x7400, 0x4D00},  // Right
    {0x28, 0xA000, 0x9100, 0x5000},  // Down
    {0x2D, 0xA200, 0x0400, 0x0500},  // Insert
    {0x2E, 0xA300, 0x0600, 0x5300},  // Delete
    {0x1B, 0x0100, 0x011B, 0x011B},  // Esc
    {0x20, 0x3920, 0x3920, 0x3920},  // Space
    {0x70, 0x6800, 0x5E00, 0x5400},  // F1
    {0x71, 0x6900, 0x5F00, 0x5500}, {0x72, 0x6A00, 0x6000, 0x5600},
    {0x73, 0x6B00, 0x6100, 0x5700}, {0x74, 0x6C00, 0x6200, 0x5800},
    {0x75, 0x6D00, 0x6300, 0x5900}, {0x76, 0x6E00, 0x6400, 0x5A00},
    {0x77, 0x6F00, 0x6500, 0x5B00}, {0x78, 0x7000, 0x6600, 0x5C00},
    {0x79, 0x7100, 0x6700, 0x5D00},  // F10
    {0x7A, 0x8B00, 0x8900, 0x8700},  // F11
    {0x7B, 0x8C00, 0x8A00, 0x8800},  // F12
};

const ModifiedCodes* findKey(uint16_t virtualKey) {
  for (const ModifiedCodes& entry : kKeyTable) {
    if (entry.virtualKey == virtualKey) return &entry;
  }
  return nullptr;
}

struct AltGrCharacter {
  uint16_t virtualKey;
  uint8_t character;
};

constexpr AltGrCharacter kAltGrTable[] = {
    {'2', 0xFD},  {'3', 0xFC}, {'7', '{'},  {'8', '['}, {'9', ']'},  {'0', '}'},
    {0xDB, '\\'}, {0xBB, '~'}, {0xE2, '|'}, {'Q', '@'}, {'M', 0xE6},
};

// Dead key + character (code page 850). Columns: circumflex, acute, grave.
struct Composition {
  uint8_t character;
  uint8_t accented[3];
};

constexpr Composition kCompositions[] = {
    {' ', {0x5E, 0xEF, 0x60}}, {'A', {0xB6, 0xB5, 0xB7}}, {'E', {0xD2, 0x90, 0xD4}},
    {'I', {0xD7, 0xD6, 0xDE}}, {'O', {0xE2, 0xE0, 0xE3}}, {'U', {0xEA, 0xE9, 0xEB}},
    {'a', {0x83, 0xA0, 0x85}}, {'e', {0x88, 0x82, 0x8A}}, {'i', {0x8C, 0xA1, 0x8D}},
    {'o', {0x93, 0xA2, 0x95}}, {'u', {0x96, 0xA3, 0x97}},
};

// The column is deadKey - 1, in enum order. With no dead key, or for a character that has no row,
// the character passes through unchanged. Clearing the dead key is left to keyFromRecord.
uint8_t compose(uint8_t character) {
  int dead = keyboard().deadKey;
  if (dead == kNoDeadKey) return character;
  for (const Composition& entry : kCompositions) {
    if (entry.character == character) return entry.accented[dead - 1];
  }
  return character;
}

// Leading decimal digits of the keypad buffer; '?' (keypad - or +) ends it.
int keypadValue(const std::string& digits) {
  // Example: 12?3 gives 12, and an empty buffer or one that starts with a non-digit gives 0.
  int value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') break;
    value = value * 10 + (c - '0');
  }
  return value;
}

KeyCode keyFromRecord(const InputRecord& record) {
  KeyboardState& kb = keyboard();
  const uint32_t state = record.controlKeyState;
  const bool alt = state & (platform::kLeftAltPressed | platform::kRightAltPressed);

  // Releasing Alt ends an Alt + keypad entry. Digits 1, 3, 0 give 130, and values past 255 wrap,
  // so 300 gives 44.
  if (!record.keyDown && record.virtualKey == vkAlt && !kb.keypadDigits.empty()) {
    int value = keypadValue(kb.keypadDigits);
    kb.keypadDigits.clear();
    return static_cast<KeyCode>(value % 256);
  }
  // Key releases and records with a repeat count above 1 give no key.
  if (!record.keyDown || record.repeatCount > 1) return 0;

  const uint16_t vk = record.virtualKey;
  const uint16_t scan = record.scanCode;
  // A character of 0xE0 is taken as no character, which leaves only the scan code.
  const uint8_t ch = record.character == 0xE0 ? 0 : record.character;

  if (vk >= 0x10 && vk <= 0x14) return 0;  // Shift, Ctrl, Alt, Pause, Caps Lock
  if (vk == vkMinusKey && (state & platform::kEnhancedKey)) return 0x002F;
  // Alt + keypad digits build a character code. The grey cursor keys share
  // the keypad's scan codes but carry the enhanced flag; they stay keys.
  if (alt && scan >= 71 && scan <= 82 && !(state & platform::kEnhancedKey)) {
    static constexpr char kKeypad[] = "789?456?1230";
    // Scan codes 71..82 index the string in keypad order.
    kb.keypadDigits.push_back(kKeypad[scan - 71]);
    if (kb.keypadDigits.size() > kMaxKeypadDigits) kb.keypadDigits.resize(kMaxKeypadDigits);
    return 0;
  }

  const ModifiedCodes* entry = findKey(vk);
  KeyCode code = 0;
  // Right Alt is tested before left Alt and Ctrl, so it wins when several modifiers are reported.
  // Keys missing from the table fall back to the scan code alone.
  if (state & platform::kRightAltPressed) {
    code = entry ? entry->alt : static_cast<KeyCode>(scan << 8);
    for (const AltGrCharacter& altGr : kAltGrTable) {
      // A listed AltGr key replaces the code with the bare character, with high byte 0.
      if (altGr.virtualKey == vk) code = altGr.character;
    }
  } else if (state & platform::kLeftAltPressed) {
    code = entry ? entry->alt : static_cast<KeyCode>(scan << 8);
  } else if (state & (platform::kLeftCtrlPressed | platform::kRightCtrlPressed)) {
    // Ctrl on an unlisted key keeps the record's character beside the scan code.
    code = entry ? entry->ctrl : static_cast<KeyCode>(scan << 8 | ch);
  } else if (state & platform::kShiftPressed) {
    // Shift with the accent key sets the grave dead key instead of giving a code.
    if (vk == vkAccentKey) {
      kb.deadKey = kGrave;
      return 0;
    }
    code = entry ? entry->shift : static_cast<KeyCode>(scan << 8 | compose(ch));
  } else if (vk == vkF11) {
    // Plain F11 and F12 get fixed codes, equal to kbF11 and kbF12.
    code = 0x8500;
  } else if (vk == vkF12) {
    code = 0x8600;
  } else if (vk == vkCircumflexKey) {
    kb.deadKey = kCircumflex;
    return 0;
  } else if (vk == vkAccentKey) {
    kb.deadKey = kAcute;
    return 0;
  } else {
    code = static_cast<KeyCode>(scan << 8 | compose(ch));
  }
  // Any delivered code ends the dead key, whether or not it was composed. Alt and Ctrl keys, which
  // are never composed, end it too.
  if (code != 0) kb.deadKey = kNoDeadKey;
  return code;
}

}  // namespace

void initKeyboard() {
  KeyboardState& kb = keyboard();
  kb.deadKey = kNoDeadKey;
  kb.keypadDigits.clear();
  kb.pushedKeys.clear();
}

void doneKeyboard() {
  // Ending resets the same state as starting.
  initKeyboard();
}

bool keyPressed() {
  platform::Console* console = screenConsole();
  return console && console->waitForInput(0);
}

KeyCode readKey() {
  // Asked to end from outside while text is unsaved: rescue it and end.
  if (platform::terminationPending()) platform::endForTermination();
  platform::Console* console = screenConsole();
  // No console, or no record within kKeyWaitMs, gives 0. So do records that fail to read or are of
  // other kinds.
  if (!console || !console->waitForInput(kKeyWaitMs)) return 0;
  InputRecord record;
  if (!console->readInput(record)) return 0;
  if (record.kind == InputRecord::Kind::Resize) {
    // The console has a new size: the screen takes it and draws its open
    // views again. No key comes of it.
    if (TScreen* screen = currentScreen()) screen->resized();
    return 0;
  }
  if (record.kind != InputRecord::Kind::Key) return 0;
  return keyFromRecord(record);
}

void pushKey(KeyCode code) {
  std::vector<KeyCode>& stack = keyboard().pushedKeys;
  // Capacity grows by kPushBackStep before the push, rather than by the vector's own growth.
  if (stack.size() == stack.capacity()) stack.reserve(stack.capacity() + kPushBackStep);
  stack.push_back(code);
}

void keepTypedKey(KeyCode code) {
  std::vector<KeyCode>& stack = keyboard().pushedKeys;
  // Inserted at the bottom, so it is popped only after every key already on the stack.
  stack.insert(stack.begin(), code);
}

int popKey() {
  std::vector<KeyCode>& stack = keyboard().pushedKeys;
  // The int return type lets -1 stand apart from every 16-bit key code.
  if (stack.empty()) return -1;
  KeyCode code = stack.back();
  stack.pop_back();
  return code;
}

}  // namespace vt
