// The process-wide configuration record and the per-group profiles. Defaults
// are those set before the first configuration file is read; the reader
// (config/config_reader.h) fills both from the configuration files.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "fido/address.h"

namespace vt {

// An attribute mask (the 32-bit attribute set of the message model); this
// value means "none given".
inline constexpr uint32_t kNoAttributes = 0xFFFFFFFFu;

// A name with its address: a sender identity.
struct Identity {
  std::string name;
  FidoAddress address;
};

// One entry of the address book used by header entry.
struct AddressBookEntry {
  std::string nickname;  // the key typed in the recipient field
  std::string fullName;
  std::optional<std::string> subject;
  std::optional<std::string> greetingName;  // the name the templates greet
  FidoAddress address;
  uint32_t attributes = 0;  // bits 0..19 are ticked in the header form
};

// A pair of texts: path replacements (from, to) and editor replacements
// (word, expansion).
struct TextPair {
  std::string from;
  std::string to;
};

// An entry of the tear-line, tagline and origin lists.
inline constexpr uint8_t kTextEntryFile = 1;     // text names a file; a random line is used
inline constexpr uint8_t kTextEntryLiteral = 2;  // text is the line itself
struct TextEntry {
  std::string text;
  uint8_t kind = kTextEntryLiteral;
};

// Highlight rule kinds.
inline constexpr uint8_t kHighlightSender = 1;
inline constexpr uint8_t kHighlightRecipient = 2;
inline constexpr uint8_t kHighlightBoth = 3;
inline constexpr uint8_t kHighlightSubject = 4;
struct HighlightRule {
  uint8_t kind = kHighlightSender;
  std::string namePattern;
  std::string addressPattern;
  // The mode: the keywordCrc of a mode word, or a mode number 0..4 (4 when
  // none was given). highlightModeOf() turns either into 0..4.
  uint16_t mode = 4;
};

// One semaphore entry. kind is the keywordCrc of the kind word; for the two
// kinds that name areas, areaSelector is the CRC of the selector word, or
// kSemaphoreAreaFile with areaTagFile naming a file of area tags.
inline constexpr uint16_t kSemaphoreAreaFile = 0x5CC8;
struct SemaphoreEntry {
  uint16_t kind = 0;
  std::string fileName;
  uint16_t areaSelector = 0;
  std::string areaTagFile;
};

// The reader's answer at the end of an area (AREAAUTONEXT).
enum class EndOfAreaMode : uint8_t {
  NoPrompt = 0,         // NO
  Prompt = 1,           // YES: offer the next area with new mail
  PromptAndRescan = 2,  // SCAN: the same, counting each candidate area afresh
};

// What becomes of the netmail answered once the reply is saved (KEYLISTMODE).
enum class AnsweredNetmail : uint8_t {
  Keep = 0,    // NO
  Delete = 1,  // YES
  Ask = 2,     // ASK
};

// The template file's default name; the shipped one lies in the data directory.
inline constexpr const char kDefaultTemplateFile[] = "veltrm.tpl";

// Settings that can differ per group of areas. A new profile starts as a copy
// of the default profile (with empty highlight rules and no lists of its own).
// The comments name the keyword that sets each switch.
struct SettingsProfile {
  // The own address is chosen by the AKA match list, per area kind (e-mail
  // and news areas have no switch).
  bool akaMatchEchomail = false;  // AKAMATCHECHO
  bool akaMatchLocal = false;     // AKAMATCHLOCAL
  bool akaMatchNetmail = true;    // AKAMATCHNET
  // Replies go to the area named by the text's AREA line, or else to
  // replyAreaTag, instead of the current area (AREAREPLYDIRECT).
  bool repliesFollowAreaLine = false;
  // Copy and move use the copy target without offering the area picker
  // (AREACOPYDIRECT).
  bool copyToTargetDirectly = false;
  // Copies (and later saved messages) get an "AREA:" control line naming the
  // area they come from (AUTOCHGSUBJ).
  bool writeAreaLine = false;
  EndOfAreaMode endOfAreaMode = EndOfAreaMode::PromptAndRescan;  // AREAAUTONEXT
  // Leaving an area counts its personal mail again (AREAMISCOPTION).
  bool recountPersonalOnLeave = false;
  // The charset kludge is written as CHRS, otherwise as CHARSET (KLUDGECHRS).
  bool useChrsKludge = true;
  std::string charset = "IBMPC";
  std::string netmailAreaTag = "NETMAIL";
  std::string replyAreaTag;   // AREAREPLYTO; empty: none
  std::string areaKludgeTag;  // AREACOPYTO: the copy target's tag; empty: none
  uint32_t defaultAttributes = kNoAttributes;
  int32_t textStartColumn = 1;
  int32_t internetHeaderWidth = 80;  // set to the screen width with the defaults

  // Reader and editor display.
  bool visibleSpaces = false;  // DISPHARDCR: blanks and line ends shown as marks
  // The message list numbers its rows by message number instead of list
  // position; only the list command switches it.
  bool listMessageNumbers = false;
  bool readerScrollBar = false;         // DISPPAGEBAR
  bool showArrivalDate = false;         // DATEARRIVED
  bool editorShowsHardReturns = false;  // EDITHARDCR
  // Reply subjects get a numbered "Re:" prefix; without it the subject
  // answered is taken without its prefix (EDITREPLYRE).
  bool numberedReplySubjects = false;
  // The editor covers the screen instead of sitting under a header panel
  // (EDITOPTION).
  bool fullScreenEditor = false;
  bool editorScrollBar = true;  // EDITPAGEBAR

  // Message list and replies.
  // Replies to mail that came through a gateway go to the configured gateway
  // (IGNOREREPLYTO).
  bool gatedRepliesToGateway = false;
  AnsweredNetmail answeredNetmail = AnsweredNetmail::Keep;  // KEYLISTMODE
  bool fastMessageList = true;                              // MSGLISTFAST
  bool listHeaderPanel = false;         // MSGLISTHEADER: the focused header above the list
  bool listTwoColumns = false;          // MSGLISTWIDESUBJ: sender and a wide subject only
  bool listWrap = false;                // MSGLISTWRAP: the cursor wraps at the ends
  bool listScrollBar = true;            // MSGLISTPAGEBAR
  bool listStartsInThreadView = false;  // MSGREADERFLAG
  bool writeFlagsKludge = true;         // USEFLAGS: attributes also in a FLAGS kludge
  // Copy lines ("CC:") count only at the top of the text, before the first
  // line that is neither a control line nor a copy or crosspost line (no
  // keyword sets it yet).
  bool copyLinesOnlyAtTop = false;

  int32_t lineWidth = 78;
  std::string insertHeader = "=== Begin of @file ===\n";
  std::string insertFooter = "=== End of @file ===\n";
  std::string insertFilePath;
  std::string writeFilePath;
  std::string templateFile = kDefaultTemplateFile;
  std::string exportFile = "veltrm.out";
  // None: fall back to the default profile's list.
  std::optional<std::vector<TextEntry>> tearLines;
  std::optional<std::vector<TextEntry>> taglines;
  std::optional<std::vector<TextEntry>> origins;
  std::optional<Identity> identity;
  uint8_t highlightMode = 4;  // 0..4
  std::vector<HighlightRule> highlightRules;

  // What the reader shows of a message.
  bool showHiddenLines = false;  // VIEWHIDDEN: lines with a hidden-line prefix
  bool showKludges = false;      // VIEWKLUDGE: kludge and mail header lines
  bool showQuotes = true;        // VIEWQUOTE: quoted lines
  bool originHeader = true;      // ORIGINHEADER

  int32_t quoteWidth = 78;
  std::string quotePrefix = "FML> ";
  std::string defaultRecipient = "All";
};

// How crosspost lines in a text are handled (CROSSPOSTLIST).
enum class CarbonCopyMode : uint8_t {
  Note = 0,               // YES: lines removed, a note names the areas
  KeepLine = 1,           // ASK: lines kept
  KeepLineWriteOnce = 2,  // lines kept, the message written to the first area only
  Ask = 3,                // NO: the choice is asked for
};

// How markup in message text is shown (STYLEMODE).
enum class MarkupMode : uint8_t {
  Off = 0,              // IGNORE
  Colour = 1,           // SHOW
  HideMarkers = 2,      // HIDE: coloured, the marker characters hidden
  MarkersAsBlanks = 3,  // SPACE: coloured, the markers shown as blanks
};

// The process-wide configuration record.
struct Settings {
  std::vector<FidoAddress> akaList;  // the first entry's 4D part is the main address
  std::vector<Identity> identities;  // the first is the default sender
  std::vector<AddressBookEntry> addressBook;
  std::string gatewayName;  // empty: none
  FidoAddress gatewayAddress;
  std::vector<AkaPattern> akaMatchList;
  std::vector<std::string> hiddenLinePrefixes{"SEEN-BY"};
  std::vector<std::string> robotNames{"AreaFix", "AreaMgr", "FileFix", "FileScan", "AreaLink",
                                      "AllFix",  "TicMgr",  "Raid",    "GEcho"};
  std::vector<std::string> fileExtensions{
      ".arj", ".zip", ".arc", ".pak", ".lzh", ".sqz", ".com", ".exe", ".lha", ".zoo",
      ".txt", ".sdn", ".sda", ".ans", ".jpg", ".gif", ".tar", ".rar", ".ico", ".bat",
      ".uc2", ".cmd", ".bmp", ".wav", ".avi", ".doc", ".mp3", ".mod", ".htm", ".html"};
  std::vector<TextPair> pathReplacements;    // applied in list order to every configured path
  std::vector<TextPair> editorReplacements;  // (word, expansion)
  std::vector<std::string> excludedAreas;    // wildcard patterns
  // Start-up area passes: patterns, or the lines of @file lists.
  std::vector<std::string> firstPassAreas, firstPassExcluded, firstPassReincluded;
  std::vector<std::string> secondPassAreas, secondPassExcluded, secondPassReincluded;
  std::string areaListLayout = "TA[4]M D[-*]L[5]N[6]P E[-*] G[3]";
  uint32_t echomailDefaultAttributes = 0x0002;
  uint32_t localDefaultAttributes = 0x0002;
  uint32_t netmailDefaultAttributes = 0x0003;
  uint32_t crossReplyAttributes = 0x4007;
  std::string invalidatedOrigin = " + Origin:";
  std::string invalidatedTearLine = "-+- ";
  std::string invalidatedSeenBy = "SEEN+BY";
  std::string externalEditorFile = "veltrm.msg";
  std::string externalEditorProgram;  // empty: none
  std::string externalEditorArguments;
  std::string markupCharacters = "_/*#";
  std::string wordDelimiters = "().,;-+<=>[\\\"]{|}";
  std::array<std::string, 8> printerStartStrings;    // LPT1..LPT8; empty: none
  std::array<std::string, 8> printerMessageStrings;  // LPT1..LPT8; empty: none
  // The print queue of each port (PRINTQUEUE); empty: the system's default.
  std::array<std::string, 8> printQueues;
  // Group codes: a character code, or a group number + 255.
  std::vector<int> groupOrder;
  uint8_t areaSortMode = 1;   // 1..6 meaningful
  uint8_t areaListStyle = 1;  // 1, 2, 4 or 6
  bool keepLastRead = true;
  bool areaListSecondPane = false;
  bool areaListWrap = true;
  std::string homeDirectory;   // the program's directory by default
  std::string dataDirectory;   // the shipped data files (base/data_directory.h)
  std::string keyBindingFile;  // <program directory>/veltkeys.cfg by default
  std::string hudsonPath;
  std::string hudsonBasePath;  // empty: none
  uint32_t hudsonSizeWarning = 16000000;
  uint32_t hudsonUserNumber = 0;
  uint32_t squishUserNumber = 0;
  std::string jamLogDirectory;  // hudsonPath when not given
  std::string msgLastReadName = "lastread";
  uint32_t msgLastReadNumber = 0;
  uint16_t nodelistKind = 0;      // keywordCrc of the kind word; 0: none
  std::string nodelistPath;       // at most 79 characters
  std::string nodelistDataName;   // at most 12 characters
  std::string nodelistIndexName;  // at most 12 characters
  std::array<std::string, 16> nodeTypeNames{"Hub", "Host", "Region", "Zone", "CM"};
  std::array<std::string, 16> nodeFlagNames;
  std::string echotossLogName = "echotoss.log";
  std::array<std::string, 12> monthNames{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  int16_t utcOffset = 0;  // hhmm for the TZUTC kludge; 0: the local time zone's
  std::vector<std::string> extraStartupFiles;
  std::vector<SemaphoreEntry> semaphoreEntries;
  int32_t semaphoreInterval = 0;  // seconds

  // Writing (the comments name the keyword that sets each switch).
  bool useInternalEditor = true;  // EDITINTERNAL; otherwise the external editor
  bool postHeaderMenu = true;     // EDITMENU: the editor menu after the header dialog
  bool postEditMenu = true;       // EDITSAVEMENU: the save menu after each edit
  CarbonCopyMode carbonCopyMode = CarbonCopyMode::Ask;  // CROSSPOSTLIST
  // Messages written are saved unread, not with times-read 1 (NEWUNREAD).
  bool newMessagesUnread = true;
  // Status line.
  bool showClock = true;    // STATUSLINECLOCK
  bool showVersion = true;  // STATUSLINELOGO
  // Keys, reading and printing.
  bool defaultKeyBindings = true;  // KEYBDEFAULTS: start from the built-in key bindings
  bool formatReaderText = true;    // FORMATREADER
  bool printFormFeed = true;       // PRINTFORMFEED: a form feed after each printed message
  MarkupMode markupMode = MarkupMode::HideMarkers;  // STYLEMODE

  // Profiles: the default one, and those the configuration registered. Areas
  // point into this store; it lives for the whole run.
  SettingsProfile defaultProfile;
  std::vector<std::unique_ptr<SettingsProfile>> profiles;
};

// The process-wide record.
Settings& settings();
// settings().defaultProfile.
SettingsProfile& defaultProfile();

// Puts every field back to its default. homeDirectory, dataDirectory and
// keyBindingFile come from programDirectory, internetHeaderWidth from
// screenWidth (80 when 0).
void resetSettings(const std::string& programDirectory, int32_t screenWidth);

// The area-list options word of the area list: bits 0-3 the sort (search)
// mode, bits 4-7 the view mode at start, 0x100 keep area states, 0x200 the
// second pane (scroll bar), 0x400 wrap at the ends.
uint16_t areaListOptions(const Settings& s);

// A rule's mode (a mode word's CRC or a number) as 0..4.
int highlightModeOf(uint16_t mode);

}  // namespace vt
