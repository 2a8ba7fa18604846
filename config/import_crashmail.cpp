// crashmail.prefs: AREA, NETMAIL and LOCALAREA lines with the DESCRIPTION,
// GROUP and UNCONFIRMED lines that follow them.
#include "base/text_helpers.h"
#include "config/area_list.h"
#include "config/config_text.h"
#include "config/import_support.h"
#include "config/tosser_import.h"

namespace vt {

namespace {

constexpr size_t kMaxLine = 8191;

uint8_t areaKind(std::string_view keyword) {
  if (equalsNoCase(keyword, "AREA")) return kKindEchomail;
  if (equalsNoCase(keyword, "NETMAIL")) return kKindNetmail;
  if (equalsNoCase(keyword, "LOCALAREA")) return kKindLocal;
  return 0;
}

// The lines that belong to the area above them; any other line ends it.
bool areaOption(std::string_view keyword) {
  for (const char* word :
       {"IMPORT", "EXPORT", "BANNED", "DESCRIPTION", "GROUP", "KEEPNUM", "KEEPDAYS", "UNCONFIRMED",
        "MANDATORY", "DEFREADONLY", "IGNOREDUPES", "IGNORESEENBY"}) {
    if (equalsNoCase(keyword, word)) return true;
  }
  return false;
}

// An area being read: its own line and the lines that follow it.
struct Pending {
  std::unique_ptr<AreaRecord> area;
  bool drop = false;
};

void finish(Pending& pending) {
  if (pending.area && !pending.drop) addArea(std::move(pending.area));
  pending = Pending{};
}

// AREA/NETMAIL/LOCALAREA tag aka [base path]: areas without a base are
// passed through; DEFAULT and DEFAULT_x are templates for new areas.
Pending readArea(uint8_t kind, const std::vector<Token>& tokens) {
  Pending pending;
  if (tokens.size() < 5) return pending;
  const std::string& tag = tokens[1].text;
  if (equalsNoCase(tag, "DEFAULT") || asciiUpper(tag).rfind("DEFAULT_", 0) == 0) return pending;
  uint8_t base = equalsNoCase(tokens[3].text, "JAM")   ? kBaseJam
                 : equalsNoCase(tokens[3].text, "MSG") ? kBaseMsg
                                                       : 0;
  if (base == 0) return pending;
  pending.area = newImportedArea();
  AreaRecord& area = *pending.area;
  area.tag = tag;
  area.setKind(kind == kKindEchomail && equalsNoCase(tag, "BAD") ? kKindLocal : kind);
  area.setBaseType(base);
  area.path = foreignDirectory(tokens[4].text);
  parseFullAddress(area.address, tokens[2].text);
  setCharacterGroup(area, 'A');
  return pending;
}

}  // namespace

void importCrashMail(const std::string& path) {
  std::unique_ptr<platform::File> file = openImportFile(path);
  if (!file) return;
  Pending pending;
  std::string raw;
  while (file->readLine(raw, kMaxLine)) {
    std::string_view line = trimView(raw);
    if (line.empty() || line[0] == ';') continue;
    std::vector<Token> tokens = splitTokens(line, 8);
    if (tokens.empty()) continue;
    const std::string& keyword = tokens[0].text;
    if (uint8_t kind = areaKind(keyword)) {
      finish(pending);
      pending = readArea(kind, tokens);
    } else if (!pending.area) {
      continue;
    } else if (!areaOption(keyword)) {
      finish(pending);
    } else if (equalsNoCase(keyword, "DESCRIPTION") && tokens.size() >= 2) {
      pending.area->description = tokens[1].text;
    } else if (equalsNoCase(keyword, "GROUP") && tokens.size() >= 2 && !tokens[1].text.empty()) {
      setCharacterGroup(*pending.area, tokens[1].text[0]);
    } else if (equalsNoCase(keyword, "UNCONFIRMED")) {
      pending.drop = true;
    }
  }
  finish(pending);
}

}  // namespace vt
