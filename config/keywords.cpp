/*
 * Builds the keyword table from the VT_CONFIG_KEYWORDS rows and a table of value words with their
 * documented names, and answers lookups in both. Keyword text is matched first by its uppercased
 * first letter together with its keywordCrc, then by a case-insensitive compare with each
 * documented name, so a name whose own CRC differs from its row's CRC is still found. Value text
 * goes through wordCrc, which gives the listed CRC for an alias and the text's own keywordCrc
 * otherwise, so handlers such as set::choice compare plain 16-bit numbers. Both tables are
 * constant arrays scanned linearly, with nothing sorted or hashed.
 */
#include "config/keywords.h"

#include <iterator>
#include <vector>

#include "base/keyword_crc.h"
#include "base/text_helpers.h"
#include "config/area_lines.h"
#include "config/colour_line.h"
#include "config/keyword_handlers.h"
#include "config/keyword_setters.h"

namespace vt {

namespace {

// Each X-macro row becomes one entry, in row order, so the array lines up with the Keyword
// enumerators. Row i carries the enumerator whose value is i + 1, because None takes 0. A keyword
// exists for every lookup here once it has a row in VT_CONFIG_KEYWORDS.
constexpr KeywordEntry kKeywords[] = {
#define VT_KEYWORD_ENTRY(letter, crc, name, id, kind, handler) \
  {letter, crc, name, Keyword::id, ValueKind::kind, handler},
    VT_CONFIG_KEYWORDS(VT_KEYWORD_ENTRY)
#undef VT_KEYWORD_ENTRY
};

// Value words by CRC with the names documented for them.
constexpr ValueWordEntry kValueWords[] = {
    // Choices.
    {0x8AE7, "NO"},
    {0x946C, "YES"},
    {0x4442, "ASK"},
    {0xB92D, "SCAN"},
    // Area kinds, also as the area file writes them (cut to five characters).
    {0x2FAA, "ECHO"},
    {0x2278, "NET"},
    {0xC275, "LOCAL"},
    {0x60A8, "EMAIL"},
    {0x43E5, "NEWS"},
    {0x2FAA, "ECHOM"},
    {0x2278, "NETMA"},
    {0x2FAA, "ECHOMAIL"},
    {0x2278, "NETMAIL"},
    // Base types.
    {0x3255, "FTS1"},
    {0x36DA, "FIDO"},
    {0xFBA0, "OPUS"},
    {0x482C, "HUDSON"},
    {0xB164, "JAM"},
    {0xD765, "SQUISH"},
    // Area list views.
    {0x27E8, "ALL"},
    {0x9EE9, "TAGGED"},
    {0x06C6, "NEWMAIL"},
    {0x9AD8, "TAGGEDNEWMAIL"},
    // Highlight and markup modes.
    {0xE9CB, "SHOW"},
    {0x98B8, "BLANK"},
    {0x6ADA, "SKIP"},
    {0xD7B8, "IGNORE"},
    {0x4F38, "NONE"},
    {0x35CA, "HIDE"},
    {0xF5B4, "SPACE"},
    // Invalidated control lines.
    {0xEB3A, "ORIGIN"},
    {0xBB4D, "TEARLINE"},
    {0xF65C, "SEENBY"},
    // Nodelist kinds.
    {0x1AEE, "VERSION7"},
    {0x8AD7, "FRONTDOOR"},
    {0xE4F6, "COMPILED"},
    {0x5E57, "FIDOUSERLIST"},
    {0xEF4B, "FIDOUSER"},
    // Semaphores.
    {0x8E06, "INTERVAL"},
    {0x9662, "NETSCAN"},
    {0xA410, "ECHOSCAN"},
    {0x1FC1, "EXITNOW"},
    {0x737B, "PMSCAN"},
    // Tosser imports.
    {0x8E7A, "FMAIL"},
    {0xAB82, "FASTECHO"},
    {0xCCDA, "GECHO"},
    {0xEB83, "IMAIL"},
    {0x883A, "WATERGATE"},
    {0x6B38, "FIDOCONF"},
    {0x7AF2, "ECHOLIST"},
    {0x0473, "AREASBBS"},
    {0x0587, "BBTAREA"},
    {0xC26A, "GOLDED"},
    // Colour groups.
    {0x0114, "MENU"},
    {0x01C6, "INFO"},
    {0x069A, "AREA"},
    {0x0AB6, "HEADER"},
    {0x2DAA, "STATUS"},
    {0x67CF, "LIST"},
    {0x8B96, "HELP"},
    {0x8E80, "DIALOG"},
    {0x9630, "READER"},
    {0xBF35, "STARTUP"},
    {0x723A, "STYLECODE"},
    // Colour elements.
    {0x359A, "WINDOW"},
    {0xC02C, "MSGNO"},
    {0xBBF6, "UNREAD"},
    {0xEDC0, "ATTRIBUTE"},
    {0x79F0, "FROM"},
    {0x665F, "TO"},
    {0x82A5, "FROMLINE"},
    {0xE0B7, "TOLINE"},
    {0x5D39, "SUBJ"},
    {0x816B, "ORIG"},
    {0x976D, "DEST"},
    {0x262A, "WRITTEN"},
    {0xB5DA, "ARRIVED"},
    {0xF5E5, "BLOCK"},
    {0x4A61, "BORDER"},
    {0xC21D, "TITLE"},
    {0x2DAC, "FRAME"},
    {0x63F6, "HIGHLIGHT"},
    {0xD5A3, "SELECTOR"},
    {0x5FB4, "CLOCK"},
    {0x01A5, "STATUSBAR"},
    {0x17AC, "TEXT"},
    {0x5C99, "MESSAGE"},
    {0xB982, "LOGO"},
    {0x5D6F, "COPYRIGHT"},
    {0x7433, "HEADING"},
    {0xEAD2, "AREASEP"},
    {0xCF4D, "UNSENT"},
    {0xAEB9, "SCROLLBAR"},
    {0xB9C8, "KLUDGE"},
    {0xEE65, "HIDDEN"},
    {0x7C4F, "QUOTE1"},
    {0x4201, "QUOTE2"},
    // Colours.
    {0x86D3, "BLUE"},
    {0x528D, "GREEN"},
    {0x2628, "CYAN"},
    {0x064B, "RED"},
    {0xD1CF, "MAGENTA"},
    {0xD30A, "BROWN"},
    {0xBDB5, "LGREY"},
    {0xBF98, "DGREY"},
    {0x895C, "LBLUE"},
    {0x2C62, "LGREEN"},
    {0x29A7, "LCYAN"},
    {0x6FB9, "LRED"},
    {0xF658, "LMAGENTA"},
    {0x7ADB, "YELLOW"},
    {0xD193, "WHITE"},
    // Condition words.
    {0x5115, "W32"},
    {0x3ABF, "LINUX"},
    {0x27BB, "UNIX"},
};

}  // namespace

// count is optional, and a null pointer only skips the store. The result points at a static array,
// so it stays valid for the whole program.
const KeywordEntry* keywordTable(size_t* count) {
  if (count) *count = std::size(kKeywords);
  return kKeywords;
}

// Works like keywordTable. Callers get every row, including the aliases that repeat a CRC, such as
// the three listed at 0x2FAA.
const ValueWordEntry* valueWordTable(size_t* count) {
  if (count) *count = std::size(kValueWords);
  return kValueWords;
}

// The empty check makes text[0] safe. The first scan needs both letter and CRC to agree, which
// keeps apart two keywords with equal CRCs but different first letters. When several rows match,
// the first in table order wins.
const KeywordEntry* findKeywordEntry(std::string_view text) {
  if (text.empty()) return nullptr;
  char letter = asciiUpper(text[0]);
  uint16_t crc = keywordCrc(text);
  for (const KeywordEntry& entry : kKeywords) {
    if (entry.letter == letter && entry.crc == crc) return &entry;
  }
  // Runs only when the letter-and-CRC scan found nothing, for example for a documented name whose
  // own keywordCrc is not the CRC stored in its row.
  for (const KeywordEntry& entry : kKeywords) {
    if (equalsNoCase(text, entry.name)) return &entry;
  }
  return nullptr;
}

// Keyword::None stands for "no match", so callers that only need the identity can skip the null
// check.
Keyword findKeyword(std::string_view text) {
  const KeywordEntry* entry = findKeywordEntry(text);
  return entry ? entry->id : Keyword::None;
}

// This is a linear scan over the same array. Keyword::None has no row, so it gives null, as does
// any value not produced by the X-macro.
const KeywordEntry* keywordEntry(Keyword id) {
  for (const KeywordEntry& entry : kKeywords) {
    if (entry.id == id) return &entry;
  }
  return nullptr;
}

// The alias list is built once, on the first call. C++ initialises a function-local static only
// once, even when several threads reach it together.
uint16_t wordCrc(std::string_view text) {
  // The value words whose readable name has a CRC of its own: found once.
  static const std::vector<const ValueWordEntry*> renamed = [] {
    std::vector<const ValueWordEntry*> entries;
    for (const ValueWordEntry& entry : kValueWords) {
      // An entry joins the list when its listed CRC is not the CRC of its own name. For ECHO,
      // ECHOM and ECHOMAIL, all listed at 0x2FAA, each one whose own CRC differs lands here and is
      // later mapped back to 0x2FAA.
      if (entry.crc != keywordCrc(entry.name)) entries.push_back(&entry);
    }
    return entries;
  }();
  // Aliases are checked before the fallback so that a documented alias yields its listed CRC. Any
  // other text, including an unknown word, gives its own keywordCrc, and set::choice then finds no
  // match and reports the value.
  for (const ValueWordEntry* entry : renamed) {
    if (equalsNoCase(text, entry->name)) return entry->crc;
  }
  return keywordCrc(text);
}

}  // namespace vt
