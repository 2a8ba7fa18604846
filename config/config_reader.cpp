#include "config/config_reader.h"

#include <algorithm>
#include <cstdio>

#include "config/area_lines.h"
#include "config/area_list.h"
#include "config/colour_line.h"
#include "config/config_hooks.h"
#include "config/config_text.h"
#include "base/keyword_crc.h"
#include "config/keywords.h"
#include "config/report.h"
#include "config/tosser_import.h"
#include "fido/attributes.h"
#include "base/file_access.h"
#include "base/text_helpers.h"

namespace vt {

namespace {

void badValue(const LineContext& where, const std::string& text) {
  report(Text::ConfigBadValue, where.file, where.line, {where.file, text, where.line});
}

void badCount(const LineContext& where) {
  report(Text::ConfigWrongValueCount, where.file, where.line, {where.file, where.line});
}

void setBit(uint8_t& flags, int bit, bool on) {
  if (on) {
    flags = static_cast<uint8_t>(flags | (1u << bit));
  } else {
    flags = static_cast<uint8_t>(flags & ~(1u << bit));
  }
}

// The condition word that is true on this platform.
bool conditionTrue(const std::string& value) {
  uint16_t crc = keywordCrc(value);
#ifdef _WIN32
  return crc == word::kPlatformTrue;
#else
  return crc == word::kLinux || crc == word::kUnix;
#endif
}

// Appends the lines of an @file (or the unquoted value) to list.
void readTextList(const LineContext& where, const std::string& value,
                  std::vector<std::string>& list, bool stripComments) {
  std::string_view text = trimView(value);
  if (!text.empty() && (text[0] == '@' || text[0] == '<')) {
    std::string name = configuredPath(trimView(text.substr(1)));
    std::unique_ptr<File> file = openShared(name, "rb");
    if (!file) {
      report(Text::CannotOpenFile, where.file, where.line, {value});
      return;
    }
    std::string line;
    while (file->readLine(line, kMaxConfigLine)) {
      std::string entry = line;
      if (stripComments) {
        if (isCommentLine(entry)) continue;
        entry = trim(expandTabs(cutComment(entry)));
      }
      if (!trimView(entry).empty()) list.push_back(entry);
    }
    return;
  }
  list.push_back(unquote(value));
}

// Adds an entry to a tear-line, tagline or origin list of the profile.
void readProfileList(std::optional<std::vector<TextEntry>>& slot, const std::string& value) {
  std::string_view text = trimView(value);
  TextEntry entry;
  if (!text.empty() && (text[0] == '@' || text[0] == '<')) {
    entry.text = configuredPath(trimView(text.substr(1)));
    entry.kind = kTextEntryFile;
    if (!fileExists(entry.text)) {
      report(Text::FileNotFound, {entry.text});
      return;
    }
  } else {
    entry.text = unquote(value);
    entry.kind = kTextEntryLiteral;
  }
  if (!slot) slot.emplace();
  slot->push_back(std::move(entry));
}

// Address-book lines: the value cut at its first seven commas.
std::vector<std::string> bookParts(const std::string& value) {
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

void readAddressBookLine(const LineContext& where, const std::string& value, bool gatewayForm) {
  std::vector<std::string> parts = bookParts(value);
  size_t maxParts = gatewayForm ? 6 : 5;
  if (parts.size() < 2 || parts.size() > maxParts) {
    badCount(where);
    return;
  }
  const Settings& s = settings();
  AddressBookEntry entry;
  entry.nickname = parts[0];
  auto part = [&](size_t i) -> std::optional<std::string> {
    if (i >= parts.size()) return std::nullopt;
    return unquote(parts[i]);
  };
  if (!gatewayForm) {
    entry.fullName = *part(1);
    if (parts.size() > 2) parseFullAddress(entry.address, parts[2]);
    entry.subject = part(3);
    if (parts.size() > 4) entry.attributes = readAttributes(parts[4]);
  } else {
    entry.greetingName = part(1);
    entry.subject = part(2);
    entry.fullName = parts.size() > 3 ? *part(3) : s.gatewayName;
    if (parts.size() > 4) {
      parseFullAddress(entry.address, parts[4]);
    } else {
      entry.address = s.gatewayAddress;
    }
    if (parts.size() > 5) entry.attributes = readAttributes(parts[5]);
  }
  settings().addressBook.push_back(std::move(entry));
}

std::vector<std::string> profilePatterns(const std::string& value) {
  std::vector<std::string> patterns;
  for (const Token& token : splitTokens(value, 31)) {
    std::string pattern = trim(token.text);
    if (!pattern.empty()) patterns.push_back(pattern);
  }
  return patterns;
}

// Bit number of a node type or flag name: "B3", or a power of two.
int nodeBit(const std::string& text) {
  if (!text.empty() && (text[0] == 'B' || text[0] == 'b')) {
    int32_t bit = readNumber(text.substr(1));
    return bit >= 0 && bit <= 15 ? bit : -1;
  }
  int32_t value = readNumber(text);
  for (int bit = 0; bit <= 15; ++bit) {
    if (value == (1 << bit)) return bit;
  }
  return -1;
}

void addHighlightRule(SettingsProfile& profile, uint8_t kind, const LineContext& where,
                      const std::string& value) {
  std::vector<std::string> parts;
  if (!trimView(value).empty()) {
    size_t start = 0;
    for (;;) {
      size_t comma = value.find(',', start);
      parts.push_back(value.substr(start, comma == std::string::npos ? std::string::npos
                                                                     : comma - start));
      if (comma == std::string::npos) break;
      start = comma + 1;
    }
  }
  if (parts.empty() || parts.size() > 3) {
    badCount(where);
    return;
  }
  HighlightRule rule;
  rule.kind = kind;
  rule.namePattern = parts[0];
  rule.addressPattern = "*";
  rule.mode = 4;
  if (parts.size() >= 2) rule.addressPattern = trim(parts[1]);
  if (parts.size() == 2) {
    uint16_t crc = wordCrc(trim(parts[1]));
    bool modeWord = crc == word::kShow || crc == word::kBlank || crc == word::kSkip ||
                    crc == word::kIgnore || crc == word::kNone;
    rule.mode = modeWord ? crc : 4;
  }
  if (parts.size() == 3) rule.mode = wordCrc(trim(parts[2]));
  profile.highlightRules.push_back(std::move(rule));
}

int highlightWordIndex(const std::string& text) {
  switch (wordCrc(text)) {
    case word::kShow: return 0;
    case word::kBlank: return 1;
    case word::kSkip: return 2;
    case word::kIgnore: return 3;
    case word::kNone: return 4;
    default: return -1;
  }
}

}  // namespace

ConfigReader::ConfigReader() = default;
ConfigReader::~ConfigReader() = default;

SettingsProfile& ConfigReader::profileTarget() {
  return openProfile_ ? *openProfile_ : defaultProfile();
}

void ConfigReader::beginProfile(const std::string& value) {
  if (openProfile_) endProfile();
  openProfile_ = std::make_unique<SettingsProfile>(defaultProfile());
  openProfile_->highlightRules.clear();
  openProfile_->tearLines.reset();
  openProfile_->taglines.reset();
  openProfile_->origins.reset();
  openPatterns_.clear();
  std::string_view text = trimView(value);
  if (!text.empty() && text.back() != ':') openPatterns_ = profilePatterns(value);
}

bool ConfigReader::endProfile() {
  if (!openProfile_) return false;
  Settings& s = settings();
  s.profiles.push_back(std::move(openProfile_));
  registrations_.push_back({std::move(openPatterns_), s.profiles.back().get()});
  openPatterns_.clear();
  return true;
}

void ConfigReader::readConfigFile(const std::string& path) {
  std::unique_ptr<File> file = openShared(path, "rb");
  if (!file) {
    report(Text::CannotOpenFile, path, 0, {path});
    return;
  }
  includeStack_.push_back(fullPath(path).value_or(path));
  std::string raw;
  int lineNumber = 0;
  bool skip = false;
  while (file->readLine(raw, kMaxConfigLine)) {
    ++lineNumber;
    if (isCommentLine(raw)) continue;
    std::string line = expandTabs(cutComment(raw));
    std::string keyword, value;
    if (!splitKeyword(line, keyword, value)) continue;
    if (equalsNoCase(keyword, "IF") || equalsNoCase(keyword, "ELIF") ||
        equalsNoCase(keyword, "ELSEIF")) {
      skip = !conditionTrue(value);
      continue;
    }
    if (equalsNoCase(keyword, "ELSE")) {
      skip = !skip;
      continue;
    }
    if (equalsNoCase(keyword, "ENDIF")) {
      skip = false;
      continue;
    }
    if (equalsNoCase(keyword, "IGNORE")) {
      skip = !skip;
      continue;
    }
    if (skip) continue;
    LineContext where{path, lineNumber, keyword};
    dispatch(where, value);
  }
  includeStack_.pop_back();
}

void ConfigReader::processLine(const std::string& file, int lineNumber, const std::string& raw) {
  if (isCommentLine(raw)) return;
  std::string line = expandTabs(cutComment(raw));
  std::string keyword, value;
  if (!splitKeyword(line, keyword, value)) return;
  dispatch(LineContext{file, lineNumber, keyword}, value);
}

void ConfigReader::dispatch(const LineContext& where, const std::string& value) {
  Keyword id = Keyword::None;
  char first = asciiUpper(where.keyword[0]);
  if (first == 'A' || (first >= 'C' && first <= 'X')) id = findKeyword(where.keyword);
  if (id == Keyword::None) {
    report(Text::ConfigUnknownKeyword, where.file, where.line,
           {where.file, where.keyword, where.line});
    return;
  }
  Settings& s = settings();
  SettingsProfile& p = profileTarget();
  const std::string& v = value;
  switch (id) {
    case Keyword::None:
    case Keyword::Ignored:
    case Keyword::Ignored2:
      break;

    // Addresses and identities.
    case Keyword::Address:
    case Keyword::Aka: {
      FidoAddress address;
      parseFullAddress(address, v);
      s.akaList.push_back(address);
      break;
    }
    case Keyword::AkaMatch: {
      std::string_view text = trimView(v);
      size_t space = text.find_first_of(" \t");
      std::string address = space == std::string_view::npos ? "" : trim(text.substr(space));
      if (space == std::string_view::npos || address.empty()) {
        badValue(where, v);
        break;
      }
      AkaPattern pattern;
      pattern.pattern = std::string(text.substr(0, space));
      parseFullAddress(pattern.address, address);
      s.akaMatchList.push_back(std::move(pattern));
      break;
    }
    case Keyword::UserName: {
      size_t comma = v.find(',');
      Identity identity;
      identity.name = unquote(trimView(v.substr(0, comma)));
      if (comma != std::string::npos) {
        std::string_view rest = trimView(std::string_view(v).substr(comma + 1));
        parseFullAddress(identity.address, rest.substr(0, rest.find_first_of(" \t")));
      }
      if (profileOpen()) {
        p.identity = std::move(identity);
      } else {
        s.identities.push_back(std::move(identity));
      }
      break;
    }
    case Keyword::AddressBookLine: readAddressBookLine(where, v, false); break;
    case Keyword::GatewayBookLine: readAddressBookLine(where, v, true); break;
    case Keyword::AddressBookFile: {
      std::string name = configuredPath(v);
      std::unique_ptr<File> file = openShared(name, "rb");
      if (!file) {
        report(Text::CannotOpenFile, where.file, where.line, {name});
        break;
      }
      std::string line;
      int number = 0;
      while (file->readLine(line, kMaxConfigLine)) {
        ++number;
        if (trimView(line).empty()) continue;
        readAddressBookLine(LineContext{name, number, where.keyword}, line, false);
      }
      break;
    }
    case Keyword::Gateway: {
      std::vector<Token> tokens = splitTokens(v, 3);
      if (tokens.size() != 2) {
        badCount(where);
        break;
      }
      s.gatewayName = tokens[0].text;
      parseFullAddress(s.gatewayAddress, tokens[1].text);
      break;
    }

    // Areas.
    case Keyword::AreaDefinition: readAreaDefinition(where, v); break;
    case Keyword::AreaChange: readAreaChange(where, v); break;
    case Keyword::AreaSeparator: readAreaSeparator(where, v); break;
    case Keyword::AreaFile: {
      std::vector<Token> tokens = splitTokens(v, 3);
      if (tokens.size() != 2) {
        badCount(where);
        break;
      }
      uint16_t kind = wordCrc(tokens[0].text);
      std::string path = configuredPath(tokens[1].text);
      if (kind == word::kConfigFile) {
        includeFile(where, path);
      } else if (isTosserImportKind(kind)) {
        if (TosserImporter importer = tosserImporter()) {
          importer(kind, path);
        } else {
          importTosserConfig(kind, path);
        }
      } else {
        badValue(where, tokens[0].text);
      }
      break;
    }
    case Keyword::ExcludedAreas: readTextList(where, v, s.excludedAreas, true); break;
    case Keyword::FirstPassAreas: readTextList(where, v, s.firstPassAreas, true); break;
    case Keyword::FirstPassExcluded: readTextList(where, v, s.firstPassExcluded, true); break;
    case Keyword::FirstPassReincluded: readTextList(where, v, s.firstPassReincluded, true); break;
    case Keyword::SecondPassAreas: readTextList(where, v, s.secondPassAreas, true); break;
    case Keyword::SecondPassExcluded: readTextList(where, v, s.secondPassExcluded, true); break;
    case Keyword::SecondPassReincluded:
      readTextList(where, v, s.secondPassReincluded, true);
      break;
    case Keyword::GroupOrder: {
      s.groupOrder.clear();
      for (size_t i = 0; i < v.size(); ++i) {
        if (v[i] == '#' && i + 1 < v.size() && v[i + 1] >= '0' && v[i + 1] <= '9') {
          int number = 0;
          while (i + 1 < v.size() && v[i + 1] >= '0' && v[i + 1] <= '9') {
            number = std::min(number * 10 + (v[++i] - '0'), 100000);
          }
          s.groupOrder.push_back(number + 255);
        } else {
          s.groupOrder.push_back(static_cast<uint8_t>(v[i]));
        }
      }
      break;
    }
    case Keyword::AreaSortMode: {
      int mode = readNumber(v) & 0x0F;
      int asSigned = mode >= 8 ? mode - 16 : mode;
      if (asSigned < 1 || mode == 7)
        report(Text::ConfigBadSortMode, where.file, where.line, {where.file, mode, where.line});
      s.areaSortMode = static_cast<uint8_t>(mode);
      break;
    }
    case Keyword::AreaListStyle:
      switch (wordCrc(v)) {
        case word::kAll: s.areaListStyle = 1; break;
        case word::kTagged: s.areaListStyle = 2; break;
        case word::kNewMail: s.areaListStyle = 4; break;
        case word::kTaggedNewMail: s.areaListStyle = 6; break;
        default: badValue(where, v); break;
      }
      break;
    case Keyword::AreaListLayout: s.areaListLayout = v; break;
    case Keyword::KeepLastRead: s.keepLastRead = readFlag(v); break;
    case Keyword::AreaListSecondPane: s.areaListSecondPane = readFlag(v); break;
    case Keyword::AreaListWrap: s.areaListWrap = readFlag(v); break;

    // Attribute masks.
    case Keyword::EchomailAttributes: s.echomailDefaultAttributes = readAttributes(v); break;
    case Keyword::NetmailAttributes: s.netmailDefaultAttributes = readAttributes(v); break;
    case Keyword::LocalAttributes: s.localDefaultAttributes = readAttributes(v); break;
    case Keyword::CrossReplyAttributes: s.crossReplyAttributes = readAttributes(v); break;
    case Keyword::ProfileAttributes: p.defaultAttributes = readAttributes(v); break;

    // Paths and files.
    case Keyword::Include: includeFile(where, configuredPath(v)); break;
    case Keyword::HomeDirectory: s.homeDirectory = configuredDirectory(v); break;
    case Keyword::KeyBindingFile: {
      std::string path = configuredDirectory(v);
      if (path.size() > 249) {
        badValue(where, v);
        break;
      }
      s.keyBindingFile = path;
      break;
    }
    case Keyword::HudsonPath: s.hudsonPath = configuredDirectory(v); break;
    case Keyword::HudsonBasePath: s.hudsonBasePath = configuredDirectory(v); break;
    case Keyword::JamLogDirectory:
      s.jamLogDirectory = configuredDirectory(v);
      jamLogDirectorySet = true;
      break;
    case Keyword::MsgLastReadName: s.msgLastReadName = expandVariables(v); break;
    case Keyword::EchotossLogName: s.echotossLogName = configuredPath(v); break;
    case Keyword::ExternalEditorFile: s.externalEditorFile = configuredPath(v); break;
    case Keyword::ExternalEditor: {
      std::string text = expandVariables(v);
      size_t space = text.find(' ');
      s.externalEditorProgram = configuredPath(text.substr(0, space));
      s.externalEditorArguments = space == std::string::npos ? "" : trim(text.substr(space + 1));
      break;
    }
    case Keyword::InsertFilePath: p.insertFilePath = configuredPath(v); break;
    case Keyword::WriteFilePath: p.writeFilePath = configuredPath(v); break;
    case Keyword::TemplateFile: p.templateFile = configuredPath(v); break;
    case Keyword::ExportFile: p.exportFile = configuredPath(v); break;
    case Keyword::Nodelist: readNodelist(where, v); break;

    // Numbers.
    case Keyword::HudsonSizeWarning: s.hudsonSizeWarning = static_cast<uint32_t>(readNumber(v)); break;
    case Keyword::HudsonUserNumber: s.hudsonUserNumber = static_cast<uint32_t>(readNumber(v)); break;
    case Keyword::SquishUserNumber: s.squishUserNumber = static_cast<uint32_t>(readNumber(v)); break;
    case Keyword::MsgLastReadNumber: s.msgLastReadNumber = static_cast<uint32_t>(readNumber(v)); break;
    case Keyword::UtcOffset: s.utcOffset = static_cast<int16_t>(readNumber(v)); break;
    case Keyword::LineWidth: p.lineWidth = std::max<int32_t>(readNumber(v), 32); break;
    case Keyword::QuoteWidth: p.quoteWidth = std::max<int32_t>(readNumber(v), 32); break;
    case Keyword::TextStartColumn: p.textStartColumn = std::max<int32_t>(readNumber(v), 1); break;
    case Keyword::InternetHeaderWidth: {
      int32_t width = readNumber(v);
      p.internetHeaderWidth = width < 1 ? screenWidth + width : width;
      break;
    }

    // Plain texts.
    case Keyword::NetmailAreaTag: p.netmailAreaTag = v; break;
    case Keyword::ProfileText10: p.profileText10 = v; break;
    case Keyword::AreaKludgeTag: p.areaKludgeTag = v; break;
    case Keyword::Charset: p.charset = v; break;
    case Keyword::DefaultRecipient: p.defaultRecipient = v; break;
    case Keyword::QuotePrefix: p.quotePrefix = unquote(v); break;
    case Keyword::InsertHeader: p.insertHeader = v; break;
    case Keyword::InsertFooter: p.insertFooter = v; break;
    case Keyword::MarkupCharacters: s.markupCharacters = v; break;
    case Keyword::WordDelimiters: s.wordDelimiters = v; break;

    // Lists.
    case Keyword::HiddenLinePrefix: s.hiddenLinePrefixes.push_back(unquote(v)); break;
    case Keyword::RobotName: s.robotNames.push_back(unquote(v)); break;
    case Keyword::ExtraStartupFile: s.extraStartupFiles.push_back(unquote(v)); break;
    case Keyword::FileExtensions: {
      size_t start = 0;
      while (start < v.size()) {
        size_t end = v.find_first_of(", \t", start);
        if (end == std::string::npos) end = v.size();
        std::string part = unquote(v.substr(start, end - start));
        if (!part.empty() && part[0] == '.') s.fileExtensions.push_back(part);
        start = end + 1;
      }
      break;
    }
    case Keyword::EditorReplacement:
    case Keyword::PathReplacement: {
      std::vector<Token> tokens = splitTokens(v, 3);
      if (tokens.size() != 2) {
        badCount(where);
        break;
      }
      auto& list = id == Keyword::EditorReplacement ? s.editorReplacements : s.pathReplacements;
      list.push_back({tokens[0].text, tokens[1].text});
      break;
    }
    case Keyword::MonthNames: {
      std::vector<Token> tokens = splitTokens(v, 13);
      if (tokens.size() != 12) {
        badCount(where);
        break;
      }
      for (size_t i = 0; i < 12; ++i) s.monthNames[i] = tokens[i].text.substr(0, 3);
      break;
    }
    case Keyword::Invalidate: {
      std::vector<Token> tokens = splitTokens(v, 3);
      if (tokens.size() != 2) {
        badCount(where);
        break;
      }
      switch (wordCrc(tokens[0].text)) {
        case word::kOrigin: s.invalidatedOrigin = tokens[1].text; break;
        case word::kTearLine: s.invalidatedTearLine = tokens[1].text; break;
        case word::kSeenBy: s.invalidatedSeenBy = tokens[1].text; break;
        default: badValue(where, v); break;
      }
      break;
    }
    case Keyword::TearLines: readProfileList(p.tearLines, v); break;
    case Keyword::Taglines: readProfileList(p.taglines, v); break;
    case Keyword::Origins: readProfileList(p.origins, v); break;
    case Keyword::NodeTypeName:
    case Keyword::NodeFlagName: {
      std::vector<Token> tokens = splitTokens(v, 3);
      if (tokens.size() != 2) {
        badCount(where);
        break;
      }
      int bit = nodeBit(tokens[0].text);
      if (bit < 0) {
        badValue(where, tokens[0].text);
        break;
      }
      auto& names = id == Keyword::NodeTypeName ? s.nodeTypeNames : s.nodeFlagNames;
      names[static_cast<size_t>(bit)] = tokens[1].text;
      break;
    }
    case Keyword::PrinterStart:
    case Keyword::PrinterMessage: {
      std::string_view text = trimView(v);
      size_t space = text.find(' ');
      std::string port(text.substr(0, space));
      if (port.size() < 4 || port.size() > 5 || !equalsNoCase(port.substr(0, 3), "LPT") ||
          port[3] < '1' || port[3] > '8') {
        badValue(where, port);
        break;
      }
      if (space == std::string_view::npos) break;
      std::string rest(text.substr(space + 1));
      auto& strings = id == Keyword::PrinterStart ? s.printerStartStrings : s.printerMessageStrings;
      strings[static_cast<size_t>(port[3] - '1')] = rest;
      break;
    }
    case Keyword::Semaphore: readSemaphore(where, v); break;

    // Highlighting.
    case Keyword::HighlightSender: addHighlightRule(p, kHighlightSender, where, v); break;
    case Keyword::HighlightRecipient: addHighlightRule(p, kHighlightRecipient, where, v); break;
    case Keyword::HighlightBoth: addHighlightRule(p, kHighlightBoth, where, v); break;
    case Keyword::HighlightFourth: {
      std::vector<Token> tokens = splitTokens(v, 3);
      if (tokens.empty() || tokens.size() > 2) {
        badValue(where, v);
        break;
      }
      HighlightRule rule;
      rule.kind = kHighlightFourth;
      rule.namePattern = tokens[0].text;
      rule.addressPattern = "*";
      rule.mode = 4;
      if (tokens.size() == 2) {
        int index = highlightWordIndex(tokens[1].text);
        rule.mode = static_cast<uint16_t>(index >= 0 ? index : p.highlightMode);
      }
      p.highlightRules.push_back(std::move(rule));
      break;
    }
    case Keyword::HighlightMode: {
      int index = highlightWordIndex(v);
      if (index < 0) {
        badValue(where, v);
        break;
      }
      p.highlightMode = static_cast<uint8_t>(index);
      break;
    }

    // Choices.
    case Keyword::ProfileChoice: {
      int choice = -1;
      switch (wordCrc(v)) {
        case word::kNo: choice = 0; break;
        case word::kYes: choice = 1; break;
        case word::kScan: choice = 2; break;
        default: break;
      }
      if (choice < 0) {
        badValue(where, v);
        break;
      }
      p.profileFlags = static_cast<uint8_t>((p.profileFlags & 0x3F) | (choice << 6));
      break;
    }
    case Keyword::CarbonCopyMode: {
      int mode = -1;
      switch (wordCrc(v)) {
        case word::kNo: mode = 3; break;
        case word::kYes: mode = 0; break;
        case word::kAsk: mode = 1; break;
        default: break;
      }
      if (mode < 0) {
        badValue(where, v);
        break;
      }
      s.optionFlags = static_cast<uint8_t>((s.optionFlags & 0x9F) | (mode << 5));
      break;
    }
    case Keyword::ListChoice: {
      int choice = -1;
      switch (wordCrc(v)) {
        case word::kNo: choice = 0; break;
        case word::kYes: choice = 1; break;
        case word::kAsk: choice = 2; break;
        default: break;
      }
      if (choice < 0) {
        badValue(where, v);
        break;
      }
      p.listFlags = static_cast<uint8_t>((p.listFlags & 0xF9) | (choice << 1));
      break;
    }
    case Keyword::MarkupMode: {
      int mode = -1;
      switch (wordCrc(v)) {
        case word::kIgnore: mode = 0; break;
        case word::kShow: mode = 1; break;
        case word::kHide: mode = 2; break;
        case word::kSpace: mode = 3; break;
        default: break;
      }
      if (mode < 0) {
        badValue(where, v);
        break;
      }
      s.optionFlags2 = static_cast<uint8_t>((s.optionFlags2 & 0xC7) | (mode << 3));
      break;
    }

    // Flag bits.
    case Keyword::ProfileFlag0: setBit(p.profileFlags, 0, readFlag(v)); break;
    case Keyword::ProfileFlag1: setBit(p.profileFlags, 1, readFlag(v)); break;
    case Keyword::ProfileFlag2: setBit(p.profileFlags, 2, readFlag(v)); break;
    case Keyword::ProfileFlag3: setBit(p.profileFlags, 3, readFlag(v)); break;
    case Keyword::ProfileFlag4: setBit(p.profileFlags, 4, readFlag(v)); break;
    case Keyword::ProfileFlag5: setBit(p.profileFlags, 5, readFlag(v)); break;
    case Keyword::MiscFlag0: setBit(p.miscFlags, 0, readFlag(v)); break;
    case Keyword::MiscFlag1: setBit(p.miscFlags, 1, readFlag(v)); break;
    case Keyword::EditorFlag0: setBit(p.editorFlags, 0, readFlag(v)); break;
    case Keyword::EditorFlag2: setBit(p.editorFlags, 2, readFlag(v)); break;
    case Keyword::EditorFlag3: setBit(p.editorFlags, 3, readFlag(v)); break;
    case Keyword::EditorFlag4: setBit(p.editorFlags, 4, readFlag(v)); break;
    case Keyword::EditorFlag5: setBit(p.editorFlags, 5, readFlag(v)); break;
    case Keyword::EditorFlag6: setBit(p.editorFlags, 6, readFlag(v)); break;
    case Keyword::EditorFlag7: setBit(p.editorFlags, 7, readFlag(v)); break;
    case Keyword::ListFlag0: setBit(p.listFlags, 0, readFlag(v)); break;
    case Keyword::ListFlag3: setBit(p.listFlags, 3, readFlag(v)); break;
    case Keyword::ListFlag4: setBit(p.listFlags, 4, readFlag(v)); break;
    case Keyword::ListFlag5: setBit(p.listFlags, 5, readFlag(v)); break;
    case Keyword::ListFlag6: setBit(p.listFlags, 6, readFlag(v)); break;
    case Keyword::ListFlag7: setBit(p.listFlags, 7, readFlag(v)); break;
    case Keyword::ReaderFlag0: setBit(p.readerFlags, 0, readFlag(v)); break;
    case Keyword::ReaderFlag1: setBit(p.readerFlags, 1, readFlag(v)); break;
    case Keyword::HeaderFlag0: setBit(p.headerFlags, 0, readFlag(v)); break;
    case Keyword::HeaderFlag1: setBit(p.headerFlags, 1, readFlag(v)); break;
    case Keyword::HeaderFlag2: setBit(p.headerFlags, 2, readFlag(v)); break;
    case Keyword::HeaderFlag3: setBit(p.headerFlags, 3, readFlag(v)); break;
    case Keyword::OptionFlag0: setBit(s.optionFlags, 0, readFlag(v)); break;
    case Keyword::OptionFlag1: setBit(s.optionFlags, 1, readFlag(v)); break;
    case Keyword::OptionFlag2: setBit(s.optionFlags, 2, readFlag(v)); break;
    case Keyword::OptionFlag3: setBit(s.optionFlags, 3, readFlag(v)); break;
    case Keyword::OptionFlag4: setBit(s.optionFlags, 4, readFlag(v)); break;
    case Keyword::OptionFlag7: setBit(s.optionFlags, 7, readFlag(v)); break;
    case Keyword::OptionFlag2Bit0: setBit(s.optionFlags2, 0, readFlag(v)); break;
    case Keyword::OptionFlag2Bit1: setBit(s.optionFlags2, 1, readFlag(v)); break;
    case Keyword::OptionFlag2Bit2: setBit(s.optionFlags2, 2, readFlag(v)); break;

    // Profiles.
    case Keyword::BeginProfile: beginProfile(v); break;
    case Keyword::ProfileMember:
      if (profileOpen()) {
        for (std::string& pattern : profilePatterns(v)) openPatterns_.push_back(std::move(pattern));
      }
      break;
    case Keyword::EndProfile:
      if (!endProfile()) {
        report(Text::ConfigGroupNotBegun, where.file, where.line,
               {where.file, where.keyword, where.line});
      }
      break;

    case Keyword::Colour: readColourLine(where, v); break;
  }
}

void ConfigReader::includeFile(const LineContext& where, const std::string& path) {
  std::string full = fullPath(path).value_or(path);
  bool cycle = std::find(includeStack_.begin(), includeStack_.end(), full) != includeStack_.end();
  if (cycle || static_cast<int>(includeStack_.size()) > kMaxIncludeDepth) {
    badValue(where, path);
    return;
  }
  readConfigFile(path);
}

void ConfigReader::readNodelist(const LineContext& where, const std::string& value) {
  Settings& s = settings();
  std::vector<Token> tokens = splitTokens(value, 5);
  if (tokens.empty()) {
    badCount(where);
    return;
  }
  uint16_t kind = wordCrc(tokens[0].text);
  size_t needed = 0;
  switch (kind) {
    case word::kVersion7: needed = 4; break;
    case word::kFrontDoor:
    case word::kCompiled:
    case word::kFidoUserList:
    case word::kFidoUser: needed = 2; break;
    default:
      s.nodelistKind = 0;
      badValue(where, tokens[0].text);
      return;
  }
  if (tokens.size() != needed) {
    badCount(where);
    return;
  }
  s.nodelistKind = kind == word::kFidoUser ? word::kFidoUserList : kind;
  std::string path = configuredPath(tokens[1].text);
  if (kind == word::kVersion7) {
    stripTrailingSeparator(path);
    s.nodelistDataName = tokens[2].text.substr(0, 12);
    s.nodelistIndexName = tokens[3].text.substr(0, 12);
  }
  s.nodelistPath = path.substr(0, 79);
}

void ConfigReader::readSemaphore(const LineContext& where, const std::string& value) {
  Settings& s = settings();
  std::vector<Token> tokens = splitTokens(value, 4);
  if (tokens.size() < 2) {
    badCount(where);
    return;
  }
  uint16_t kind = wordCrc(tokens[0].text);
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
        badCount(where);
        return;
      }
      SemaphoreEntry entry;
      entry.kind = kind;
      entry.fileName = configuredPath(tokens[2].text);
      uint16_t selector = wordCrc(tokens[1].text);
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
      badValue(where, tokens[0].text);
      return;
  }
}

}  // namespace vt
