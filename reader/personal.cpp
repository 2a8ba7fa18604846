/*
 * Case-insensitive name matching for OEM code pages, and the tests of whether a name and an
 * address belong to the user. For each code page, a 256-byte fold table is built once from the
 * page's glyphs: each byte maps to the byte of its lower-case letter. equalsNoCaseOem compares two
 * byte strings through that table. The user tests use the screen code page, read once from the
 * environment. isPersonal needs a user name, and also an own address when an address is given.
 */
#include "reader/personal.h"

#include <array>
#include <cstdint>

namespace vt {
namespace {

// The lower-case form of an upper-case letter of the scripts the OEM code
// pages carry; other code points are answered unchanged.
char32_t lowerLetter(char32_t c) {
  // Offsets follow Unicode case pairs, e.g. U+0041 'A' + 0x20 gives U+0061 'a'; U+00D7 (the
  // multiplication sign) sits inside the Latin-1 upper range but is not a letter.
  if (c >= U'A' && c <= U'Z') return c + 0x20;
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 0x20;                  // Latin-1
  // In this range an even code point maps to the next one, e.g. U+0100 to U+0101; U+0130 is left
  // out.
  if (c >= 0x100 && c <= 0x17F && (c & 1) == 0 && c != 0x130) return c + 1;  // Latin Extended-A
  if (c >= 0x391 && c <= 0x3A9 && c != 0x3A2) return c + 0x20;               // Greek
  if (c >= 0x410 && c <= 0x42F) return c + 0x20;                             // Cyrillic
  // The Cyrillic letters U+0400 to U+040F have their lower forms at U+0450 to U+045F, 0x50 above.
  if (c >= 0x400 && c <= 0x40F) return c + 0x50;
  return c;
}

using FoldTable = std::array<uint8_t, 256>;

// Each byte to the byte of its lower-case letter on the code page, or to
// itself.
FoldTable makeFoldTable(platform::CodePage page) {
  // Each byte first maps to itself, so a byte that is not a letter, or whose lower form the page
  // lacks, folds to itself.
  FoldTable table{};
  for (int b = 0; b < 256; ++b) {
    auto byte = static_cast<uint8_t>(b);
    table[byte] = byte;
    char32_t glyph = platform::glyphOf(byte, page);
    char32_t lower = lowerLetter(glyph);
    if (lower == glyph) continue;
    // A negative answer means the lower-case letter has no byte on this page; the byte then keeps
    // its identity entry. On Cp437, for example, byte 0x41 has glyph U+0041, whose lower form
    // U+0061 is byte 0x61.
    int target = platform::byteFor(lower, page);
    if (target >= 0) table[byte] = static_cast<uint8_t>(target);
  }
  return table;
}

// The three tables are built once, on first use. Any page other than Cp850 and Cp866 uses the
// Cp437 table.
const FoldTable& foldTable(platform::CodePage page) {
  static const FoldTable cp437 = makeFoldTable(platform::CodePage::Cp437);
  static const FoldTable cp850 = makeFoldTable(platform::CodePage::Cp850);
  static const FoldTable cp866 = makeFoldTable(platform::CodePage::Cp866);
  switch (page) {
    case platform::CodePage::Cp850:
      return cp850;
    case platform::CodePage::Cp866:
      return cp866;
    default:
      return cp437;
  }
}

}  // namespace

bool equalsNoCaseOem(std::string_view a, std::string_view b, platform::CodePage page) {
  // Folding is byte for byte, so strings of different lengths can never match.
  if (a.size() != b.size()) return false;
  const FoldTable& fold = foldTable(page);
  for (size_t i = 0; i < a.size(); ++i)
    if (fold[static_cast<uint8_t>(a[i])] != fold[static_cast<uint8_t>(b[i])]) return false;
  return true;
}

platform::CodePage screenCodePage() {
  // The static is set on the first call, so later changes to the environment are not seen.
  static const platform::CodePage page = platform::codePageFromEnvironment();
  return page;
}

bool isUserName(std::string_view name, const Settings& s, const SettingsProfile* profile) {
  // An empty name never matches, not even an empty configured name.
  if (name.empty()) return false;
  platform::CodePage page = screenCodePage();
  if (profile && profile->identity && equalsNoCaseOem(name, profile->identity->name, page))
    return true;
  for (const Identity& identity : s.identities)
    if (equalsNoCaseOem(name, identity.name, page)) return true;
  return false;
}

bool isOwnAddress(const FidoAddress& address, const Settings& s, const SettingsProfile* profile) {
  // The profile's own identity is tried before the AKAs and the settings' identities. Any one 4D
  // match is enough.
  if (profile && profile->identity && sameAddress4D(address, profile->identity->address))
    return true;
  for (const FidoAddress& aka : s.akaList)
    if (sameAddress4D(address, aka)) return true;
  for (const Identity& identity : s.identities)
    if (sameAddress4D(address, identity.address)) return true;
  return false;
}

bool isPersonal(std::string_view name, const FidoAddress* address, const Settings& s,
                const SettingsProfile* profile) {
  // With a null address the name alone decides.
  if (!isUserName(name, s, profile)) return false;
  return address == nullptr || isOwnAddress(*address, s, profile);
}

}  // namespace vt
