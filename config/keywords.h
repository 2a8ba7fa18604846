// The configuration keywords and value words: each is recognised by its first
// letter (keywords only) and its keywordCrc. Every entry carries the name this
// program documents; a name whose own CRC differs from the entry's is accepted
// as well (compared without case).
#pragma once

#include <cstdint>
#include <string_view>

namespace vt {

// X(letter, crc, name, Id)
#define VT_CONFIG_KEYWORDS(X)                              \
  X('A', 0x0229, "AKAMATCH", AkaMatch)                     \
  X('A', 0x0298, "AREAFILE", AreaFile)                     \
  X('A', 0x1425, "APPKEYFILE", KeyBindingFile)             \
  X('A', 0x185B, "APPHOMEDIR", HomeDirectory)              \
  X('A', 0x1DBE, "AREAKEEPLAST", KeepLastRead)             \
  X('A', 0x1ECC, "AUTOCHGSUBJ", ProfileFlag5)              \
  X('A', 0x2009, "AREALISTFORMAT", AreaListLayout)         \
  X('A', 0x2A92, "AREAPMSCANINCL", SecondPassReincluded)   \
  X('A', 0x3629, "ATTRIBSXREPLY", CrossReplyAttributes)    \
  X('A', 0x3CFA, "AKAMATCHNET", ProfileFlag2)              \
  X('A', 0x3FE8, "ADDRESS", Address)                       \
  X('A', 0x4630, "AREALISTPAGEBAR", AreaListSecondPane)    \
  X('A', 0x5298, "AREASCANINCL", FirstPassReincluded)      \
  X('A', 0x53C3, "AKAMATCHLOCAL", ProfileFlag1)            \
  X('A', 0x55C9, "ATTRIBSNET", NetmailAttributes)          \
  X('A', 0x5E55, "AKAMATCHECHO", ProfileFlag0)             \
  X('A', 0x5ED6, "AREADEF", AreaDefinition)                \
  X('A', 0x686C, "AREAAUTONEXT", ProfileChoice)            \
  X('A', 0x6C00, "AREAEXCL", ExcludedAreas)                \
  X('A', 0x6FD2, "AKA", Aka)                               \
  X('A', 0x71D7, "AREALISTSORT", AreaSortMode)             \
  X('A', 0x8615, "ATTRIBUTES", ProfileAttributes)          \
  X('A', 0x8749, "AREACOPYDIRECT", ProfileFlag4)           \
  X('A', 0x90AE, "AREAPMSCAN", SecondPassAreas)            \
  X('A', 0x90DA, "ATTRIBSECHO", EchomailAttributes)        \
  X('A', 0x9463, "AREAPMSCANEXCL", SecondPassExcluded)     \
  X('A', 0x9BF2, "AREAFREQTO", NetmailAreaTag)             \
  X('A', 0xA160, "AREAMISCOPTION", MiscFlag0)              \
  X('A', 0xA58C, "AREASCAN", FirstPassAreas)               \
  X('A', 0xACB0, "AREALISTWRAP", AreaListWrap)             \
  X('A', 0xB24B, "APP", Ignored)                           \
  X('A', 0xBD5C, "AREAGROUPORDER", GroupOrder)             \
  X('A', 0xC46D, "AREADISPLAY", AreaListStyle)             \
  X('A', 0xC575, "AREAREPLYTO", ProfileText10)             \
  X('A', 0xC7F8, "AREAREPLYDIRECT", ProfileFlag3)          \
  X('A', 0xD50F, "ADDRESSMACRO", AddressBookLine)          \
  X('A', 0xE441, "ATTRIBSLOCAL", LocalAttributes)          \
  X('A', 0xE91A, "AREACHANGE", AreaChange)                 \
  X('A', 0xEAD2, "AREASEP", AreaSeparator)                 \
  X('A', 0xEC69, "AREASCANEXCL", FirstPassExcluded)        \
  X('A', 0xF390, "AREACOPYTO", AreaKludgeTag)              \
  X('C', 0x5B4D, "COLOR", Colour)                          \
  X('C', 0xB56B, "CROSSPOSTLIST", CarbonCopyMode)          \
  X('D', 0x2A4B, "DISPPAGEBAR", EditorFlag2)               \
  X('D', 0xB670, "DATEARRIVED", EditorFlag3)               \
  X('D', 0xCBCF, "DISPMARGIN", InternetHeaderWidth)        \
  X('D', 0xD025, "DISPINDENT", TextStartColumn)            \
  X('D', 0xEDE8, "DISPHARDCR", EditorFlag0)                \
  X('E', 0x15F3, "EXPORTFILE", WriteFilePath)              \
  X('E', 0x4BE7, "EDITCOMPLETION", EditorReplacement)      \
  X('E', 0x7849, "ENDGROUP", EndProfile)                   \
  X('E', 0xA868, "EDITMENU", OptionFlag2)                  \
  X('E', 0xA8AB, "EDITINTERNAL", OptionFlag0)              \
  X('E', 0xA954, "EDITSAVEMENU", OptionFlag1)              \
  X('E', 0xB190, "EDITHARDCR", EditorFlag4)                \
  X('E', 0xB803, "EDITOPTION", EditorFlag6)                \
  X('E', 0xB8ED, "EDITREPLYRE", EditorFlag5)               \
  X('E', 0xBF7B, "EDITQUOTEMARGIN", LineWidth)             \
  X('E', 0xC7CF, "EDITOR", ExternalEditor)                 \
  X('E', 0xC932, "EDITPAGEBAR", EditorFlag7)               \
  X('E', 0xD30B, "EDITFILENAME", ExternalEditorFile)       \
  X('F', 0x4277, "FORMATREADER", OptionFlag2Bit1)          \
  X('F', 0x6ECB, "FIDOUSERNO", MsgLastReadNumber)          \
  X('F', 0x8C2E, "FIDOLASTREAD", MsgLastReadName)          \
  X('F', 0xD0E5, "FRQEXT", FileExtensions)                 \
  X('G', 0x65C0, "GROUP", BeginProfile)                    \
  X('H', 0x2A53, "HUDSONSIZEWARN", HudsonSizeWarning)      \
  X('H', 0x4CE9, "HUDSONPATH", HudsonPath)                 \
  X('H', 0x5927, "HUDSONUSERNO", HudsonUserNumber)         \
  X('H', 0xD538, "HUDSONSYSPATH", HudsonBasePath)          \
  X('I', 0x38AC, "INVALIDATE", Invalidate)                 \
  X('I', 0x5EE2, "IMPORTEND", InsertFooter)                \
  X('I', 0x5F1E, "INCLUDE", Include)                       \
  X('I', 0x8232, "IGNOREREPLYTO", ListFlag0)               \
  X('I', 0xCE19, "IMPORTBEGIN", InsertHeader)              \
  X('I', 0xD6BF, "IMPORTFILE", InsertFilePath)             \
  X('J', 0x94DF, "JAMPATH", JamLogDirectory)               \
  X('K', 0xB9C8, "KLUDGE", HiddenLinePrefix)               \
  X('K', 0xCEF7, "KLUDGECHRS", MiscFlag1)                  \
  X('K', 0xD808, "KEYBDEFAULTS", OptionFlag2Bit0)          \
  X('K', 0xE255, "KEYLISTMODE", ListChoice)                \
  X('L', 0xF9BC, "LOCALMONTHS", MonthNames)                \
  X('M', 0x1369, "MSGLISTFAST", ListFlag3)                 \
  X('M', 0x41DC, "MSGLISTWRAP", ListFlag6)                 \
  X('M', 0x9767, "MSGREADERFLAG", ReaderFlag0)             \
  X('M', 0x9F28, "MSGLISTHEADER", ListFlag4)               \
  X('M', 0xA8BB, "MAPPATH", PathReplacement)               \
  X('M', 0xB425, "MEMBER", ProfileMember)                  \
  X('M', 0xC97C, "MSGLISTWIDESUBJ", ListFlag5)             \
  X('M', 0xEA17, "MSGLISTPAGEBAR", ListFlag7)              \
  X('N', 0x1F3F, "NODETYPENAMES", NodeTypeName)            \
  X('N', 0x2DC6, "NODELIST", Nodelist)                     \
  X('N', 0xCC87, "NEWUNREAD", OptionFlag7)                 \
  X('N', 0xCFA8, "NODEFLAGNAMES", NodeFlagName)            \
  X('N', 0xFA31, "NAMESFILE", AddressBookFile)             \
  X('O', 0x6BF8, "ORIGINHEADER", HeaderFlag3)              \
  X('O', 0xA5BF, "OUTPUTFILE", ExportFile)                 \
  X('O', 0xEB3A, "ORIGIN", Origins)                        \
  X('P', 0x97C3, "PRINTRESET", PrinterStart)               \
  X('P', 0xC25F, "PRINTFORMFEED", OptionFlag2Bit2)         \
  X('P', 0xE652, "PRINTINIT", PrinterMessage)              \
  X('Q', 0x1FC7, "QUOTEMARGIN", QuoteWidth)                \
  X('Q', 0xB152, "QUOTESTRING", QuotePrefix)               \
  X('R', 0x9762, "REM", Ignored2)                          \
  X('R', 0xF6A2, "ROBOTNAME", RobotName)                   \
  X('S', 0x0E43, "STYLECODES", MarkupCharacters)           \
  X('S', 0x2064, "SEMAPHORE", Semaphore)                   \
  X('S', 0x2387, "STATUSLINECLOCK", OptionFlag3)           \
  X('S', 0x2CAF, "SQUISHECHOTOSS", EchotossLogName)        \
  X('S', 0x8B31, "STYLEMODE", MarkupMode)                  \
  X('S', 0xB728, "STYLEDELIMITERS", WordDelimiters)        \
  X('S', 0xC58B, "STARTUPFILE", ExtraStartupFile)          \
  X('S', 0xEB94, "SQUISHUSERNO", SquishUserNumber)         \
  X('S', 0xEFC4, "STATUSLINELOGO", OptionFlag4)            \
  X('T', 0x049B, "TIMEZONEOFFSET", UtcOffset)              \
  X('T', 0x07CD, "TWITMODE", HighlightMode)                \
  X('T', 0x17A3, "TAGLINE", Taglines)                      \
  X('T', 0x3D88, "TWITNAME", HighlightBoth)                \
  X('T', 0x4512, "TWITFROM", HighlightSender)              \
  X('T', 0x61DB, "TWITSUBJ", HighlightFourth)              \
  X('T', 0x6E76, "TWITTO", HighlightRecipient)             \
  X('T', 0xB134, "TEMPLATE", TemplateFile)                 \
  X('T', 0xBB4D, "TEARLINE", TearLines)                    \
  X('U', 0x3431, "USENETMACRO", GatewayBookLine)           \
  X('U', 0x5F20, "UUCPGATE", Gateway)                      \
  X('U', 0x7DFB, "USERNAME", UserName)                     \
  X('U', 0x80F3, "USEFLAGS", ReaderFlag1)                  \
  X('V', 0x136A, "VIEWKLUDGE", HeaderFlag1)                \
  X('V', 0x44C7, "VIEWHIDDEN", HeaderFlag0)                \
  X('V', 0x6001, "VIEWQUOTE", HeaderFlag2)                 \
  X('W', 0xC279, "WHOTO", DefaultRecipient)                \
  X('X', 0x3560, "XLATEXPORT", Charset)

enum class Keyword : uint16_t {
  None,
#define VT_KEYWORD_ENUM(letter, crc, name, id) id,
  VT_CONFIG_KEYWORDS(VT_KEYWORD_ENUM)
#undef VT_KEYWORD_ENUM
};

struct KeywordEntry {
  char letter;
  uint16_t crc;
  const char* name;
  Keyword id;
};

// Every keyword entry, in letter order.
const KeywordEntry* keywordTable(size_t* count);

// The entry a keyword text selects: first letter and CRC, or the documented
// name; Keyword::None when neither matches.
Keyword findKeyword(std::string_view text);
const KeywordEntry* keywordEntry(Keyword id);

// Value words: the CRC that a value text stands for. Normally its own
// keywordCrc; a documented name whose own CRC differs gives the CRC of the
// word it names.
uint16_t wordCrc(std::string_view text);

struct ValueWordEntry {
  uint16_t crc;
  const char* name;
};
// Every value word with its documented name.
const ValueWordEntry* valueWordTable(size_t* count);

// Named CRCs of the value words used in code.
namespace word {
inline constexpr uint16_t kNo = 0x8AE7, kYes = 0x946C, kAsk = 0x4442, kScan = 0xB92D;
inline constexpr uint16_t kEcho = 0x2FAA, kNet = 0x2278, kLocal = 0xC275, kEmail = 0x60A8,
                          kNews = 0x43E5;
inline constexpr uint16_t kFts1 = 0x3255, kFido = 0x36DA, kOpus = 0xFBA0, kHudson = 0x482C,
                          kJam = 0xB164, kSquish = 0xD765;
inline constexpr uint16_t kAll = 0x27E8, kTagged = 0x9EE9, kNewMail = 0x06C6,
                          kTaggedNewMail = 0x9AD8;
inline constexpr uint16_t kShow = 0xE9CB, kBlank = 0x98B8, kSkip = 0x6ADA, kIgnore = 0xD7B8,
                          kNone = 0x4F38, kHide = 0x35CA, kSpace = 0xF5B4;
inline constexpr uint16_t kOrigin = 0xEB3A, kTearLine = 0xBB4D, kSeenBy = 0xF65C;
inline constexpr uint16_t kVersion7 = 0x1AEE, kFrontDoor = 0x8AD7, kCompiled = 0xE4F6,
                          kFidoUserList = 0x5E57, kFidoUser = 0xEF4B;
inline constexpr uint16_t kInterval = 0x8E06, kNetScan = 0x9662, kEchoScan = 0xA410,
                          kExitNow = 0x1FC1, kPmScan = 0x737B;
inline constexpr uint16_t kFmail = 0x8E7A, kFastEcho = 0xAB82, kGecho = 0xCCDA, kImail = 0xEB83,
                          kWaterGate = 0x883A, kKeywordAreas = 0x6B38, kEchoList = 0x7AF2,
                          kAreasBbs = 0x0473, kBbtArea = 0x0587, kConfigFile = 0xC26A;
inline constexpr uint16_t kPlatformTrue = 0x5115;  // W32
inline constexpr uint16_t kLinux = 0x3ABF, kUnix = 0x27BB;
}  // namespace word

}  // namespace vt
