// Text area lists: Squish-style area lines, keyword area files, path-tag
// lists, the sectioned bbtarea.ini and description lists.
#include "base/text_helpers.h"
#include "config/area_list.h"
#include "config/config_text.h"
#include "config/import_support.h"
#include "config/settings.h"
#include "config/tosser_import.h"

namespace vt {

namespace {

// Read limits passed to readLine: the short one for line lists and bbtarea.ini, the long one for
// keyword area files and description lists.
constexpr size_t kShortLine = 1023;
constexpr size_t kLongLine = 8191;

// Skips spaces and tabs only; any other white space stays.
std::string_view skipBlanks(std::string_view text) {
  size_t at = 0;
  while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
  return text.substr(at);
}

// A configuration-style line: comment lines skipped, comments cut; false for
// a line that holds nothing. With pathFirst, a line may begin with an
// absolute path or an environment reference (`/` and `%` begin paths there,
// not comments).
bool configurationLine(const std::string& raw, std::string& line, bool pathFirst = false) {
  // An empty line is rejected before raw[0] is read.
  if (raw.empty()) return false;
  bool pathStart = pathFirst && (raw[0] == '/' || raw[0] == '%');
  if (!pathStart && isCommentLine(raw)) return false;
  line = std::string(cutComment(raw));
  return !trimView(line).empty();
}

// Answers 0 for any word that is not an area keyword; the caller then skips the line.
uint8_t squishKind(std::string_view word) {
  if (equalsNoCase(word, "NetArea")) return kKindNetmail;
  if (equalsNoCase(word, "EchoArea")) return kKindEchomail;
  if (equalsNoCase(word, "LocalArea") || equalsNoCase(word, "BadArea") ||
      equalsNoCase(word, "DupeArea")) {
    return kKindLocal;
  }
  return 0;
}

uint8_t keywordAreaKind(std::string_view word) {
  if (equalsNoCase(word, "netmailarea")) return kKindNetmail;
  if (equalsNoCase(word, "echoarea")) return kKindEchomail;
  if (equalsNoCase(word, "badarea") || equalsNoCase(word, "dupearea") ||
      equalsNoCase(word, "localarea")) {
    return kKindLocal;
  }
  return 0;
}

// One section of bbtarea.ini while it is being read.
struct Section {
  // Set once a [name] header has been read. Keys are taken only while a section is open, so lines
  // before the first header are ignored.
  bool open = false;
  std::string name;
  int16_t board = 0;
  std::string description, path, origin;
  // These flags make the first DESC, PATH and ORIGIN of a section count. NR, BASETYP, GROUP, TYP
  // and MAINAKA take the last value given instead.
  bool hasDescription = false, hasPath = false, hasOrigin = false;
  char base = 0;
  char group = 'A';
  char type = 0;
  bool hasAddress = false;
  FidoAddress address;
};

// Runs at each new header and once at end of file. It drops a section that was never opened, has
// no name, or has a BASETYP letter other than H, J, N or S (any case). TYP E gives echomail, N
// gives netmail, and anything else gives a local area. Without MAINAKA the area uses the first
// configured address.
void addSection(const Section& section) {
  if (!section.open || section.name.empty()) return;
  uint8_t baseType = 0;
  switch (asciiUpper(section.base)) {
    case 'H':
      baseType = kBaseHudson;
      break;
    case 'J':
      baseType = kBaseJam;
      break;
    case 'N':
      baseType = kBaseMsg;
      break;
    case 'S':
      baseType = kBaseSquish;
      break;
    default:
      return;
  }
  std::unique_ptr<AreaRecord> area = newImportedArea();
  area->tag = section.name;
  area->description = section.description;
  area->board = section.board;
  area->setBaseType(baseType);
  area->path = section.path;
  if (baseType == kBaseHudson && area->path.empty()) area->path = settings().hudsonPath;
  setCharacterGroup(*area, section.group);
  char type = asciiUpper(section.type);
  area->setKind(type == 'E' ? kKindEchomail : type == 'N' ? kKindNetmail : kKindLocal);
  area->address = section.hasAddress ? section.address : firstConfiguredAddress();
  area->origin = section.origin;
  addArea(std::move(area));
}

}  // namespace

// A line needs at least a keyword, a tag and a path. At most ten tokens are split, so options past
// the seventh are never seen. Each area starts as a *.MSG base in group A with the first
// configured address. Options are applied in order, so a later base option overrides an earlier
// one. "EchoArea FOO /mail/foo -$gB" gives a Squish area FOO in group B.
void importSquishAreas(const std::string& path) {
  std::unique_ptr<platform::File> file = openImportFile(path);
  if (!file) return;
  std::string raw, line;
  while (file->readLine(raw, kShortLine)) {
    if (!configurationLine(raw, line)) continue;
    std::vector<Token> tokens = splitTokens(line, 10);
    if (tokens.size() < 3) continue;
    uint8_t kind = squishKind(tokens[0].text);
    if (kind == 0) continue;
    std::unique_ptr<AreaRecord> area = newImportedArea();
    area->tag = tokens[1].text;
    area->path = foreignDirectory(tokens[2].text);
    area->setKind(kind);
    area->setBaseType(kBaseMsg);
    setCharacterGroup(*area, 'A');
    area->address = firstConfiguredAddress();
    // Every option is read before the area is kept or dropped, so a "-0" anywhere in the line
    // drops it.
    bool skip = false;
    for (size_t i = 3; i < tokens.size(); ++i) {
      const std::string& option = tokens[i].text;
      if (option.starts_with("-$g")) {
        if (option.size() > 3) setCharacterGroup(*area, option[3]);
        area->setBaseType(kBaseSquish);
      } else if (option.starts_with("-$")) {
        area->setBaseType(kBaseSquish);
      } else if (option.starts_with("-f")) {
        area->setBaseType(kBaseMsg);
      } else if (option.starts_with("-0")) {
        skip = true;
      } else if (option.starts_with("-p")) {
        parseFullAddress(area->address, std::string_view(option).substr(2));
      }
    }
    if (!skip) addArea(std::move(area));
  }
}

void importKeywordAreas(const std::string& path) {
  std::unique_ptr<platform::File> file = openImportFile(path);
  if (!file) return;
  Settings& s = settings();
  std::string raw;
  while (file->readLine(raw, kLongLine)) {
    // Only a line starting with '#' counts as a comment here, and comments are not cut from the
    // other lines.
    if (raw.empty() || raw[0] == '#') continue;
    std::string line = expandTabs(raw);
    std::vector<Token> tokens = splitTokens(line, 6);
    if (tokens.empty()) continue;
    const std::string& keyword = tokens[0].text;
    if (equalsNoCase(keyword, "address")) {
      if (tokens.size() < 2) continue;
      FidoAddress address;
      parseFullAddress(address, tokens[1].text);
      // Each address line is appended in turn, and finishConfiguration later takes the first entry
      // of akaList as the main address.
      s.akaList.push_back(address);
      continue;
    }
    if (equalsNoCase(keyword, "msgbasedir")) {
      if (tokens.size() >= 2) s.hudsonPath = expandVariables(tokens[1].text);
      continue;
    }
    uint8_t kind = keywordAreaKind(keyword);
    // Needs a keyword, a tag, a path and at least one further token. A line whose path token is
    // "Passthrough" makes no area.
    if (kind == 0 || tokens.size() < 4 || equalsNoCase(tokens[2].text, "Passthrough")) continue;
    std::unique_ptr<AreaRecord> area = newImportedArea();
    area->tag = tokens[1].text;
    area->description = tokens[1].text;
    area->path = foreignDirectory(tokens[2].text);
    area->setBaseType(kBaseMsg);
    area->setKind(kind);
    setCharacterGroup(*area, 'A');
    for (size_t i = 3; i < tokens.size(); ++i) {
      if (equalsNoCase(tokens[i].text, "Squish")) {
        area->setBaseType(kBaseSquish);
      } else if (tokens[i].text == "-a" && i + 1 < tokens.size()) {
        parseFullAddress(area->address, tokens[++i].text);
      }
    }
    addArea(std::move(area));
  }
}

// The first token chooses the base. A token starting with 'P' makes no area. '!' gives Jam and '$'
// gives Squish, with the path taken from after the mark. A leading digit gives a Hudson board on
// the Hudson path. Anything else is a *.MSG directory. An optional third token sets the address.
void importPathTagList(const std::string& path) {
  std::unique_ptr<platform::File> file = openImportFile(path);
  if (!file) return;
  std::string raw, line;
  while (file->readLine(raw, kShortLine)) {
    // pathFirst lets a line that starts with an absolute path or a %NAME% reference through
    // instead of treating it as a comment.
    if (!configurationLine(raw, line, true)) continue;
    std::vector<Token> tokens = splitTokens(line, 6);
    if (tokens.size() < 2) continue;
    std::string base = tokens[0].text;
    if (base.empty() || base[0] == 'P') continue;
    std::unique_ptr<AreaRecord> area = newImportedArea();
    area->tag = tokens[1].text;
    area->setKind(kKindEchomail);
    setCharacterGroup(*area, 'A');
    if (base[0] == '!' || base[0] == '$') {
      area->setBaseType(base[0] == '!' ? kBaseJam : kBaseSquish);
      area->path = foreignDirectory(std::string_view(base).substr(1));
    } else if (base[0] >= '0' && base[0] <= '9') {
      area->setBaseType(kBaseHudson);
      // readNumber stops at the first non-digit, so "12abc" gives board 12.
      area->board = static_cast<int16_t>(readNumber(base));
      area->path = settings().hudsonPath;
    } else {
      area->setBaseType(kBaseMsg);
      area->path = foreignDirectory(base);
    }
    if (tokens.size() >= 3) {
      parseFullAddress(area->address, tokens[2].text);
    } else {
      area->address = firstConfiguredAddress();
    }
    addArea(std::move(area));
  }
}

void importBbtArea(const std::string& directory) {
  std::unique_ptr<platform::File> file = openImportFile(joinPath(directory, "bbtarea.ini"));
  if (!file) return;
  Section section;
  std::string raw;
  while (file->readLine(raw, kShortLine)) {
    std::string_view line = skipBlanks(raw);
    if (line.empty()) continue;
    if (line[0] == '[') {
      addSection(section);
      section = Section{};
      section.open = true;
      // The name runs from after '[' to the last ']'. For "[FOO] x" the ']' is at 4, which gives
      // "FOO". Without any ']' the rest of the line becomes the name.
      size_t close = line.rfind(']');
      section.name = std::string(line.substr(
          1, close == std::string_view::npos || close == 0 ? std::string_view::npos : close - 1));
      continue;
    }
    size_t equals = line.find('=');
    if (!section.open || equals == std::string_view::npos) continue;
    std::string_view key = trimView(line.substr(0, equals));
    // Only leading blanks are removed, so trailing blanks stay part of the value.
    std::string value(skipBlanks(line.substr(equals + 1)));
    if (equalsNoCase(key, "NR")) {
      section.board = static_cast<int16_t>(readNumber(value));
    } else if (equalsNoCase(key, "DESC")) {
      if (!section.hasDescription) section.description = value;
      section.hasDescription = true;
    } else if (equalsNoCase(key, "PATH")) {
      if (!section.hasPath) section.path = foreignDirectory(value);
      section.hasPath = true;
    } else if (equalsNoCase(key, "BASETYP")) {
      section.base = value.empty() ? 0 : value[0];
    } else if (equalsNoCase(key, "GROUP")) {
      if (!value.empty()) section.group = value[0];
    } else if (equalsNoCase(key, "TYP")) {
      section.type = value.empty() ? 0 : value[0];
    } else if (equalsNoCase(key, "MAINAKA")) {
      parseFullAddress(section.address, value);
      section.hasAddress = true;
    } else if (equalsNoCase(key, "ORIGIN")) {
      if (!section.hasOrigin) section.origin = value;
      section.hasOrigin = true;
    }
  }
  // The last section has no header after it to add it, so it is added here.
  addSection(section);
}

// The tag is the first word and the trimmed rest of the line is its description. Lines for tags
// that are not in the area list are ignored. A tag listed twice keeps the later description,
// because each line overwrites the one already there.
void importDescriptions(const std::string& path) {
  std::unique_ptr<platform::File> file = openImportFile(path);
  if (!file) return;
  std::string raw;
  while (file->readLine(raw, kLongLine)) {
    std::string_view line = skipBlanks(raw);
    if (line.empty() || line[0] == ';') continue;
    size_t end = line.find_first_of(" \t");
    if (end == std::string_view::npos) continue;  // a tag without a description
    std::string_view tag = line.substr(0, end);
    std::string_view description = trimView(line.substr(end));
    if (description.empty()) continue;
    int index = findAreaByTag(tag);
    if (index >= 0) areaList().at(index).description = std::string(description);
  }
}

}  // namespace vt
