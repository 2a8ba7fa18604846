// Key codes from raw keyboard records: modifier tables, dead keys, Alt +
// keypad entry, AltGr, repeat counts, and the push-back stack.
#include "ui/keyboard.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/headless_screen.h"
#include "ui/key_codes.h"

namespace vt::test {
namespace {

// The constants alias the platform's control-key state flags so the case table stays short;
// kEnhanced tells a grey key from its keypad twin, and "grey arrow with alt stays a key" depends
// on it.
constexpr uint32_t kLeftAlt = platform::kLeftAltPressed;
constexpr uint32_t kRightAlt = platform::kRightAltPressed;
constexpr uint32_t kCtrl = platform::kLeftCtrlPressed;
constexpr uint32_t kShift = platform::kShiftPressed;
constexpr uint32_t kEnhanced = platform::kEnhancedKey;

// A press of virtual key 0x12 with scan 0x38 and the left-Alt flag. altUp is the matching release:
// repeat count 1, key-down false. "alt up without digits" expects both to give 0.
InputRecord altDown() {
  return keyRecord(0x12, 0x38, 0, kLeftAlt);
}
InputRecord altUp() {
  return keyRecord(0x12, 0x38, 0, 0, 1, false);
}
// A keypad key (Num Lock off: the cursor-key virtual keys) with Alt held.
InputRecord altKeypad(uint16_t scan) {
  // Every keypad record has virtual key 0x60, so the digit comes from the scan code alone. In "alt
  // 228", scans 80, 80 and 72 add up to 228, which Alt-up delivers as 0xE4. In "alt 300", scans
  // 81, 82 and 82 give 300 mod 256 = 44.
  return keyRecord(0x60, scan, 0, kLeftAlt);
}
// Builds a key-down record and leaves the repeat count to keyRecord's default; the state defaults
// to no modifiers.
InputRecord plain(uint16_t vk, uint16_t scan, uint8_t ch, uint32_t state = 0) {
  return keyRecord(vk, scan, ch, state);
}

// Records are fed in order and codes must match them one for one. Records that only change state,
// such as dead keys, Alt digits or bare modifiers, therefore appear as 0.
struct KeySequence {
  const char* name;
  std::vector<InputRecord> records;
  std::vector<uint16_t> codes;  // readKey's answer for each record
};

// The fixture adds nothing to HeadlessScreen; the tests below use its console and keyboard state.
class KeyboardTest : public HeadlessScreen {};

// A code holds the scan code in the high byte and the character in the low byte. For example,
// plain('A', 0x1E, 'a') read alone gives 0x1E61. Keys without a character leave the low byte 0, as
// shift tab gives 0x0F00.
TEST_F(KeyboardTest, RecordsGiveTheKeyCodesOfThePcKeyboard) {
  const std::vector<KeySequence> cases = {
      // Alt + keypad digits: the value modulo 256 arrives when Alt is released.
      {"alt 228",
       {altDown(), altKeypad(80), altKeypad(80), altKeypad(72), altUp()},
       {0, 0, 0, 0, 0xE4}},
      {"alt 100",
       {altDown(), altKeypad(79), altKeypad(82), altKeypad(82), altUp()},
       {0, 0, 0, 0, 100}},
      {"alt 300",
       {altDown(), altKeypad(81), altKeypad(82), altKeypad(82), altUp()},
       {0, 0, 0, 0, 44}},
      {"ten digits keep nine",  // 123456789 % 256 = 21
       {altKeypad(79), altKeypad(80), altKeypad(81), altKeypad(75), altKeypad(76), altKeypad(77),
        altKeypad(71), altKeypad(72), altKeypad(73), altKeypad(79), altUp()},
       {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 21}},
      {"keypad minus ends the number",
       {altKeypad(79), altKeypad(80), altKeypad(74), altKeypad(81), altUp()},
       {0, 0, 0, 0, 12}},
      {"alt up without digits", {altDown(), altUp()}, {0, 0}},
      {"grey arrow with alt stays a key",
       {plain(0x26, 0x48, 0, kLeftAlt | kEnhanced), altUp()},
       {0x9800, 0}},
      // Dead keys.
      {"circumflex a", {plain(0xDC, 0x29, 0), plain('A', 0x1E, 'a')}, {0, 0x1E83}},
      {"circumflex x drops the accent",
       {plain(0xDC, 0x29, 0), plain('X', 0x2D, 'x'), plain('A', 0x1E, 'a')},
       {0, 0x2D78, 0x1E61}},
      {"circumflex space", {plain(0xDC, 0x29, 0), plain(0x20, 0x39, ' ')}, {0, 0x395E}},
      {"acute e", {plain(0xDD, 0x0D, 0), plain('E', 0x12, 'e')}, {0, 0x1282}},
      {"grave A", {plain(0xDD, 0x0D, 0, kShift), plain('A', 0x1E, 'A', kShift)}, {0, 0x1EB7}},
      {"acute then an arrow",
       {plain(0xDD, 0x0D, 0), plain(0x26, 0x48, 0, kEnhanced), plain('E', 0x12, 'e')},
       {0, 0x4800, 0x1265}},
      // The modifier table.
      {"shift insert", {plain(0x2D, 0x52, 0, kShift | kEnhanced)}, {0x0500}},
      {"ctrl insert", {plain(0x2D, 0x52, 0, kCtrl | kEnhanced)}, {0x0400}},
      {"ctrl delete", {plain(0x2E, 0x53, 0, kCtrl | kEnhanced)}, {0x0600}},
      {"shift delete", {plain(0x2E, 0x53, 0, kShift | kEnhanced)}, {0x5300}},
      {"ctrl page up", {plain(0x21, 0x49, 0, kCtrl | kEnhanced)}, {0x8400}},
      {"alt tab", {plain(0x09, 0x0F, 0x09, kLeftAlt)}, {0xA500}},
      {"shift tab", {plain(0x09, 0x0F, 0x09, kShift)}, {0x0F00}},
      {"ctrl enter", {plain(0x0D, 0x1C, 0x0A, kCtrl)}, {0x1C0A}},
      {"ctrl backspace", {plain(0x08, 0x0E, 0x7F, kCtrl)}, {0x0E7F}},
      {"alt escape", {plain(0x1B, 0x01, 0x1B, kLeftAlt)}, {0x0100}},
      {"shift f1", {plain(0x70, 0x3B, 0, kShift)}, {0x5400}},
      {"alt f10", {plain(0x79, 0x44, 0, kLeftAlt)}, {0x7100}},
      {"ctrl f12", {plain(0x7B, 0x58, 0, kCtrl)}, {0x8A00}},
      {"f11 and f12 plain", {plain(0x7A, 0x57, 0), plain(0x7B, 0x58, 0)}, {0x8500, 0x8600}},
      {"plain keys",
       {plain(0x0D, 0x1C, 0x0D), plain(0x1B, 0x01, 0x1B), plain(0x09, 0x0F, 0x09),
        plain(0x08, 0x0E, 0x08), plain(0x70, 0x3B, 0), plain(0x79, 0x44, 0)},
       {0x1C0D, 0x011B, 0x0F09, 0x0E08, 0x3B00, 0x4400}},
      {"alt c and ctrl c",
       {plain('C', 0x2E, 'c', kLeftAlt), plain('C', 0x2E, 0x03, kCtrl)},
       {0x2E00, 0x2E03}},
      {"character e0 counts as none", {plain(0x26, 0x48, 0xE0, kEnhanced)}, {0x4800}},
      // AltGr (right Alt).
      {"altgr q", {plain('Q', 0x10, 'q', kRightAlt | kCtrl)}, {'@'}},
      {"altgr 7 and 2",
       {plain('7', 0x08, '7', kRightAlt), plain('2', 0x03, '2', kRightAlt)},
       {'{', 0xFD}},
      {"altgr on a key without a character", {plain('E', 0x12, 'e', kRightAlt)}, {0x1200}},
      {"keypad slash", {plain(0xBD, 0x35, '/', kEnhanced)}, {0x002F}},
      // Records that give no key.
      {"shift ctrl alt pause caps",
       {plain(0x10, 0x2A, 0, kShift), plain(0x11, 0x1D, 0, kCtrl), plain(0x12, 0x38, 0, kLeftAlt),
        plain(0x13, 0x45, 0), plain(0x14, 0x3A, 0)},
       {0, 0, 0, 0, 0}},
      {"auto-repeat",
       {keyRecord('A', 0x1E, 'a', 0, 2), keyRecord('A', 0x1E, 'a', 0, 1)},
       {0, 0x1E61}},
      {"key up", {keyRecord('A', 0x1E, 'a', 0, 1, false)}, {0}},
  };
  // Each case starts from a freshly initialised keyboard, so no pending accent or partial Alt
  // number from an earlier case reaches it.
  for (const KeySequence& c : cases) {
    initKeyboard();
    EXPECT_EQ(keyCodesOf(c.records), c.codes) << c.name;
  }
}

// A non-key record makes keyPressed true, yet readKey turns it into 0. A second readKey on the
// emptied queue also gives 0, and keyPressed then turns false, so callers must treat 0 as no key.
TEST_F(KeyboardTest, OtherInputRecordsAndAnEmptyQueueGiveNoKey) {
  InputRecord resize;
  resize.kind = InputRecord::Kind::Other;
  console->pushInput(resize);
  EXPECT_TRUE(keyPressed());
  EXPECT_EQ(readKey(), 0);
  EXPECT_EQ(readKey(), 0);
  EXPECT_FALSE(keyPressed());
}

// popKey answers -1 when nothing is pushed. The 100 pushed codes come back from 100 down to 1, so
// the stack holds at least 100 entries.
TEST_F(KeyboardTest, PushedKeysComeBackLastFirst) {
  EXPECT_EQ(popKey(), -1);
  for (int i = 1; i <= 100; ++i) pushKey(static_cast<KeyCode>(i));
  for (int i = 100; i >= 1; --i) ASSERT_EQ(popKey(), i);
  EXPECT_EQ(popKey(), -1);
}

// getAltChar maps a code with a zero character byte back to its letter, digit or sign. It answers
// 0 for unknown scans and for codes that carry a character, such as 0x2E03.
TEST(KeyCodes, AltAndCtrlKeyNames) {
  struct Case {
    uint16_t code;
    uint8_t altChar;
  };
  const Case altChars[] = {{0x2E00, 'C'}, {0x1000, 'Q'}, {0x1900, 'P'},  {0x1E00, 'A'},
                           {0x2600, 'L'}, {0x2C00, 'Z'}, {0x3200, 'M'},  {0x7800, '1'},
                           {0x8100, '0'}, {0x8300, '='}, {0x0200, 0xF0}, {0x1A00, 0},
                           {0x2700, 0},   {0x2E03, 0},   {0x8400, 0}};
  for (const Case& c : altChars) {
    EXPECT_EQ(getAltChar(c.code), c.altChar) << std::hex << c.code;
    // Only nonzero entries are checked in reverse, because several codes map to 0 and 0 has no
    // single Alt code.
    if (c.altChar != 0) {
      EXPECT_EQ(getAltCode(c.altChar), c.code) << c.altChar;
    }
  }
  // getAltCode also takes lower case, so 'c' gives the same code as 'C', and it answers 0 for a
  // character with no Alt key.
  EXPECT_EQ(getAltCode('c'), 0x2E00);
  EXPECT_EQ(getAltCode('!'), 0);
  // Both keep the scan byte 0x10 and change only the character: 'Q' becomes 0x71 and 'q' becomes
  // 0x51.
  EXPECT_EQ(keyCodeLower('Q'), 0x1071);
  EXPECT_EQ(keyCodeUpper('q'), 0x1051);
  // The low byte is the letter's position in the alphabet, 0x19 for 'y' and 0x1A for 'z'. The high
  // byte is the letter's scan byte, 0x2C and 0x15 here, taken per letter rather than in alphabet
  // order.
  EXPECT_EQ(ctrlKeyCode('y'), 0x2C19);
  EXPECT_EQ(ctrlKeyCode('z'), 0x151A);
  EXPECT_EQ(ctrlKeyCode('C'), 0x2E03);
  EXPECT_EQ(ctrlKeyLetter(0x2E03), 'C');
  EXPECT_EQ(ctrlKeyLetter(0x2C19), 'Y');
  // The letter is read back from the low byte, so Enter's 0x1C0D gives 'M'. A low byte of 0x1B, or
  // of 0, gives 0.
  EXPECT_EQ(ctrlKeyLetter(0x1C0D), 'M');
  EXPECT_EQ(ctrlKeyLetter(0x011B), 0);
  EXPECT_EQ(ctrlKeyLetter(0x4800), 0);
}

}  // namespace
}  // namespace vt::test
