/*
 * Handles configuration keywords whose values need their own parsing. Each handler gets the
 * keyword's context and the raw value and checks the word count or format. It then stores the
 * result in the shared Settings or the current profile, or reports the problem with the file and
 * line from the context. Some handlers call back into the reader to include files or to open and
 * close profiles, so they depend on the reader's current state. Kind and choice words are matched
 * by their wordCrc, not by comparing text.
 */
#include "config/keyword_handlers.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include "base/file_access.h"
#include "base/text_helpers.h"
#include "config/config_hooks.h"
#include "config/tosser_import.h"

namespace vt {

namespace {

// Address-book lines: the value cut at its first seven commas.
std::vector<std::string> bookParts(const std::string& value) {
  // Cuts at no more than seven commas, so there are at most eight parts and anything past the
  // seventh comma stays in the last one. "a,b,c" gives "a", "b", "c", and a value with no comma
  // gives one part.
  std::vector<std::string> parts;
  size_t start = 0;
  while (parts.size() < 7) {
    size_t comma = value.find(',', start);
    if (comma == std::string::npos) break;
    parts.push_back(value.substr(start, comma - start));
    start = comma + 1;
  }
  parts.push_back(value.substr(start));
  return parts;
}

void addBookEntry(Settings& s, const LineContext& where, const std::string& value,
                  bool gatewayForm) {
  std::vector<std::string> parts = bookParts(value);
  // The plain form is nickname, full name, address, subject, attributes. The gateway form is
  // nickname, greeting name, subject, full name, address, attributes. An extra comma makes the
  // count too large, and the line is refused.
  size_t maxParts = gatewayForm ? 6 : 5;
  if (parts.size() < 2 || parts.size() > maxParts) {
    badCount(where);
    return;
  }
  AddressBookEntry entry;
  entry.nickname = parts[0];
  // A missing part comes back as nullopt and a present one is unquoted; the nickname alone is kept
  // as written.
  auto part = [&](size_t i) -> std::optional<std::string> {
    if (i >= parts.size()) return std::nullopt;
    return unquote(parts[i]);
  };
  if (!gatewayForm) {
    // Part 1 always exists here, because fewer than two parts were refused above.
    entry.fullName = *part(1);
    if (parts.size() > 2) parseFullAddress(entry.address, parts[2]);
    entry.subject = part(3);
    if (parts.size() > 4) entry.attributes = readAttributes(parts[4]);
  } else {
    entry.greetingName = part(1);
    entry.subject = part(2);
    // A missing full name or address falls back to the gateway values in the settings at this
    // moment, so it depends on a Gateway line read earlier.
    entry.fullName = parts.size() > 3 ? *part(3) : s.gatewayName;
    if (parts.size() > 4) {
      parseFullAddress(entry.address, parts[4]);
    } else {
      entry.address = s.gatewayAddress;
    }
    if (parts.size() > 5) entry.attributes = readAttributes(parts[5]);
  }
  s.addressBook.push_back(std::move(entry));
}

// A highlight mode word as 0..4; -1 for any other word.
int highlightModeIndex(const std::string& text) {
  // The word's CRC is compared with the mode table, and the first match gives the mode number.
  uint16_t crc = wordCrc(text);
  for (const auto& mode : kHighlightModeWords) {
    if (mode.word == crc) return mode.value;
  }
  return -1;
}

}  // namespace

void readAddress(KeywordContext& context, const std::string& value) {
  FidoAddress address;
  parseFullAddress(address, value);
  // Each line appends another address; earlier ones are kept.
  context.settings.akaList.push_back(address);
}

void readAkaMatch(KeywordContext& context, const std::string& value) {
  std::string_view text = trimView(value);
  // The pattern and the address are split at the first blank. A value with no blank, or nothing
  // after it, is reported; "2:* 2:5020/1" gives pattern "2:*".
  size_t space = text.find_first_of(" \t");
  std::string address = space == std::string_view::npos ? "" : trim(text.substr(space));
  if (space == std::string_view::npos || address.empty()) {
    badValue(context.where, value);
    return;
  }
  AkaPattern pattern;
  pattern.pattern = std::string(text.substr(0, space));
  parseFullAddress(pattern.address, address);
  context.settings.akaMatchList.push_back(std::move(pattern));
}

void readUserName(KeywordContext& context, const std::string& value) {
  size_t comma = value.find(',');
  Identity identity;
  // With no comma, substr keeps the whole value as the name and no address is read.
  identity.name = unquote(trimView(value.substr(0, comma)));
  if (comma != std::string::npos) {
    std::string_view rest = trimView(std::string_view(value).substr(comma + 1));
    // Only the first word after the comma is read as the address; later words are ignored.
    parseFullAddress(identity.address, rest.substr(0, rest.find_first_of(" \t")));
  }
  // Inside an open profile, the profile's single identity is replaced; outside one, identities
  // build up in the settings list.
  if (context.reader.profileOpen()) {
    context.profile.identity = std::move(identity);
  } else {
    context.settings.identities.push_back(std::move(identity));
  }
}

void readGateway(KeywordContext& context, const std::string& value) {
  std::vector<Token> tokens = splitTokens(value, 3);
  // Only a name and an address, exactly two words, are accepted.
  if (tokens.size() != 2) {
    badCount(context.where);
    return;
  }
  context.settings.gatewayName = tokens[0].text;
  parseFullAddress(context.settings.gatewayAddress, tokens[1].text);
}

void readAddressBookLine(KeywordContext& context, const std::string& value) {
  addBookEntry(context.settings, context.where, value, false);
}

void readGatewayBookLine(KeywordContext& context, const std::string& value) {
  addBookEntry(context.settings, context.where, value, true);
}

void readAddressBookFile(KeywordContext& context, const std::string& value) {
  std::string name = configuredPath(value);
  FileOpenFailure failure;
  std::unique_ptr<File> file = openRegularFile(name, "rb", &failure);
  if (!file) {
    report(Text::CannotOpenFile, context.where.file, context.where.line, {failure.describe(name)});
    return;
  }
  std::string line;
  int number = 0;
  // Blank lines are counted too, so reports point at the book file's own lines. Each entry uses
  // the plain form, not the gateway form.
  while (file->readLine(line, kMaxConfigLine)) {
    ++number;
    if (trimView(line).empty()) continue;
    addBookEntry(context.settings, LineContext{name, number, context.where.keyword}, line, false);
  }
}

void readAreaFile(KeywordContext& context, const std::string& value) {
  std::vector<Token> tokens = splitTokens(value, 3);
  if (tokens.size() != 2) {
    badCount(context.where);
    return;
  }
  uint16_t kind = wordCrc(tokens[0].text);
  std::string path = configuredPath(tokens[1].text);
  // A configuration kind is read as an include at this point of the file. A tosser kind goes to
  // the installed importer hook when there is one, and otherwise to the built-in import. Any other
  // word is reported.
  if (kind == word::kConfigFile) {
    context.reader.includeFile(context.where, path);
  } else if (isTosserImportKind(kind)) {
    if (TosserImporter importer = tosserImporter()) {
      importer(kind, path);
    } else {
      importTosserConfig(kind, path);
    }
  } else {
    badValue(context.where, tokens[0].text);
  }
}

void readGroupOrder(KeywordContext& context, const std::string& value) {
  std::vector<int>& order = context.settings.groupOrder;
  // Cleared first, so only the last GroupOrder line counts.
  order.clear();
  for (size_t i = 0; i < value.size(); ++i) {
    // Each byte stands for itself (0..255). "#" followed by digits stands for 255 plus the number,
    // which is capped at 100000 while the digits are read, so "AB#12" gives 65, 66, 267. A "#"
    // with no digit after it is a plain byte.
    if (value[i] == '#' && i + 1 < value.size() && value[i + 1] >= '0' && value[i + 1] <= '9') {
      int number = 0;
      while (i + 1 < value.size() && value[i + 1] >= '0' && value[i + 1] <= '9') {
        number = std::min(number * 10 + (value[++i] - '0'), 100000);
      }
      order.push_back(number + 255);
    } else {
      order.push_back(static_cast<uint8_t>(value[i]));
    }
  }
}

void readAreaSortMode(KeywordContext& context, const std::string& value) {
  // Only the low four bits are kept, and 8..15 read as negative, so 0, 7 and 8..15 are reported.
  // The value is stored even then; 18 is stored as 2 with no report.
  int mode = readNumber(value) & 0x0F;
  int asSigned = mode >= 8 ? mode - 16 : mode;
  if (asSigned < 1 || mode == 7) {
    const LineContext& where = context.where;
    report(Text::ConfigBadSortMode, where.file, where.line, {where.file, mode, where.line});
  }
  context.settings.areaSortMode = static_cast<uint8_t>(mode);
}

void readInclude(KeywordContext& context, const std::string& value) {
  context.reader.includeFile(context.where, configuredPath(value));
}

void readKeyBindingFile(KeywordContext& context, const std::string& value) {
  std::string path = configuredDirectory(value);
  // A longer path is refused, and the earlier key-binding file setting stays.
  if (path.size() > 249) {
    badValue(context.where, value);
    return;
  }
  context.settings.keyBindingFile = path;
}

void readJamLogDirectory(KeywordContext& context, const std::string& value) {
  context.settings.jamLogDirectory = configuredDirectory(value);
  context.reader.jamLogDirectorySet = true;
}

void readExternalEditor(KeywordContext& context, const std::string& value) {
  // Variables are expanded before the split, so a space from an expanded value moves the split
  // point. The program is the text before the first space; the trimmed rest is the argument
  // string.
  std::string text = expandVariables(value);
  size_t space = text.find(' ');
  context.settings.externalEditorProgram = configuredPath(text.substr(0, space));
  context.settings.externalEditorArguments =
      space == std::string::npos ? "" : trim(text.substr(space + 1));
}

void readInternetHeaderWidth(KeywordContext& context, const std::string& value) {
  int32_t width = readNumber(value);
  // Values below 1 count back from the screen width: 0 gives the full width, and -5 on an
  // 80-column screen gives 75.
  context.profile.internetHeaderWidth = width < 1 ? context.reader.screenWidth + width : width;
}

void readNodelist(KeywordContext& context, const std::string& value) {
  Settings& s = context.settings;
  std::vector<Token> tokens = splitTokens(value, 5);
  if (tokens.empty()) {
    badCount(context.where);
    return;
  }
  uint16_t kind = wordCrc(tokens[0].text);
  // Version7 needs kind, path, data name and index name; the other kinds need only kind and path.
  // An unknown kind clears the stored kind, but a wrong count leaves the earlier settings in
  // place.
  size_t needed = 0;
  switch (kind) {
    case word::kVersion7:
      needed = 4;
      break;
    case word::kFrontDoor:
    case word::kCompiled:
    case word::kFidoUserList:
    case word::kFidoUser:
      needed = 2;
      break;
    default:
      s.nodelistKind = 0;
      badValue(context.where, tokens[0].text);
      return;
  }
  if (tokens.size() != needed) {
    badCount(context.where);
    return;
  }
  // FidoUser is stored as FidoUserList, so both words end up as one kind.
  s.nodelistKind = kind == word::kFidoUser ? word::kFidoUserList : kind;
  std::string path = configuredPath(tokens[1].text);
  if (kind == word::kVersion7) {
    stripTrailingSeparator(path);
    // The data and index names are cut to 12 characters here, and the path to 79 below.
    s.nodelistDataName = tokens[2].text.substr(0, 12);
    s.nodelistIndexName = tokens[3].text.substr(0, 12);
  }
  s.nodelistPath = path.substr(0, 79);
}

void readSemaphore(KeywordContext& context, const std::string& value) {
  Settings& s = context.settings;
  std::vector<Token> tokens = splitTokens(value, 4);
  if (tokens.size() < 2) {
    badCount(context.where);
    return;
  }
  uint16_t kind = wordCrc(tokens[0].text);
  // Interval sets a number. NetScan, EchoScan and ExitNow take a file name, and later words are
  // not checked. PmScan and Scan need exactly a selector and a file.
  switch (kind) {
    case word::kInterval:
      s.semaphoreInterval = readNumber(tokens[1].text);
      return;
    case word::kNetScan:
    case word::kEchoScan:
    case word::kExitNow:
      s.semaphoreEntries.push_back({kind, configuredPath(tokens[1].text), 0, {}});
      return;
    case word::kPmScan:
    case word::kScan: {
      if (tokens.size() != 3) {
        badCount(context.where);
        return;
      }
      SemaphoreEntry entry;
      entry.kind = kind;
      entry.fileName = configuredPath(tokens[2].text);
      uint16_t selector = wordCrc(tokens[1].text);
      // A selector that is not the Net, All or Echo word is taken as the path of a file of area
      // tags.
      if (selector == word::kNet || selector == word::kAll || selector == word::kEcho) {
        entry.areaSelector = selector;
      } else {
        entry.areaSelector = kSemaphoreAreaFile;
        entry.areaTagFile = configuredPath(tokens[1].text);
      }
      s.semaphoreEntries.push_back(std::move(entry));
      return;
    }
    default:
      badValue(context.where, tokens[0].text);
      return;
  }
}

void readFileExtensions(KeywordContext& context, const std::string& value) {
  size_t start = 0;
  // Splits at commas, spaces and tabs before unquoting. Empty pieces from repeated separators are
  // dropped, and only pieces starting with a dot are kept. Entries are appended, so several lines
  // add up.
  while (start < value.size()) {
    size_t end = value.find_first_of(", \t", start);
    if (end == std::string::npos) end = value.size();
    std::string part = unquote(value.substr(start, end - start));
    if (!part.empty() && part[0] == '.') context.settings.fileExtensions.push_back(part);
    start = end + 1;
  }
}

void readMonthNames(KeywordContext& context, const std::string& value) {
  std::vector<Token> tokens = splitTokens(value, 13);
  // Exactly twelve names, each cut to three characters.
  if (tokens.size() != 12) {
    badCount(context.where);
    return;
  }
  for (size_t i = 0; i < 12; ++i) context.settings.monthNames[i] = tokens[i].text.substr(0, 3);
}

void readInvalidate(KeywordContext& context, const std::string& value) {
  std::vector<Token> tokens = splitTokens(value, 3);
  if (tokens.size() != 2) {
    badCount(context.where);
    return;
  }
  Settings& s = context.settings;
  switch (wordCrc(tokens[0].text)) {
    case word::kOrigin:
      s.invalidatedOrigin = tokens[1].text;
      break;
    case word::kTearLine:
      s.invalidatedTearLine = tokens[1].text;
      break;
    case word::kSeenBy:
      s.invalidatedSeenBy = tokens[1].text;
      break;
    default:
      // The whole value, not just the unknown word, goes into the report.
      badValue(context.where, value);
      break;
  }
}

void addHighlightRule(KeywordContext& context, uint8_t kind, const std::string& value) {
  std::vector<std::string> parts;
  // A blank value gives no parts and is reported. Otherwise the value is split at every comma, so
  // four or more parts are refused.
  if (!trimView(value).empty()) {
    size_t start = 0;
    for (;;) {
      size_t comma = value.find(',', start);
      parts.push_back(
          value.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
      if (comma == std::string::npos) break;
      start = comma + 1;
    }
  }
  if (parts.empty() || parts.size() > 3) {
    badCount(context.where);
    return;
  }
  HighlightRule rule;
  rule.kind = kind;
  // The name pattern is kept untrimmed; with no address part, the rule matches any address.
  rule.namePattern = parts[0];
  rule.addressPattern = "*";
  rule.mode = 4;
  if (parts.size() >= 2) rule.addressPattern = trim(parts[1]);
  if (parts.size() == 2) {
    std::string mode = trim(parts[1]);
    rule.mode = highlightModeIndex(mode) >= 0 ? wordCrc(mode) : 4;
  }
  if (parts.size() == 3) rule.mode = wordCrc(trim(parts[2]));
  context.profile.highlightRules.push_back(std::move(rule));
}

void readSubjectHighlightRule(KeywordContext& context, const std::string& value) {
  std::vector<Token> tokens = splitTokens(value, 3);
  // Takes one or two words; anything else is reported as a bad value, not a bad count.
  if (tokens.empty() || tokens.size() > 2) {
    badValue(context.where, value);
    return;
  }
  HighlightRule rule;
  rule.kind = kHighlightSubject;
  rule.namePattern = tokens[0].text;
  rule.addressPattern = "*";
  rule.mode = 4;
  if (tokens.size() == 2) {
    int index = highlightModeIndex(tokens[1].text);
    // An unknown mode word falls back to the profile's current highlight mode; with no mode word
    // the mode stays 4.
    rule.mode = static_cast<uint16_t>(index >= 0 ? index : context.profile.highlightMode);
  }
  context.profile.highlightRules.push_back(std::move(rule));
}

void readProfileBegin(KeywordContext& context, const std::string& value) {
  context.reader.beginProfile(value);
}

void readProfileMembers(KeywordContext& context, const std::string& value) {
  context.reader.addProfilePatterns(value);
}

void readProfileEnd(KeywordContext& context, const std::string&) {
  // An end with no open profile is reported with the keyword's name.
  if (!context.reader.endProfile()) {
    const LineContext& where = context.where;
    report(Text::ConfigGroupNotBegun, where.file, where.line,
           {where.file, where.keyword, where.line});
  }
}

}  // namespace vt
