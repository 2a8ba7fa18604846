/*
 * Maps key texts of the key-binding file to key codes and back. parseKey splits off an optional
 * leading sign and looks the rest up in the name table, in the column for that sign. If the rest
 * is not a name, it falls back to the Alt, Ctrl or Shift code of a single character.
 * keyDisplayName walks the same table and columns the other way. The modifier numbers are used
 * directly as column indexes into each row and into kSigns, so their order must match.
 */
#include "config/key_names.h"

#include "base/text_helpers.h"

namespace vt {
namespace {

struct KeyNameRow {
  const char* name;
  KeyCode codes[4];  // plain, @, ^, #
};

// clang-format off
constexpr KeyNameRow kKeyNames[] = {
    {"Ins",   {0x5200, 0xA200, 0x0400, 0x0500}},
    {"Del",   {0x5300, 0xA300, 0x0600, 0x5300}},
    {"Home",  {0x4700, 0x9700, 0x7700, 0x4700}},
    {"End",   {0x4F00, 0x9F00, 0x7500, 0x4F00}},
    {"PgUp",  {0x4900, 0x9900, 0x8400, 0x4900}},
    {"PgDn",  {0x5100, 0xA100, 0x7600, 0x5100}},
    {"Up",    {0x4800, 0x9800, 0x8D00, 0x4800}},
    {"Down",  {0x5000, 0xA000, 0x9100, 0x5000}},
    {"Left",  {0x4B00, 0x9B00, 0x7300, 0x4B00}},
    {"Right", {0x4D00, 0x9D00, 0x7400, 0x4D00}},
    {"Esc",   {0x011B, 0x0100, 0x011B, 0x011B}},
    {"Space", {0x3920, 0x3920, 0x3920, 0x3920}},
    {"Enter", {0x1C0D, 0x1C00, 0x1C0A, 0x1C0D}},
    {"Tab",   {0x0F09, 0xA500, 0x9400, 0x0F00}},
    {"Back",  {0x0E08, 0x0800, 0x0E7F, 0x0E08}},
    {"F1",    {0x3B00, 0x6800, 0x5E00, 0x5400}},
    {"F2",    {0x3C00, 0x6900, 0x5F00, 0x5500}},
    {"F3",    {0x3D00, 0x6A00, 0x6000, 0x5600}},
    {"F4",    {0x3E00, 0x6B00, 0x6100, 0x5700}},
    {"F5",    {0x3F00, 0x6C00, 0x6200, 0x5800}},
    {"F6",    {0x4000, 0x6D00, 0x6300, 0x5900}},
    {"F7",    {0x4100, 0x6E00, 0x6400, 0x5A00}},
    {"F8",    {0x4200, 0x6F00, 0x6500, 0x5B00}},
    {"F9",    {0x4300, 0x7000, 0x6600, 0x5C00}},
    {"F10",   {0x4400, 0x7100, 0x6700, 0x5D00}},
    {"F11",   {0x8500, 0x8B00, 0x8900, 0x8700}},
    {"F12",   {0x8600, 0x8C00, 0x8A00, 0x8800}},
};
// clang-format on

const KeyNameRow* findKeyName(std::string_view text) {
  // Linear scan in table order, compared without case, so "pgup" finds the PgUp row; the first
  // matching row wins.
  for (const KeyNameRow& row : kKeyNames) {
    if (equalsNoCase(text, row.name)) return &row;
  }
  return nullptr;
}

int modifierOfSign(char sign) {
  switch (sign) {
    case '@':
      return kAltModifier;
    case '^':
      return kCtrlModifier;
    case '#':
      return kShiftModifier;
    default:
      return kNoModifier;
  }
}

constexpr char kSigns[] = {'\0', '@', '^', '#'};

uint8_t upperCased(uint8_t c) {
  return c >= 'a' && c <= 'z' ? static_cast<uint8_t>(c - 32) : c;
}

}  // namespace

bool isKeyName(std::string_view text) {
  return findKeyName(text) != nullptr;
}

bool parseKey(std::string_view text, KeySpec& key) {
  if (text.empty()) return false;
  // A lone sign is a plain character, not a modifier: "^" gives code '^', while "^F1" gives Ctrl
  // with rest "F1".
  int modifier = text.size() > 1 ? modifierOfSign(text.front()) : kNoModifier;
  std::string_view rest = modifier != kNoModifier ? text.substr(1) : text;
  if (const KeyNameRow* row = findKeyName(rest)) {
    key = {row->codes[modifier], modifier};
    return true;
  }
  // Text longer than one character that is not a name, such as "@Foo", is refused.
  if (rest.size() != 1) return false;
  const uint8_t c = static_cast<uint8_t>(rest.front());
  KeyCode code = 0;
  switch (modifier) {
    case kAltModifier:
      code = getAltCode(c);
      break;
    case kCtrlModifier:
      code = ctrlKeyCode(c);
      break;
    case kShiftModifier:
      code = keyCodeUpper(c);
      break;
    default:
      code = c;
      break;
  }
  // A zero code means there is no code for that character with this modifier, and the key is
  // refused.
  if (code == 0) return false;
  key = {code, modifier};
  return true;
}

std::string keyDisplayName(KeySpec key) {
  // An out-of-range modifier is shown as a plain key, so the kSigns and codes[] indexes stay in
  // bounds.
  const int modifier =
      key.modifier >= kNoModifier && key.modifier <= kShiftModifier ? key.modifier : kNoModifier;
  std::string text;
  if (modifier != kNoModifier) text += kSigns[modifier];
  // Only the modifier's own column is searched, and the first matching row names the key.
  for (const KeyNameRow& row : kKeyNames) {
    if (row.codes[modifier] == key.code) return text + row.name;
  }
  uint8_t c = 0;
  if (modifier == kAltModifier) {
    c = getAltChar(key.code);
  } else if (modifier == kCtrlModifier) {
    c = ctrlKeyLetter(key.code);
  } else {
    // Plain keys use only the low byte, so a stored plain 'a' shows as "A".
    c = upperCased(static_cast<uint8_t>(key.code & 0xFF));
  }
  // Control bytes never reach the screen.
  if (c >= 0x20 && c != 0x7F) text += static_cast<char>(c);
  // Can be empty, or just the sign, when the key's character is a control byte.
  return text;
}

}  // namespace vt
