/*
 * Keeps the constant table of commands a key binding can name and answers three lookups on it:
 * from command text, from a context letter plus code, and whether a code is one of the four macro
 * commands. Every lookup is a linear scan of the array in declaration order, so the first matching
 * row wins; the table is the only state and is read-only. findCommand tries the letter, CRC and
 * length key first. It falls back to a case-insensitive name compare only on rows whose standIn
 * flag is set.
 */
#include "config/command_table.h"

#include "base/keyword_crc.h"
#include "base/text_helpers.h"

namespace vt {
namespace {

// Names whose keywordCrc, length and first letter give the row; stand-ins are
// marked (no matching readable name is known for them).
// clang-format off
constexpr CommandEntry kCommands[] = {
    {'A', 0x184C, 9, "AreaAbort", false},
    {'A', 0x477E, 11, "AreaAskExit", false},
    {'A', 0x6AD0, 12, "AreaNumberMode", true},
    {'A', 0xB59A, 11, "AreaCatchup", false},
    {'A', 0x6C35, 14, "AreaDisplayAll", false},
    {'A', 0x5180, 18, "AreaDisplayNewMail", false},
    {'A', 0x10CE, 17, "AreaDisplayTagged", false},
    {'A', 0xFEE0, 24, "AreaDisplayTaggedNewMail", false},
    {'A', 0xD8C0, 12, "AreaDosShell", false},
    {'A', 0xFC80, 14, "AreaFileDelete", false},
    {'A', 0x7ED6, 13, "AreaGotoFirst", false},
    {'A', 0xC1C0, 12, "AreaGotoLast", false},
    {'A', 0x2C92, 12, "AreaGotoNext", false},
    {'A', 0x0E6A, 12, "AreaGotoPgDn", false},
    {'A', 0xCDD7, 12, "AreaGotoPgUp", false},
    {'A', 0x06F1, 12, "AreaGotoPrev", false},
    {'A', 0x0A0D, 8, "AreaJump", false},
    {'A', 0x0BE4, 13, "AreaJumpGroup", false},
    {'A', 0xDE80, 9, "AreaMacro", false},
    {'A', 0xF5A2, 11, "AreaMsgList", false},
    {'A', 0xBF72, 11, "AreaQuitNow", false},
    {'A', 0x75E5, 10, "AreaReader", false},
    {'A', 0x068A, 15, "AreaRunExternal", false},
    {'A', 0xA58C, 8, "AreaScan", false},
    {'A', 0x2559, 10, "AreaScanPm", false},
    {'A', 0x1E0A, 11, "AreaTagMenu", false},
    {'A', 0x6163, 14, "AreaTagSetRead", false},
    {'A', 0xC4E9, 15, "AreaTagSetWrite", false},
    {'A', 0x1EA8, 13, "AreaToggleTag", false},
    {'A', 0xA3BC, 12, "AreaUserMenu", false},
    {'E', 0x3232, 9, "EditAbort", false},
    {'E', 0xF7F4, 13, "EditBackspace", false},
    {'E', 0x8652, 14, "EditBlockQuote", false},
    {'E', 0x902C, 7, "EditCut", false},
    {'E', 0x3589, 11, "EditDelChar", false},
    {'E', 0x458A, 10, "EditDelete", false},
    {'E', 0xBA72, 14, "EditDeleteLine", false},
    {'E', 0xB291, 12, "EditDosShell", false},
    {'E', 0x7C87, 11, "EditExitMsg", false},
    {'E', 0x1EE8, 10, "EditExport", false},
    {'E', 0x52B5, 14, "EditFileDelete", false},
    {'E', 0x27C5, 10, "EditTextStart", true},
    {'E', 0x868F, 10, "EditLineStart", true},
    {'E', 0x2F54, 11, "EditLineDown", true},
    {'E', 0xA255, 10, "EditTextEnd", true},
    {'E', 0x031F, 10, "EditLineEnd", true},
    {'E', 0xEE6F, 11, "EditCharLeft", true},
    {'E', 0x0183, 11, "EditPageDown", true},
    {'E', 0xC23E, 11, "EditPageUp", true},
    {'E', 0x9C7F, 12, "EditCharRight", true},
    {'E', 0x5C41, 9, "EditLineUp", true},
    {'E', 0xFB28, 15, "EditWordLeft", true},
    {'E', 0x99EB, 16, "EditWordRight", true},
    {'E', 0x3206, 10, "EditImport", false},
    {'E', 0x006C, 14, "EditLookupDest", false},
    {'E', 0x166A, 14, "EditLookupOrig", false},
    {'E', 0xF4FE, 9, "EditMacro", false},
    {'E', 0xC149, 8, "EditMark", false},
    {'E', 0xBF54, 11, "EditNewLine", false},
    {'E', 0x9951, 9, "EditPaste", false},
    {'E', 0x6ABD, 12, "EditReadBody", false},
    {'E', 0x9F9D, 16, "EditReadEditedBody", true},
    {'E', 0x67AE, 15, "EditRunExternal", false},
    {'E', 0xB40F, 11, "EditSaveMsg", false},
    {'E', 0xEB9F, 7, "EditTab", false},
    {'E', 0x6896, 14, "EditToggleCase", false},
    {'E', 0xC1FD, 13, "EditToggleIns", false},
    {'E', 0x30C2, 15, "EditToggleRot13", false},
    {'E', 0x6854, 11, "EditToLower", false},
    {'E', 0x8EAB, 11, "EditToUpper", false},
    {'E', 0x512E, 13, "EditDeleteToEnd", true},
    {'E', 0xBA8F, 12, "EditUndelete", false},
    {'E', 0xC9ED, 12, "EditUserMenu", false},
    {'E', 0x64F5, 13, "EditWriteBody", false},
    {'E', 0x8D01, 15, "EditWriteHeader", false},
    {'E', 0x89CB, 17, "EditWriteBodyPlain", true},
    {'E', 0x57CC, 12, "EditZapQuote", false},
    {'L', 0xFC0C, 12, "ListAreaList", false},
    {'L', 0x7F90, 11, "ListAskExit", false},
    {'L', 0x819B, 12, "ListDosShell", false},
    {'L', 0xA339, 14, "ListFileDelete", false},
    {'L', 0xFB3C, 16, "ListGotoBookmark", false},
    {'L', 0xEE0A, 13, "ListGotoFirst", false},
    {'L', 0x989B, 12, "ListGotoLast", false},
    {'L', 0x9327, 16, "ListGotoLastRead", false},
    {'L', 0xB8DD, 12, "ListGotoLeft", false},
    {'L', 0x75C9, 12, "ListGotoNext", false},
    {'L', 0x28BF, 18, "ListGotoNextUnread", false},
    {'L', 0x5731, 12, "ListGotoPgDn", false},
    {'L', 0x948C, 12, "ListGotoPgUp", false},
    {'L', 0x5FAA, 12, "ListGotoPrev", false},
    {'L', 0x6CBB, 18, "ListGotoPrevUnread", false},
    {'L', 0x144C, 13, "ListGotoRight", false},
    {'L', 0xFE9E, 15, "ListRebuildLinks", true},
    {'L', 0xA473, 9, "ListMacro", false},
    {'L', 0x879C, 11, "ListQuitNow", false},
    {'L', 0x5938, 10, "ListReader", false},
    {'L', 0xBC25, 13, "ListReplyTree", false},
    {'L', 0x1490, 15, "ListRunExternal", false},
    {'L', 0x26E4, 11, "ListTagMenu", false},
    {'L', 0xF62B, 18, "ListToggleBookmark", false},
    {'L', 0x8410, 19, "ListToggleNumbers", true},
    {'L', 0x8E74, 13, "ListToggleTag", false},
    {'L', 0xA39D, 16, "ListToggleUnread", false},
    {'L', 0x1B02, 18, "ListToggleWideSubj", false},
    {'L', 0xFAE7, 12, "ListUserMenu", false},
    {'R', 0x31E1, 12, "ReadAreaList", false},
    {'R', 0x3684, 11, "ReadAskExit", false},
    {'R', 0x6C7E, 13, "ReadChangeAka", false},
    {'R', 0x3734, 17, "ReadChangeAttribs", false},
    {'R', 0x419D, 15, "ReadUnused1", true},
    {'R', 0x0BF5, 16, "ReadChangeHeader", false},
    {'R', 0xF303, 13, "ReadChangeMsg", false},
    {'R', 0xEA79, 16, "ReadChangeOrigin", false},
    {'R', 0x4482, 17, "ReadChangeTagline", false},
    {'R', 0xF0DB, 18, "ReadChangeTearline", false},
    {'R', 0xFAA2, 18, "ReadChangeTemplate", false},
    {'R', 0x366D, 18, "ReadChangeUserName", false},
    {'R', 0xA41B, 14, "ReadChangeXlat", false},
    {'R', 0x847B, 14, "ReadQuoteToRecipient", true},
    {'R', 0xF957, 19, "ReadCopyMoveForward", false},
    {'R', 0x1F38, 10, "ReadDecode", false},
    {'R', 0xD7EC, 13, "ReadDeleteMsg", false},
    {'R', 0x4C76, 12, "ReadDosShell", false},
    {'R', 0xF56D, 16, "ReadRenumberArea", true},
    {'R', 0xEFB2, 14, "ReadFileDelete", false},
    {'R', 0xD1EF, 15, "ReadFileRequest", false},
    {'R', 0x5DA7, 12, "ReadFindText", false},
    {'R', 0x937E, 16, "ReadGotoBookmark", false},
    {'R', 0xBE2F, 16, "ReadGotoDownLink", false},
    {'R', 0x008A, 16, "ReadGotoFirstMsg", false},
    {'R', 0x2BF2, 15, "ReadGotoLastMsg", false},
    {'R', 0xFB65, 16, "ReadGotoLastRead", false},
    {'R', 0xEAFE, 13, "ReadGotoMsgno", false},
    {'R', 0xAC4E, 16, "ReadGotoNextArea", false},
    {'R', 0xA14F, 15, "ReadGotoNextMsg", false},
    {'R', 0xC2BA, 18, "ReadGotoNextUnread", false},
    {'R', 0x3190, 16, "ReadGotoPrevArea", false},
    {'R', 0xBE31, 15, "ReadGotoPrevMsg", false},
    {'R', 0x86BE, 18, "ReadGotoPrevUnread", false},
    {'R', 0x0A61, 14, "ReadGotoUpLink", false},
    {'R', 0xFCD6, 15, "ReadRebuildLinks", true},
    {'R', 0xBD6B, 14, "ReadLookupDest", false},
    {'R', 0xAB6D, 14, "ReadLookupOrig", false},
    {'R', 0xD851, 9, "ReadMacro", false},
    {'R', 0x4A9B, 16, "ReadUnused2", true},
    {'R', 0x34FB, 15, "ReadShowFile", true},
    {'R', 0xE7F1, 19, "ReadShowEditedFile", true},
    {'R', 0x1414, 18, "ReadQuoteToRecipientElsewhere", true},
    {'R', 0xED66, 16, "ReadQuoteElsewhere", true},
    {'R', 0xBEEA, 15, "ReadPageOrNext", true},
    {'R', 0x6CDF, 10, "ReadMsgEnd", false},
    {'R', 0xDE65, 11, "ReadMsgHome", false},
    {'R', 0xB1B9, 15, "ReadMsgLineDown", false},
    {'R', 0xF16C, 13, "ReadMsgLineUp", false},
    {'R', 0x8458, 11, "ReadMsgList", false},
    {'R', 0xE253, 11, "ReadMsgPgDn", false},
    {'R', 0x21EE, 11, "ReadMsgPgUp", false},
    {'R', 0x9CAA, 10, "ReadNewMsg", false},
    {'R', 0xCE88, 11, "ReadQuitNow", false},
    {'R', 0xB9FB, 12, "ReadQuoteMsg", false},
    {'R', 0x945A, 12, "ReadReadBody", false},
    {'R', 0x872B, 16, "ReadReadEditedBody", true},
    {'R', 0xCB90, 12, "ReadReplyMsg", false},
    {'R', 0x59C4, 13, "ReadReplyTree", false},
    {'R', 0x16D8, 15, "ReadRunExternal", false},
    {'R', 0xD63C, 17, "ReadSearch", true},
    {'R', 0x8F5B, 15, "ReadToggleHexView", true},
    {'R', 0x6FF0, 11, "ReadTagMenu", false},
    {'R', 0x1C2E, 18, "ReadToggleBookmark", false},
    {'R', 0x9E4C, 16, "ReadToggleHidden", false},
    {'R', 0x4C00, 20, "ReadToggleAllHidden", true},
    {'R', 0xC9E1, 16, "ReadToggleKludge", false},
    {'R', 0xF09C, 17, "ReadTogglePagebar", false},
    {'R', 0x8576, 15, "ReadUnused3", true},
    {'R', 0x41B4, 15, "ReadToggleRot13", false},
    {'R', 0x5461, 20, "ReadMarkupMode", true},
    {'R', 0x6B95, 13, "ReadToggleTag", false},
    {'R', 0x8B1E, 15, "ReadFilterAction", true},
    {'R', 0xCBDF, 16, "ReadToggleUnread", false},
    {'R', 0x370A, 12, "ReadUserMenu", false},
    {'R', 0x8D24, 13, "ReadWriteBody", false},
    {'R', 0xFC77, 15, "ReadWriteHeader", false},
    {'R', 0xAD95, 12, "ReadWriteMsg", false},
    {'R', 0xACF2, 17, "ReadWriteBodyPlain", true},
};
// clang-format on

char upperLetter(char c) {
  // Upper-cases ASCII only: 'a' to 'z' move down by 32, so 'r' becomes 'R'. Every other byte,
  // including digits and non-ASCII letters, comes back unchanged, which lets a text's first letter
  // be compared with the upper-case letter column.
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
}

}  // namespace

// Returns the array itself and writes its row count through count, which must not be null. Callers
// iterate count rows from the returned pointer, and the array has static storage, so the pointer
// never dangles.
const CommandEntry* commandTable(size_t* count) {
  *count = std::size(kCommands);
  return kCommands;
}

const CommandEntry* findCommand(std::string_view text) {
  // An empty text has no first letter to read, so it matches nothing instead of reaching
  // text.front().
  if (text.empty()) return nullptr;
  // Case is ignored for the letter only: 'readquitnow' and 'ReadQuitNow' both yield 'R'; whether
  // the CRC also ignores case is up to keywordCrc.
  const char letter = upperLetter(text.front());
  const uint16_t crc = keywordCrc(text);
  // First pass: letter, CRC and length must all agree, so two names with the same CRC under one
  // letter still differ when their lengths differ.
  for (const CommandEntry& entry : kCommands) {
    if (entry.letter == letter && entry.crc == crc && entry.length == text.size()) return &entry;
  }
  // Second pass, run only when the first found nothing: rows with the standIn flag also accept
  // their name string compared without case. Such a row is therefore reachable by either its CRC
  // key or its readable name.
  for (const CommandEntry& entry : kCommands) {
    if (entry.standIn && equalsNoCase(text, entry.name)) return &entry;
  }
  // Null covers any text whose letter, CRC and length fit no row and which equals no flagged row's
  // name.
  return nullptr;
}

// Unlike findCommand, this matches letter and code only, with no length test and no case folding
// of the letter, so callers must pass the upper-case context letter. When two rows share both, the
// earlier row is returned.
const CommandEntry* commandEntry(char letter, uint16_t code) {
  for (const CommandEntry& entry : kCommands) {
    if (entry.letter == letter && entry.crc == code) return &entry;
  }
  return nullptr;
}

// Takes a 32-bit code so any value can be tested; a negative value or one above 0xFFFF never
// equals the 16-bit constants and answers false. No context letter is checked.
bool isTypeCommand(int32_t code) {
  return code == command::kAreaMacro || code == command::kEditMacro ||
         code == command::kListMacro || code == command::kReadMacro;
}

}  // namespace vt
