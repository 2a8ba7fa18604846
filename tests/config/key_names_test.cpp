/*
 * Checks parseKey, which reads a key name as written in key files into a code and modifier, and
 * keyDisplayName, which writes a KeySpec back in that form. Parsing accepts names and prefixes in
 * any letter case. A lone @ or # is read as a plain character rather than a prefix. On display a
 * plain letter key comes out upper case: the code for "s" is shown as "S".
 */
#include "config/key_names.h"

#include <gtest/gtest.h>

#include <string>

namespace vt {
namespace {

TEST(KeyNames, ReadsNamesCharactersAndSigns) {
  struct Case {
    const char* text;
    bool ok;
    KeyCode code;
    int modifier;
  };
  const Case cases[] = {
      {"@X", true, 0x2D00, kAltModifier},
      {"@x", true, 0x2D00, kAltModifier},
      {"#F1", true, 0x5400, kShiftModifier},
      {"F1", true, 0x3B00, kNoModifier},
      {"^F10", true, 0x6700, kCtrlModifier},
      {"@F12", true, 0x8C00, kAltModifier},
      {"enter", true, 0x1C0D, kNoModifier},
      {"^Enter", true, 0x1C0A, kCtrlModifier},
      {"PGUP", true, 0x4900, kNoModifier},
      {"#Tab", true, 0x0F00, kShiftModifier},
      {"^Y", true, 0x2C19, kCtrlModifier},
      {"^z", true, 0x151A, kCtrlModifier},
      {"#s", true, 0x1F53, kShiftModifier},
      {"s", true, 0x0073, kNoModifier},
      {"@", true, 0x0040, kNoModifier},
      {"#", true, 0x0023, kNoModifier},
      {"@1", true, 0x7800, kAltModifier},
      {"Foo", false, 0, 0},
      {"@Foo", false, 0, 0},
      {"", false, 0, 0},
      {"@!", false, 0, 0},
  };
  for (const Case& c : cases) {
    KeySpec key;
    ASSERT_EQ(parseKey(c.text, key), c.ok) << c.text;
    // Failing cases carry zeros only as placeholders, so their fields are not compared.
    if (!c.ok) continue;
    EXPECT_EQ(key.code, c.code) << c.text;
    EXPECT_EQ(key.modifier, c.modifier) << c.text;
  }
}

TEST(KeyNames, ShowsKeysAsTheFileWritesThem) {
  struct Case {
    KeySpec key;
    const char* shown;
  };
  const Case cases[] = {
      {{0x2D00, kAltModifier}, "@X"},   {{0x5400, kShiftModifier}, "#F1"},
      {{0x1C0D, kNoModifier}, "Enter"}, {{0x0073, kNoModifier}, "S"},
      {{0x2C19, kCtrlModifier}, "^Y"},  {{0x8400, kCtrlModifier}, "^PgUp"},
      {{0x011B, kNoModifier}, "Esc"},   {{0x002E, kNoModifier}, "."},
      {{0x0001, kNoModifier}, ""},  // a control byte is never shown
  };
  for (const Case& c : cases) EXPECT_EQ(keyDisplayName(c.key), c.shown) << c.shown;
}

}  // namespace
}  // namespace vt
