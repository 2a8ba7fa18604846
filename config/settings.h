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
  std::string nickname;                     // the key typed in the recipient field
  std::string fullName;
  std::optional<std::string> subject;
  std::optional<std::string> greetingName;  // the name the templates greet
  FidoAddress address;
  uint32_t attributes = 0;                  // bits 0..19 are ticked in the header form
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
inline constexpr uint8_t kHighlightFourth = 4;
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

// Settings that can differ per group of areas. A new profile starts as a copy
// of the default profile (with empty highlight rules and no lists of its own).
struct SettingsProfile {
  // bits 0-2: address matching per area kind; bits 6-7: a three-way choice.
  uint8_t profileFlags = 0x84;
  uint8_t miscFlags = 0x02;
  std::string charset = "IBMPC";
  std::string netmailAreaTag = "NETMAIL";
  std::string profileText10;   // empty: none
  std::string areaKludgeTag;   // empty: none
  uint32_t defaultAttributes = kNoAttributes;
  int32_t textStartColumn = 1;
  int32_t internetHeaderWidth = 80;  // set to the screen width with the defaults
  // bit 1 (message numbers in the message list) is set only by the list command.
  uint8_t editorFlags = 0x80;
  // bits 1-2: a three-way choice.
  uint8_t listFlags = 0x88;
  uint8_t readerFlags = 0x02;
  int32_t lineWidth = 78;
  std::string insertHeader = "=== Begin of @file ===\n";
  std::string insertFooter = "=== End of @file ===\n";
  std::string insertFilePath;
  std::string writeFilePath;
  std::string templateFile = "veltrm.tpl";
  std::string exportFile = "veltrm.out";
  // None: fall back to the default profile's list.
  std::optional<std::vector<TextEntry>> tearLines;
  std::optional<std::vector<TextEntry>> taglines;
  std::optional<std::vector<TextEntry>> origins;
  std::optional<Identity> identity;
  uint8_t highlightMode = 4;  // 0..4
  std::vector<HighlightRule> highlightRules;
  uint8_t headerFlags = 0x0C;
  int32_t quoteWidth = 78;
  std::string quotePrefix = "FML> ";
  std::string defaultRecipient = "All";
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
  std::vector<std::string> robotNames{"AreaFix", "AreaMgr", "FileFix",  "FileScan", "AreaLink",
                                      "AllFix",  "TicMgr",  "Raid",     "GEcho"};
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
  // Group codes: a character code, or a group number + 255.
  std::vector<int> groupOrder;
  uint8_t areaSortMode = 1;  // 1..6 meaningful
  uint8_t areaListStyle = 1; // 1, 2, 4 or 6
  bool keepLastRead = true;
  bool areaListSecondPane = false;
  bool areaListWrap = true;
  std::string homeDirectory;   // the program's directory by default
  std::string keyBindingFile;  // homeDirectory + "/veltkeys.cfg" by default
  std::string hudsonPath;
  std::string hudsonBasePath;  // empty: none
  uint32_t hudsonSizeWarning = 16000000;
  uint32_t hudsonUserNumber = 0;
  uint32_t squishUserNumber = 0;
  std::string jamLogDirectory;  // hudsonPath when not given
  std::string msgLastReadName = "lastread";
  uint32_t msgLastReadNumber = 0;
  uint16_t nodelistKind = 0;  // keywordCrc of the kind word; 0: none
  std::string nodelistPath;       // at most 79 characters
  std::string nodelistDataName;   // at most 12 characters
  std::string nodelistIndexName;  // at most 12 characters
  std::array<std::string, 16> nodeTypeNames{"Hub", "Host", "Region", "Zone", "CM"};
  std::array<std::string, 16> nodeFlagNames;
  std::string echotossLogName = "echotoss.log";
  std::array<std::string, 12> monthNames{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  int16_t utcOffset = 0;  // hhmm; 0 writes no TZUTC kludge
  std::vector<std::string> extraStartupFiles;
  std::vector<SemaphoreEntry> semaphoreEntries;
  int32_t semaphoreInterval = 0;  // seconds
  uint8_t optionFlags = 0xFF;
  uint8_t optionFlags2 = 0x17;

  // Profiles: the default one, and those the configuration registered. Areas
  // point into this store; it lives for the whole run.
  SettingsProfile defaultProfile;
  std::vector<std::unique_ptr<SettingsProfile>> profiles;
};

// The process-wide record.
Settings& settings();
// settings().defaultProfile.
SettingsProfile& defaultProfile();

// Puts every field back to its default. homeDirectory and keyBindingFile come
// from programDirectory, internetHeaderWidth from screenWidth (80 when 0).
void resetSettings(const std::string& programDirectory, int32_t screenWidth);

// Carbon-copy mode (optionFlags bits 5-6): 3 means the choice is asked for.
inline int carbonCopyMode(const Settings& s) { return (s.optionFlags >> 5) & 3; }
// Markup mode (optionFlags2 bits 3-5), 0..3.
inline int markupMode(const Settings& s) { return (s.optionFlags2 >> 3) & 7; }
// The profile's three-way choice in profileFlags bits 6-7.
inline int profileChoice(const SettingsProfile& p) { return (p.profileFlags >> 6) & 3; }
// The three-way choice in listFlags bits 1-2.
inline int listChoice(const SettingsProfile& p) { return (p.listFlags >> 1) & 3; }

// The area-list options word of the area list: bits 0-3 the sort (search)
// mode, bits 4-7 the view mode at start, 0x100 keep area states, 0x200 the
// second pane (scroll bar), 0x400 wrap at the ends.
uint16_t areaListOptions(const Settings& s);

// A rule's mode (a mode word's CRC or a number) as 0..4.
int highlightModeOf(uint16_t mode);

}  // namespace vt
