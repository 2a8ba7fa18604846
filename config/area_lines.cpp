/*
 * Turns the area definition, area change and separator lines of the configuration into records of
 * the process-wide area list. Each reader splits its value into at most ten tokens and checks the
 * token count. A bad count or an unknown word is reported with the line's location, and the list
 * is left untouched. Definitions and separators are appended through addArea and its checks, while
 * changes edit an area that is already present. setAreaGroup and setAreaAddress are shared by all
 * three readers.
 */
#include "config/area_lines.h"

#include <memory>

#include "base/text_helpers.h"
#include "config/area_list.h"
#include "config/config_text.h"
#include "config/keywords.h"
#include "config/report.h"
#include "config/settings.h"
#include "fido/attributes.h"

namespace vt {

namespace {

// The kind word is matched by its wordCrc. 0 means an unknown word, and the caller reports it.
int kindOfWord(const std::string& text) {
  switch (wordCrc(text)) {
    case word::kEcho:
      return kKindEchomail;
    case word::kNet:
      return kKindNetmail;
    case word::kLocal:
      return kKindLocal;
    case word::kEmail:
      return kKindEmail;
    case word::kNews:
      return kKindNews;
    default:
      return 0;
  }
}

// Three words share the *.MSG base. 0 means an unknown word.
int baseOfWord(const std::string& text) {
  switch (wordCrc(text)) {
    case word::kFts1:
    case word::kFido:
    case word::kOpus:
      return kBaseMsg;
    case word::kHudson:
      return kBaseHudson;
    case word::kJam:
      return kBaseJam;
    case word::kSquish:
      return kBaseSquish;
    default:
      return 0;
  }
}

}  // namespace

void setAreaGroup(AreaRecord& area, const std::string& text) {
  // A '#' followed by at least one character is a numbered group: "#12" gives 12 with the flag
  // set. A lone "#" takes the character branch and becomes the group '#'.
  if (text.size() > 1 && text[0] == '#') {
    area.group = static_cast<int16_t>(readNumber(text.substr(1)));
    area.areaFlags |= kAreaGroupIsNumber;
  } else {
    // An empty text gives group 0. Otherwise only the first character counts: "Abc" gives 65.
    area.group = text.empty() ? 0 : static_cast<int16_t>(static_cast<uint8_t>(text[0]));
    area.areaFlags &= static_cast<uint8_t>(~kAreaGroupIsNumber);
  }
}

void setAreaAddress(AreaRecord& area, const std::string& text) {
  // Any token starting with '.' takes the first configured AKA, or an empty address when no AKA is
  // configured.
  if (!text.empty() && text[0] == '.') {
    const auto& akas = settings().akaList;
    area.address = akas.empty() ? FidoAddress{} : akas.front();
  } else {
    parseFullAddress(area.address, text);
  }
}

void readAreaDefinition(const LineContext& where, const std::string& value) {
  std::vector<Token> tokens = splitTokens(value, 10);
  if (tokens.size() < 7) {
    badCount(where);
    return;
  }
  auto area = std::make_unique<AreaRecord>();
  area->tag = tokens[0].text;
  area->description = tokens[1].text;
  setAreaGroup(*area, tokens[2].text);
  int kind = kindOfWord(tokens[3].text);
  // The early returns happen before addArea, so the half-built record is freed by its unique_ptr.
  if (kind == 0) {
    badValue(where, tokens[3].text);
    return;
  }
  int base = baseOfWord(tokens[4].text);
  if (base == 0) {
    badValue(where, tokens[4].text);
    return;
  }
  area->setKind(static_cast<uint8_t>(kind));
  area->setBaseType(static_cast<uint8_t>(base));
  // For a Hudson area the path column holds the board number, and the path comes from the
  // configured Hudson path.
  if (base == kBaseHudson) {
    area->board = static_cast<int16_t>(readNumber(tokens[5].text));
    area->path = settings().hudsonPath;
  } else {
    area->path = configuredDirectory(tokens[5].text);
  }
  setAreaAddress(*area, tokens[6].text);
  // addArea replaces this value with the configured default for echomail, netmail and local areas.
  area->attributes = tokens.size() > 7 ? readAttributes(tokens[7].text) : kNoAttributes;
  if (tokens.size() > 8) {
    // A quoted token has already lost its quotes and escapes.
    area->origin = tokens[8].quoted ? tokens[8].text : unquote(tokens[8].text);
    area->originKind = kTextEntryLiteral;
  }
  area->profile = &defaultProfile();
  addArea(std::move(area));
}

void readAreaChange(const LineContext& where, const std::string& value) {
  std::vector<Token> tokens = splitTokens(value, 10);
  // Only two to six tokens are accepted, even though up to ten are split.
  if (tokens.size() < 2 || tokens.size() > 6) {
    badCount(where);
    return;
  }
  AreaRecord* area = nullptr;
  const int found = findAreaByTag(tokens[0].text);
  // findAreaByTag counts separators too, so a hit on a separator leads to a linear search for a
  // real area with the same tag.
  if (found >= 0 && !areaList().at(found).isSeparator()) {
    area = &areaList().at(found);
  } else if (found >= 0) {
    // A separator of the same name comes first: the area is further on.
    for (auto& record : areaList().records) {
      if (!record->isSeparator() && equalsNoCase(record->tag, tokens[0].text)) {
        area = record.get();
        break;
      }
    }
  }
  if (area == nullptr) {
    report(Text::AreaNotDefined, where.file, where.line, {tokens[0].text});
    return;
  }
  area->description = tokens[1].text;
  // Trailing tokens that are not given leave those fields as they were.
  if (tokens.size() > 2) setAreaGroup(*area, tokens[2].text);
  if (tokens.size() > 3) setAreaAddress(*area, tokens[3].text);
  if (tokens.size() > 4) area->attributes = readAttributes(tokens[4].text);
  if (tokens.size() > 5) {
    // Unlike in a definition, the sixth token here names a file of origins, not the origin text.
    area->origin = configuredPath(tokens[5].text);
    area->originKind = kTextEntryFile;
  }
}

void readAreaSeparator(const LineContext& where, const std::string& value) {
  std::string_view text = trimView(value);
  // The group is the first word. The description is everything after the first blank or tab.
  size_t space = text.find_first_of(" \t");
  std::string group(text.substr(0, space));
  // An empty value has no group and is reported as a bad value.
  if (group.empty()) {
    badValue(where, value);
    return;
  }
  auto area = std::make_unique<AreaRecord>();
  setAreaGroup(*area, group);
  if (space != std::string_view::npos) {
    std::string_view rest = trimView(text.substr(space));
    // A description in quotes may hold escaped quotes, as the area file writes them.
    area->description =
        !rest.empty() && rest[0] == '"' ? splitTokens(rest, 1).front().text : unquote(rest);
  }
  area->areaFlags |= kAreaIsSeparator;
  area->profile = &defaultProfile();
  addArea(std::move(area));
}

}  // namespace vt
