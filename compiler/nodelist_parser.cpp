/*
 * Parses nodelist and point-list lines into entries for the compiler. NodelistParser carries zone,
 * net, node and point from line to line, and Zone, Region, Host and Boss lines set that context.
 * parse reports an entry only for a node or point line, and only once zone and net are known and
 * the zone is not 0. passesFilters and entryAddressText apply the configuration's address
 * patterns.
 */
#include "compiler/nodelist_parser.h"

#include <vector>

#include "base/text_helpers.h"
#include "fido/address.h"
#include "nodelist/nodelist_line.h"

namespace vt {

namespace {

constexpr int kMaxNumber = 32767;
constexpr std::string_view kBlanks = " \t";

std::string_view trimBlanks(std::string_view text) {
  size_t start = text.find_first_not_of(kBlanks);
  if (start == std::string_view::npos) return {};
  size_t end = text.find_last_not_of(kBlanks);
  return text.substr(start, end - start + 1);
}

// [zone:]net/node[.point][@domain], every number within 0..32767.
bool isAddressText(std::string_view text) {
  // The domain is ignored. digits counts the digits since the last separator, and each separator
  // needs digits before it. "2:240/1.5@fidonet" and "240/1" pass; "2:240" and "2::240/1" fail.
  size_t at = text.find('@');
  if (at != std::string_view::npos) text = text.substr(0, at);
  size_t digits = 0;
  int value = 0;
  bool sawColon = false;
  bool sawSlash = false;
  bool sawDot = false;
  for (char c : text) {
    if (c >= '0' && c <= '9') {
      value = value * 10 + (c - '0');
      if (++digits > 5 || value > kMaxNumber) return false;
      continue;
    }
    if (digits == 0) return false;
    // A colon is allowed only before the slash, and a dot only after it.
    if (c == ':' && !sawColon && !sawSlash) {
      sawColon = true;
    } else if (c == '/' && !sawSlash) {
      sawSlash = true;
    } else if (c == '.' && sawSlash && !sawDot) {
      sawDot = true;
    } else {
      return false;
    }
    digits = 0;
    value = 0;
  }
  return sawSlash && digits > 0;
}

}  // namespace

bool readNodelistNumber(std::string_view text, int& number) {
  size_t at = 0;
  while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
  bool negative = false;
  // A minus sign is accepted only for zero: "-0" gives 0, while "-5" fails.
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
  long value = 0;
  size_t digits = 0;
  for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at, ++digits) {
    value = value * 10 + (text[at] - '0');
    if (value > kMaxNumber) return false;
  }
  // Anything after the digits is ignored, so " 12abc" gives 12; on failure number is left
  // unchanged.
  if (digits == 0 || (negative && value != 0)) return false;
  number = static_cast<int>(value);
  return true;
}

std::string entryAddressText(const ParsedEntry& entry) {
  // The point is always written, so a node gives "2:240/1.0".
  return std::to_string(entry.zone) + ":" + std::to_string(entry.net) + "/" +
         std::to_string(entry.node) + "." + std::to_string(entry.point);
}

bool passesFilters(const std::string& addressText, const std::vector<std::string>& include,
                   const std::vector<std::string>& exclude) {
  // A match with any include pattern wins over every exclude pattern; an address matching neither
  // also passes.
  for (const std::string& pattern : include)
    if (wildMatch(addressText, pattern)) return true;
  for (const std::string& pattern : exclude)
    if (wildMatch(addressText, pattern)) return false;
  return true;
}

NodelistParser::NodelistParser(ListFormat format, int defaultZone)
    : format_(format), defaultZone_(defaultZone), zone_(defaultZone) {}

bool NodelistParser::setBoss(std::string_view addressText) {
  addressText = trimBlanks(addressText);
  // A bad boss address clears both flags, so the following points are dropped until a valid boss
  // line appears.
  zoneKnown_ = netKnown_ = isAddressText(addressText);
  if (!zoneKnown_) return false;
  // The domain is cut off before parsing, and defaults carries defaultZone_ into parseAddress.
  addressText = addressText.substr(0, addressText.find('@'));
  FidoAddress defaults;
  defaults.zone = static_cast<int16_t>(defaultZone_);
  FidoAddress boss;
  parseAddress(boss, addressText, defaults);
  zone_ = boss.zone;
  net_ = boss.net;
  node_ = boss.node;
  point_ = 0;
  return true;
}

bool NodelistParser::parseNodelist(std::string_view keyword, std::string_view numberText) {
  int number = 0;
  bool valid = readNodelistNumber(numberText, number);
  if (keyword.empty()) {
    // A node line without keyword; it is the node itself, not a point.
    if (!valid) return false;
    node_ = number;
    point_ = 0;
    return true;
  }
  if (equalsNoCase(keyword, "ZONE")) {
    zoneKnown_ = netKnown_ = valid;
    if (!valid) return false;
    // A Zone line also sets the net to the zone number, so a Zone line numbered 2 gives 2:2/0.
    zone_ = net_ = number;
    node_ = point_ = 0;
  } else if (equalsNoCase(keyword, "REGION") || equalsNoCase(keyword, "HOST")) {
    netKnown_ = valid;
    if (!valid) return false;
    net_ = number;
    node_ = point_ = 0;
  } else if (equalsNoCase(keyword, "POINT")) {
    if (!valid) return false;
    point_ = number;
  } else {
    if (!valid) return false;
    node_ = number;
    point_ = 0;
  }
  return true;
}

bool NodelistParser::parsePointList(std::string_view keyword, std::string_view numberText,
                                    std::string_view addressText) {
  // In Points24 lists, Region lines are skipped and a Host line takes the boss address from the
  // system-name field. In other lists, a Boss line carries it in the number field. None of these
  // lines is an entry.
  if (format_ == ListFormat::kPoints24) {
    if (equalsNoCase(keyword, "REGION")) return false;
    if (equalsNoCase(keyword, "HOST")) {
      setBoss(addressText);
      return false;
    }
  } else if (equalsNoCase(keyword, "BOSS")) {
    setBoss(numberText);
    return false;
  }
  int number = 0;
  if (!readNodelistNumber(numberText, number)) return false;
  point_ = number;
  return true;
}

bool NodelistParser::parse(std::string_view line, ParsedEntry& entry) {
  size_t start = line.find_first_not_of(kBlanks);
  if (start == std::string_view::npos) return false;
  std::vector<std::string_view> fields = splitNodelistFields(line.substr(start), kFieldPhone + 1);
  auto field = [&fields](size_t index) {
    return index < fields.size() ? fields[index] : std::string_view();
  };
  // A line needs at least the number field to be considered.
  if (fields.size() <= kFieldNumber) return false;
  std::string_view keyword = trimBlanks(field(kFieldKeyword));
  bool isEntry = format_ == ListFormat::kNodelist
                     ? parseNodelist(keyword, field(kFieldNumber))
                     : parsePointList(keyword, field(kFieldNumber), field(kFieldSystemName));
  if (!isEntry || !zoneKnown_ || !netKnown_ || zone_ == 0) return false;

  std::string_view systemName = field(kFieldSystemName);
  std::string_view location = field(kFieldLocation);
  std::string sysop(trimBlanks(underscoresToSpaces(field(kFieldSysop))));
  if (trimBlanks(systemName).empty() || trimBlanks(location).empty() || sysop.empty()) return false;

  entry.zone = static_cast<uint16_t>(zone_);
  entry.net = static_cast<uint16_t>(net_);
  entry.node = static_cast<uint16_t>(node_);
  entry.point = static_cast<uint16_t>(point_);
  // Fields are views into line, so this is the system name's offset from the start of the
  // untrimmed line.
  entry.systemNamePosition = static_cast<size_t>(systemName.data() - line.data());
  entry.sysopName = std::move(sysop);
  return true;
}

}  // namespace vt
