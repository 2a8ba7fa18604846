// The configuration keywords and value words, recognised by their
// keywordCrc (keywords also by their first letter).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vt {

// The configuration keywords. Each is recognised by its first letter and its
// keywordCrc; every entry carries the name this program documents (a name
// whose own CRC differs from the entry's is accepted as well, compared
// without case), the kind of value it takes and the handler that stores it.
// Handlers of the form set::kind<&Owner::member> store into that member of
// the settings or of the profile being read (config/keyword_setters.h); the
// others have their own syntax (config/keyword_handlers.h).
//
// X(letter, crc, name, Id, kind, handler)
// clang-format off
#define VT_CONFIG_KEYWORDS(X)                                                                      \
  X('A', 0x0229, "AKAMATCH", AkaMatch, Custom, readAkaMatch)                                       \
  X('A', 0x0298, "AREAFILE", AreaFile, Custom, readAreaFile)                                       \
  X('A', 0x1425, "APPKEYFILE", KeyBindingFile, Path, readKeyBindingFile)                           \
  X('A', 0x185B, "APPHOMEDIR", HomeDirectory, Path, (set::directory<&Settings::homeDirectory>))    \
  X('A', 0x1DBE, "AREAKEEPLAST", KeepLastRead, Flag, (set::flag<&Settings::keepLastRead>))         \
  X('A', 0x1ECC, "AUTOCHGSUBJ", WriteAreaLine, Flag,                                               \
    (set::flag<&SettingsProfile::writeAreaLine>))                                                  \
  X('A', 0x2009, "AREALISTFORMAT", AreaListLayout, Text, (set::text<&Settings::areaListLayout>))   \
  X('A', 0x2A92, "AREAPMSCANINCL", SecondPassReincluded, List,                                     \
    (set::patterns<&Settings::secondPassReincluded>))                                              \
  X('A', 0x3629, "ATTRIBSXREPLY", CrossReplyAttributes, Attributes,                                \
    (set::attributes<&Settings::crossReplyAttributes>))                                            \
  X('A', 0x3CFA, "AKAMATCHNET", AkaMatchNetmail, Flag,                                             \
    (set::flag<&SettingsProfile::akaMatchNetmail>))                                                \
  X('A', 0x3FE8, "ADDRESS", Address, List, readAddress)                                            \
  X('A', 0x4630, "AREALISTPAGEBAR", AreaListSecondPane, Flag,                                      \
    (set::flag<&Settings::areaListSecondPane>))                                                    \
  X('A', 0x5298, "AREASCANINCL", FirstPassReincluded, List,                                        \
    (set::patterns<&Settings::firstPassReincluded>))                                               \
  X('A', 0x53C3, "AKAMATCHLOCAL", AkaMatchLocal, Flag,                                             \
    (set::flag<&SettingsProfile::akaMatchLocal>))                                                  \
  X('A', 0x55C9, "ATTRIBSNET", NetmailAttributes, Attributes,                                      \
    (set::attributes<&Settings::netmailDefaultAttributes>))                                        \
  X('A', 0x5E55, "AKAMATCHECHO", AkaMatchEchomail, Flag,                                           \
    (set::flag<&SettingsProfile::akaMatchEchomail>))                                               \
  X('A', 0x5ED6, "AREADEF", AreaDefinition, Custom, (set::line<readAreaDefinition>))               \
  X('A', 0x686C, "AREAAUTONEXT", EndOfAreaMode, Choice,                                            \
    (set::choice<&SettingsProfile::endOfAreaMode, kEndOfAreaWords>))                               \
  X('A', 0x6C00, "AREAEXCL", ExcludedAreas, List, (set::patterns<&Settings::excludedAreas>))       \
  X('A', 0x6FD2, "AKA", Aka, List, readAddress)                                                    \
  X('A', 0x71D7, "AREALISTSORT", AreaSortMode, Number, readAreaSortMode)                           \
  X('A', 0x8615, "ATTRIBUTES", ProfileAttributes, Attributes,                                      \
    (set::attributes<&SettingsProfile::defaultAttributes>))                                        \
  X('A', 0x8749, "AREACOPYDIRECT", CopyToTargetDirectly, Flag,                                     \
    (set::flag<&SettingsProfile::copyToTargetDirectly>))                                           \
  X('A', 0x90AE, "AREAPMSCAN", SecondPassAreas, List, (set::patterns<&Settings::secondPassAreas>)) \
  X('A', 0x90DA, "ATTRIBSECHO", EchomailAttributes, Attributes,                                    \
    (set::attributes<&Settings::echomailDefaultAttributes>))                                       \
  X('A', 0x9463, "AREAPMSCANEXCL", SecondPassExcluded, List,                                       \
    (set::patterns<&Settings::secondPassExcluded>))                                                \
  X('A', 0x9BF2, "AREAFREQTO", NetmailAreaTag, Text,                                               \
    (set::text<&SettingsProfile::netmailAreaTag>))                                                 \
  X('A', 0xA160, "AREAMISCOPTION", RecountPersonalOnLeave, Flag,                                   \
    (set::flag<&SettingsProfile::recountPersonalOnLeave>))                                         \
  X('A', 0xA58C, "AREASCAN", FirstPassAreas, List, (set::patterns<&Settings::firstPassAreas>))     \
  X('A', 0xACB0, "AREALISTWRAP", AreaListWrap, Flag, (set::flag<&Settings::areaListWrap>))         \
  X('A', 0xB24B, "APP", Application, Ignored, set::ignore)                                         \
  X('A', 0xBD5C, "AREAGROUPORDER", GroupOrder, Custom, readGroupOrder)                             \
  X('A', 0xC46D, "AREADISPLAY", AreaListStyle, Choice,                                             \
    (set::choice<&Settings::areaListStyle, kAreaListStyleWords>))                                  \
  X('A', 0xC575, "AREAREPLYTO", ReplyAreaTag, Text, (set::text<&SettingsProfile::replyAreaTag>))   \
  X('A', 0xC7F8, "AREAREPLYDIRECT", RepliesFollowAreaLine, Flag,                                   \
    (set::flag<&SettingsProfile::repliesFollowAreaLine>))                                          \
  X('A', 0xD50F, "ADDRESSMACRO", AddressBookLine, List, readAddressBookLine)                       \
  X('A', 0xE441, "ATTRIBSLOCAL", LocalAttributes, Attributes,                                      \
    (set::attributes<&Settings::localDefaultAttributes>))                                          \
  X('A', 0xE91A, "AREACHANGE", AreaChange, Custom, (set::line<readAreaChange>))                    \
  X('A', 0xEAD2, "AREASEP", AreaSeparator, Custom, (set::line<readAreaSeparator>))                 \
  X('A', 0xEC69, "AREASCANEXCL", FirstPassExcluded, List,                                          \
    (set::patterns<&Settings::firstPassExcluded>))                                                 \
  X('A', 0xF390, "AREACOPYTO", AreaKludgeTag, Text, (set::text<&SettingsProfile::areaKludgeTag>))  \
  X('C', 0x5B4D, "COLOR", Colour, Custom, (set::line<readColourLine>))                             \
  X('C', 0xB56B, "CROSSPOSTLIST", CarbonCopyMode, Choice,                                          \
    (set::choice<&Settings::carbonCopyMode, kCarbonCopyWords>))                                    \
  X('D', 0x2A4B, "DISPPAGEBAR", ReaderScrollBar, Flag,                                             \
    (set::flag<&SettingsProfile::readerScrollBar>))                                                \
  X('D', 0xB670, "DATEARRIVED", ShowArrivalDate, Flag,                                             \
    (set::flag<&SettingsProfile::showArrivalDate>))                                                \
  X('D', 0xCBCF, "DISPMARGIN", InternetHeaderWidth, Number, readInternetHeaderWidth)               \
  X('D', 0xD025, "DISPINDENT", TextStartColumn, Number,                                            \
    (set::number<&SettingsProfile::textStartColumn, 1>))                                           \
  X('D', 0xEDE8, "DISPHARDCR", VisibleSpaces, Flag, (set::flag<&SettingsProfile::visibleSpaces>))  \
  X('E', 0x15F3, "EXPORTFILE", WriteFilePath, Path, (set::path<&SettingsProfile::writeFilePath>))  \
  X('E', 0x4BE7, "EDITCOMPLETION", EditorReplacement, List,                                        \
    (set::pairs<&Settings::editorReplacements>))                                                   \
  X('E', 0x7849, "ENDGROUP", EndProfile, Custom, readProfileEnd)                                   \
  X('E', 0xA868, "EDITMENU", PostHeaderMenu, Flag, (set::flag<&Settings::postHeaderMenu>))         \
  X('E', 0xA8AB, "EDITINTERNAL", UseInternalEditor, Flag,                                          \
    (set::flag<&Settings::useInternalEditor>))                                                     \
  X('E', 0xA954, "EDITSAVEMENU", PostEditMenu, Flag, (set::flag<&Settings::postEditMenu>))         \
  X('E', 0xB190, "EDITHARDCR", EditorShowsHardReturns, Flag,                                       \
    (set::flag<&SettingsProfile::editorShowsHardReturns>))                                         \
  X('E', 0xB803, "EDITOPTION", FullScreenEditor, Flag,                                             \
    (set::flag<&SettingsProfile::fullScreenEditor>))                                               \
  X('E', 0xB8ED, "EDITREPLYRE", NumberedReplySubjects, Flag,                                       \
    (set::flag<&SettingsProfile::numberedReplySubjects>))                                          \
  X('E', 0xBF7B, "EDITQUOTEMARGIN", LineWidth, Number,                                             \
    (set::number<&SettingsProfile::lineWidth, 32>))                                                \
  X('E', 0xC7CF, "EDITOR", ExternalEditor, Custom, readExternalEditor)                             \
  X('E', 0xC932, "EDITPAGEBAR", EditorScrollBar, Flag,                                             \
    (set::flag<&SettingsProfile::editorScrollBar>))                                                \
  X('E', 0xD30B, "EDITFILENAME", ExternalEditorFile, Path,                                         \
    (set::path<&Settings::externalEditorFile>))                                                    \
  X('F', 0x4277, "FORMATREADER", FormatReaderText, Flag, (set::flag<&Settings::formatReaderText>)) \
  X('F', 0x6ECB, "FIDOUSERNO", MsgLastReadNumber, Number,                                          \
    (set::number<&Settings::msgLastReadNumber>))                                                   \
  X('F', 0x8C2E, "FIDOLASTREAD", MsgLastReadName, Path,                                            \
    (set::expanded<&Settings::msgLastReadName>))                                                   \
  X('F', 0xD0E5, "FRQEXT", FileExtensions, List, readFileExtensions)                               \
  X('G', 0x65C0, "GROUP", BeginProfile, Custom, readProfileBegin)                                  \
  X('H', 0x2A53, "HUDSONSIZEWARN", HudsonSizeWarning, Number,                                      \
    (set::number<&Settings::hudsonSizeWarning>))                                                   \
  X('H', 0x4CE9, "HUDSONPATH", HudsonPath, Path, (set::directory<&Settings::hudsonPath>))          \
  X('H', 0x5927, "HUDSONUSERNO", HudsonUserNumber, Number,                                         \
    (set::number<&Settings::hudsonUserNumber>))                                                    \
  X('H', 0xD538, "HUDSONSYSPATH", HudsonBasePath, Path,                                            \
    (set::directory<&Settings::hudsonBasePath>))                                                   \
  X('I', 0x38AC, "INVALIDATE", Invalidate, Custom, readInvalidate)                                 \
  X('I', 0x5EE2, "IMPORTEND", InsertFooter, Text, (set::text<&SettingsProfile::insertFooter>))     \
  X('I', 0x5F1E, "INCLUDE", Include, Custom, readInclude)                                          \
  X('I', 0x8232, "IGNOREREPLYTO", GatedRepliesToGateway, Flag,                                     \
    (set::flag<&SettingsProfile::gatedRepliesToGateway>))                                          \
  X('I', 0xCE19, "IMPORTBEGIN", InsertHeader, Text, (set::text<&SettingsProfile::insertHeader>))   \
  X('I', 0xD6BF, "IMPORTFILE", InsertFilePath, Path,                                               \
    (set::path<&SettingsProfile::insertFilePath>))                                                 \
  X('J', 0x94DF, "JAMPATH", JamLogDirectory, Path, readJamLogDirectory)                            \
  X('K', 0xB9C8, "KLUDGE", HiddenLinePrefix, List, (set::append<&Settings::hiddenLinePrefixes>))   \
  X('K', 0xCEF7, "KLUDGECHRS", UseChrsKludge, Flag, (set::flag<&SettingsProfile::useChrsKludge>))  \
  X('K', 0xD808, "KEYBDEFAULTS", DefaultKeyBindings, Flag,                                         \
    (set::flag<&Settings::defaultKeyBindings>))                                                    \
  X('K', 0xE255, "KEYLISTMODE", AnsweredNetmail, Choice,                                           \
    (set::choice<&SettingsProfile::answeredNetmail, kAnsweredNetmailWords>))                       \
  X('L', 0xF9BC, "LOCALMONTHS", MonthNames, List, readMonthNames)                                  \
  X('M', 0x1369, "MSGLISTFAST", FastMessageList, Flag,                                             \
    (set::flag<&SettingsProfile::fastMessageList>))                                                \
  X('M', 0x41DC, "MSGLISTWRAP", ListWrap, Flag, (set::flag<&SettingsProfile::listWrap>))           \
  X('M', 0x9767, "MSGREADERFLAG", ListStartsInThreadView, Flag,                                    \
    (set::flag<&SettingsProfile::listStartsInThreadView>))                                         \
  X('M', 0x9F28, "MSGLISTHEADER", ListHeaderPanel, Flag,                                           \
    (set::flag<&SettingsProfile::listHeaderPanel>))                                                \
  X('M', 0xA8BB, "MAPPATH", PathReplacement, List, (set::pairs<&Settings::pathReplacements>))      \
  X('M', 0xB425, "MEMBER", ProfileMember, Custom, readProfileMembers)                              \
  X('M', 0xC97C, "MSGLISTWIDESUBJ", ListTwoColumns, Flag,                                          \
    (set::flag<&SettingsProfile::listTwoColumns>))                                                 \
  X('M', 0xEA17, "MSGLISTPAGEBAR", ListScrollBar, Flag,                                            \
    (set::flag<&SettingsProfile::listScrollBar>))                                                  \
  X('N', 0x1F3F, "NODETYPENAMES", NodeTypeName, List, (set::bitName<&Settings::nodeTypeNames>))    \
  X('N', 0x2DC6, "NODELIST", Nodelist, Custom, readNodelist)                                       \
  X('N', 0xCC87, "NEWUNREAD", NewMessagesUnread, Flag, (set::flag<&Settings::newMessagesUnread>))  \
  X('N', 0xCFA8, "NODEFLAGNAMES", NodeFlagName, List, (set::bitName<&Settings::nodeFlagNames>))    \
  X('N', 0xFA31, "NAMESFILE", AddressBookFile, List, readAddressBookFile)                          \
  X('O', 0x6BF8, "ORIGINHEADER", OriginHeader, Flag, (set::flag<&SettingsProfile::originHeader>))  \
  X('O', 0xA5BF, "OUTPUTFILE", ExportFile, Path, (set::path<&SettingsProfile::exportFile>))        \
  X('O', 0xEB3A, "ORIGIN", Origins, List, (set::entries<&SettingsProfile::origins>))               \
  X('P', 0x9216, "PRINTQUEUE", PrintQueue, List, (set::printerString<&Settings::printQueues>))     \
  X('P', 0x97C3, "PRINTRESET", PrinterStart, List,                                                 \
    (set::printerString<&Settings::printerStartStrings>))                                          \
  X('P', 0xC25F, "PRINTFORMFEED", PrintFormFeed, Flag, (set::flag<&Settings::printFormFeed>))      \
  X('P', 0xE652, "PRINTINIT", PrinterMessage, List,                                                \
    (set::printerString<&Settings::printerMessageStrings>))                                        \
  X('Q', 0x1FC7, "QUOTEMARGIN", QuoteWidth, Number,                                                \
    (set::number<&SettingsProfile::quoteWidth, 32>))                                               \
  X('Q', 0xB152, "QUOTESTRING", QuotePrefix, Text, (set::unquoted<&SettingsProfile::quotePrefix>)) \
  X('R', 0x9762, "REM", Remark, Ignored, set::ignore)                                              \
  X('R', 0xF6A2, "ROBOTNAME", RobotName, List, (set::append<&Settings::robotNames>))               \
  X('S', 0x0E43, "STYLECODES", MarkupCharacters, Text, (set::text<&Settings::markupCharacters>))   \
  X('S', 0x2064, "SEMAPHORE", Semaphore, Custom, readSemaphore)                                    \
  X('S', 0x2387, "STATUSLINECLOCK", ShowClock, Flag, (set::flag<&Settings::showClock>))            \
  X('S', 0x2CAF, "SQUISHECHOTOSS", EchotossLogName, Path, (set::path<&Settings::echotossLogName>)) \
  X('S', 0x8B31, "STYLEMODE", MarkupMode, Choice,                                                  \
    (set::choice<&Settings::markupMode, kMarkupWords>))                                            \
  X('S', 0xB728, "STYLEDELIMITERS", WordDelimiters, Text, (set::text<&Settings::wordDelimiters>))  \
  X('S', 0xC58B, "STARTUPFILE", ExtraStartupFile, List,                                            \
    (set::append<&Settings::extraStartupFiles>))                                                   \
  X('S', 0xEB94, "SQUISHUSERNO", SquishUserNumber, Number,                                         \
    (set::number<&Settings::squishUserNumber>))                                                    \
  X('S', 0xEFC4, "STATUSLINELOGO", ShowVersion, Flag, (set::flag<&Settings::showVersion>))         \
  X('T', 0x049B, "TIMEZONEOFFSET", UtcOffset, Number, (set::number<&Settings::utcOffset>))         \
  X('T', 0x07CD, "TWITMODE", HighlightMode, Choice,                                                \
    (set::choice<&SettingsProfile::highlightMode, kHighlightModeWords>))                           \
  X('T', 0x17A3, "TAGLINE", Taglines, List, (set::entries<&SettingsProfile::taglines>))            \
  X('T', 0x3D88, "TWITNAME", HighlightBoth, List, (readHighlightRule<kHighlightBoth>))             \
  X('T', 0x4512, "TWITFROM", HighlightSender, List, (readHighlightRule<kHighlightSender>))         \
  X('T', 0x61DB, "TWITSUBJ", HighlightSubject, List, readSubjectHighlightRule)                     \
  X('T', 0x6E76, "TWITTO", HighlightRecipient, List, (readHighlightRule<kHighlightRecipient>))     \
  X('T', 0xB134, "TEMPLATE", TemplateFile, Path, (set::path<&SettingsProfile::templateFile>))      \
  X('T', 0xBB4D, "TEARLINE", TearLines, List, (set::entries<&SettingsProfile::tearLines>))         \
  X('U', 0x3431, "USENETMACRO", GatewayBookLine, List, readGatewayBookLine)                        \
  X('U', 0x5F20, "UUCPGATE", Gateway, Custom, readGateway)                                         \
  X('U', 0x7DFB, "USERNAME", UserName, Custom, readUserName)                                       \
  X('U', 0x80F3, "USEFLAGS", WriteFlagsKludge, Flag,                                               \
    (set::flag<&SettingsProfile::writeFlagsKludge>))                                               \
  X('V', 0x136A, "VIEWKLUDGE", ShowKludges, Flag, (set::flag<&SettingsProfile::showKludges>))      \
  X('V', 0x44C7, "VIEWHIDDEN", ShowHiddenLines, Flag,                                              \
    (set::flag<&SettingsProfile::showHiddenLines>))                                                \
  X('V', 0x6001, "VIEWQUOTE", ShowQuotes, Flag, (set::flag<&SettingsProfile::showQuotes>))         \
  X('W', 0xC279, "WHOTO", DefaultRecipient, Text, (set::text<&SettingsProfile::defaultRecipient>)) \
  X('X', 0x3560, "XLATEXPORT", Charset, Text, (set::text<&SettingsProfile::charset>))
// clang-format on

enum class Keyword : uint16_t {
  // None has the value 0 and never appears as a table row. findKeyword returns it when nothing
  // matches, and keywordEntry(Keyword::None) returns null.
  None,
// Expands the same list, in the same order, as kKeywords in keywords.cpp. Each identifier must
// therefore be unique across the rows. The uint16_t underlying type leaves room for far more rows
// than the list holds.
#define VT_KEYWORD_ENUM(letter, crc, name, id, kind, handler) id,
  VT_CONFIG_KEYWORDS(VT_KEYWORD_ENUM)
#undef VT_KEYWORD_ENUM
};

// What a keyword's value is.
enum class ValueKind : uint8_t {
  // APP and REM use this kind. Their handler, set::ignore, does nothing with the value, so any
  // text after them is accepted.
  Ignored,     // accepted and ignored
  // Every Flag row stores through set::flag, which writes readFlag(value) into the chosen member
  // of the settings or of the profile being read.
  Flag,        // yes or no
  // set::number raises the value to the minimum with std::max before casting it to the member's
  // type. QUOTEMARGIN 20 becomes 32 and DISPINDENT 0 becomes 1, while rows without a minimum
  // default to INT32_MIN, so their values pass through. AREALISTSORT and DISPMARGIN use readers of
  // their own instead.
  Number,      // a number, perhaps with a minimum
  // Most Text rows use set::text, which stores the value unchanged. QUOTESTRING uses
  // set::unquoted, which stores unquote(value) instead.
  Text,        // a text kept as written (or unquoted)
  // set::path stores configuredPath(value), set::directory stores configuredDirectory(value)
  // without a trailing separator, and FIDOLASTREAD uses set::expanded. APPKEYFILE and JAMPATH have
  // handlers of their own.
  Path,        // a path or file name, environment references expanded
  // set::attributes stores readAttributes(value) into members such as
  // Settings::netmailDefaultAttributes or SettingsProfile::defaultAttributes.
  Attributes,  // an attribute mask written as flag names
  // set::choice hashes the value with wordCrc and compares it with the word of each ChoiceWord in
  // its table. It stores the value of the first match, and only when no word matches does it call
  // badValue with the line's context.
  Choice,      // one of a few value words
  // A List line adds to what earlier lines stored and does not replace it. set::append pushes the
  // unquoted value, and set::patterns may add many lines from an @file. set::entries and
  // set::pairs add one entry each, while set::bitName and set::printerString fill one slot of a
  // fixed-size array.
  List,        // adds an entry to a list
  // Some Custom rows wrap a reader in set::line, which passes only the line context and the value.
  // The others name a handler that receives the whole KeywordContext.
  Custom,      // a syntax of its own
};

// The reader's state while a keyword is handled (config/keyword_setters.h).
struct KeywordContext;
using KeywordHandler = void (*)(KeywordContext& context, const std::string& value);

// One row of the keyword table. Its fields follow the argument order of X(letter, crc, name, id,
// kind, handler), which VT_KEYWORD_ENTRY relies on for brace initialisation.
struct KeywordEntry {
  // An uppercase letter, compared with asciiUpper of the text's first character. In every row
  // shown it is the first letter of name.
  char letter;
  // The keywordCrc that a keyword text must have to match this row in the first scan, and only
  // together with letter. Equal numbers can occur in the value-word table too (AREASEP at 0xEAD2,
  // KLUDGE at 0xB9C8), which does not matter because the two tables are searched separately.
  uint16_t crc;
  // The documented spelling, used by the second, case-insensitive scan. Every row's name is a
  // string literal, so the pointer stays valid for the whole program.
  const char* name;
  // This is also the key that keywordEntry searches by. Each row gets its own enumerator, so at
  // most one row matches an id.
  Keyword id;
  // Describes the value for readers of the table. findKeywordEntry and keywordEntry never look at
  // it.
  ValueKind kind;
  // A plain function pointer, which lets kKeywords be constexpr. Each template such as
  // set::flag<&Settings::keepLastRead> becomes a separate function that has the target member
  // built in.
  KeywordHandler handler;
};

// Every keyword entry, in letter order.
const KeywordEntry* keywordTable(size_t* count);

// The entry a keyword text selects: first letter and CRC, or the documented
// name; null when neither matches.
const KeywordEntry* findKeywordEntry(std::string_view text);
// The same as an identity; Keyword::None when nothing matches.
Keyword findKeyword(std::string_view text);
// The row for an id, found by a linear scan, or null for Keyword::None.
const KeywordEntry* keywordEntry(Keyword id);

// Value words: the CRC that a value text stands for. Normally its own
// keywordCrc; a documented name whose own CRC differs gives the CRC of the
// word it names.
uint16_t wordCrc(std::string_view text);

// One value word. Rows that share a crc are aliases of one value, as with ECHO, ECHOM and
// ECHOMAIL.
struct ValueWordEntry {
  // The CRC that wordCrc gives for this name. It may differ from the name's own keywordCrc, which
  // is how aliases are recognised.
  uint16_t crc;
  // The readable spelling. wordCrc compares it with value text, without case, when the row is an
  // alias.
  const char* name;
};
// Every value word with its documented name.
const ValueWordEntry* valueWordTable(size_t* count);

// Named CRCs of the value words used in code.
namespace word {
// Each constant repeats the CRC listed in kValueWords for one word, for example kNo with NO and
// kScan with SCAN. Code compares wordCrc results with these numbers, so a change in one place
// needs the same change in the other.
inline constexpr uint16_t kNo = 0x8AE7, kYes = 0x946C, kAsk = 0x4442, kScan = 0xB92D;
// kEcho and kNet also cover the listed forms ECHOM, ECHOMAIL, NETMA and NETMAIL. Those rows carry
// the same CRCs, so wordCrc maps them to these values.
inline constexpr uint16_t kEcho = 0x2FAA, kNet = 0x2278, kLocal = 0xC275, kEmail = 0x60A8,
                          kNews = 0x43E5;
// Base-type words, each equal to the CRC of the row with the matching name among the base types in
// kValueWords.
inline constexpr uint16_t kFts1 = 0x3255, kFido = 0x36DA, kOpus = 0xFBA0, kHudson = 0x482C,
                          kJam = 0xB164, kSquish = 0xD765;
// The four area-list view words, in the order they are listed.
inline constexpr uint16_t kAll = 0x27E8, kTagged = 0x9EE9, kNewMail = 0x06C6,
                          kTaggedNewMail = 0x9AD8;
// Highlight and markup mode words. One value can serve both groups, since a word is just its CRC.
inline constexpr uint16_t kShow = 0xE9CB, kBlank = 0x98B8, kSkip = 0x6ADA, kIgnore = 0xD7B8,
                          kNone = 0x4F38, kHide = 0x35CA, kSpace = 0xF5B4;
// kOrigin and kTearLine equal the CRCs of the ORIGIN and TEARLINE keyword rows. This is expected,
// because both tables hold keywordCrc values of the same spellings.
inline constexpr uint16_t kOrigin = 0xEB3A, kTearLine = 0xBB4D, kSeenBy = 0xF65C;
// Nodelist-kind words. FIDOUSERLIST and FIDOUSER have separate CRCs, so they stay distinct values.
inline constexpr uint16_t kVersion7 = 0x1AEE, kFrontDoor = 0x8AD7, kCompiled = 0xE4F6,
                          kFidoUserList = 0x5E57, kFidoUser = 0xEF4B;
// Semaphore words, matching the five rows listed under semaphores.
inline constexpr uint16_t kInterval = 0x8E06, kNetScan = 0x9662, kEchoScan = 0xA410,
                          kExitNow = 0x1FC1, kPmScan = 0x737B;
// Not every constant here is named after its listed word: kKeywordAreas and kConfigFile carry the
// CRCs listed under other names, so look them up in kValueWords by number.
inline constexpr uint16_t kFmail = 0x8E7A, kFastEcho = 0xAB82, kGecho = 0xCCDA, kImail = 0xEB83,
                          kWaterGate = 0x883A, kKeywordAreas = 0x6B38, kEchoList = 0x7AF2,
                          kAreasBbs = 0x0473, kBbtArea = 0x0587, kConfigFile = 0xC26A;
// Matches the first of the three condition-word rows in kValueWords.
inline constexpr uint16_t kPlatformTrue = 0x5115;  // W32
// The two remaining condition words, each equal to its listed CRC.
inline constexpr uint16_t kLinux = 0x3ABF, kUnix = 0x27BB;
}  // namespace word

}  // namespace vt
