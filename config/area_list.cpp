/*
 * Keeps the single AreaList behind areaList(). Records are appended through addArea, found by tag
 * through a case-folded hash that is built as it is needed, and written back out as configuration
 * text. addArea looks each tag up first, so no two non-separator records share a tag, while
 * separators skip every check. areaFileText works in two passes: the first sizes the columns, and
 * the second writes one AREASEP or AREADEF line per record in list order. writeAreaFile stores
 * that text in the home directory.
 */
#include "config/area_list.h"

#include <algorithm>
#include <cstdio>

#include "base/file_access.h"
#include "base/text_helpers.h"
#include "config/report.h"
#include "config/settings.h"
#include "fido/attributes.h"

namespace vt {

namespace {

std::string groupText(const AreaRecord& area) {
  // A numbered group is written as "#n", the form setAreaGroup reads back. Otherwise the group's
  // character is written.
  if (area.groupIsNumber()) return "#" + std::to_string(area.group);
  return std::string(1, static_cast<char>(area.group));
}

std::string quoted(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    // Each quote gets a backslash before it: say "hi" is written as "say \"hi\"".
    if (c == '"') out += '\\';
    out += c;
  }
  out += '"';
  return out;
}

// printf's "%-*.*s": the text cut to width and padded on the right.
std::string leftField(const std::string& text, size_t width) {
  std::string out = text.substr(0, width);
  // The text is cut or padded to the width: "abc" at width 5 gives "abc  ", and "abcdef" gives
  // "abcde".
  out.append(width - out.size(), ' ');
  return out;
}

std::string rightField(const std::string& text, size_t width) {
  std::string out = text.substr(0, width);
  // The same as leftField, but the padding goes on the left: "7" at width 5 gives "    7".
  return std::string(width - out.size(), ' ') + out;
}

std::string attributeText(uint32_t attributes) {
  // A mask that was never given has no names to write.
  if (attributes == kNoAttributes) return {};
  std::string text = formatFlagNames(attributes);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.pop_back();
  return text;
}

}  // namespace

const char* baseTypeName(uint8_t baseType) {
  static const char* const names[] = {"", "Opus", "Hudson", "JAM", "Squish", "Wildcat", "PCBoard"};
  // A code beyond the table gives an empty name rather than reading past the array.
  return baseType < std::size(names) ? names[baseType] : "";
}

const char* areaKindName(uint8_t kind) {
  static const char* const names[] = {"", "Echomail", "Netmail", "Local", "EMail", "News"};
  return kind < std::size(names) ? names[kind] : "";
}

AreaList& areaList() {
  static AreaList list;
  return list;
}

void AreaList::indexNewRecords() const {
  // Fewer records than indexed: some were removed, the index starts again.
  if (records.size() < indexed_) forgetTags();
  for (; indexed_ < records.size(); ++indexed_) {
    // emplace never overwrites a tag that is already there, so the first record with a given
    // upper-cased tag keeps its slot.
    tagIndex_.emplace(asciiUpper(records[indexed_]->tag), static_cast<int>(indexed_));
  }
}

int AreaList::find(std::string_view tag) const {
  // A second pass runs only when the first finds a stale entry. The index is rebuilt and looked up
  // once more, and a second stale hit gives -1.
  for (int attempt = 0; attempt < 2; ++attempt) {
    indexNewRecords();
    auto found = tagIndex_.find(asciiUpper(std::string(tag)));
    // Every record has just been indexed, so a tag missing from the index is missing from the
    // list.
    if (found == tagIndex_.end()) return -1;
    const int index = found->second;
    // A record moved since it was indexed: index the list again.
    if (index < count() && equalsNoCase(at(index).tag, tag)) return index;
    forgetTags();
  }
  return -1;
}

int findAreaRecord(const AreaRecord* record) {
  AreaList& areas = areaList();
  // The search compares addresses, not tags, so it finds this exact record. The cost grows with
  // the list's length.
  for (int i = 0; i < areas.count(); ++i) {
    if (&areas.at(i) == record) return i;
  }
  return -1;
}

int findAreaByTag(std::string_view tag) {
  return areaList().find(tag);
}

bool addArea(std::unique_ptr<AreaRecord> area) {
  if (!area) return false;
  AreaList& list = areaList();
  if (area->profile == nullptr) area->profile = &defaultProfile();
  if (area->isSeparator()) {
    // Separators bypass the exclusion, duplicate and default checks below.
    ++list.separatorCount;
    list.records.push_back(std::move(area));
    return true;
  }
  const Settings& s = settings();
  for (const std::string& pattern : s.excludedAreas) {
    if (wildMatchNoCase(area->tag, pattern)) return false;
  }
  // The check comes after the exclusion, so an excluded tag is dropped without a message even when
  // it is a duplicate.
  if (findAreaByTag(area->tag) >= 0) {
    report(Text::AreaAlreadyDefined, {area->tag});
    return false;
  }
  // These defaults overwrite any attributes the caller set. Other kinds keep their own.
  switch (area->kind()) {
    case kKindEchomail:
      area->attributes = s.echomailDefaultAttributes;
      break;
    case kKindNetmail:
      area->attributes = s.netmailDefaultAttributes;
      break;
    case kKindLocal:
      area->attributes = s.localDefaultAttributes;
      break;
    default:
      break;
  }
  if (area->description.empty()) area->description = area->tag;
  // Each non-separator area gets an empty marked set. Separators get none.
  area->markedSet = std::make_unique<MarkedSet>();
  area->listState = 0;
  list.records.push_back(std::move(area));
  return true;
}

std::string areaFileText() {
  const AreaList& list = areaList();
  // Hudson areas do not widen the path column, and the column is never narrower than 5.
  size_t tagWidth = 0, descWidth = 0, pathWidth = 5;
  for (const auto& area : list.records) {
    if (area->isSeparator()) continue;
    tagWidth = std::max(tagWidth, area->tag.size());
    descWidth = std::max(descWidth, area->description.size());
    if (area->baseType() != kBaseHudson) pathWidth = std::max(pathWidth, area->path.size());
  }
  tagWidth += 2;
  // The description column gains room for the two quote marks that quoted() adds.
  descWidth += 2;

  std::string out = "; Areafile created by Veltrim 1.51.1\n\n";
  for (const auto& area : list.records) {
    std::string group = groupText(*area);
    std::string description = quoted(area->description);
    if (area->isSeparator()) {
      out += "AREASEP " + leftField(group, tagWidth) + " " + description + "\n";
      continue;
    }
    std::string path = area->baseType() == kBaseHudson
                           ? std::to_string(static_cast<uint16_t>(area->board))
                           : area->path;
    std::string tag = area->tag;
    // Blanks become underscores so the tag reads back as a single token.
    std::replace(tag.begin(), tag.end(), ' ', '_');
    // The columns can still widen during this pass, for example when quotes inside a description
    // gain backslashes. Later lines then use the wider column.
    descWidth = std::max(descWidth, description.size());
    tagWidth = std::max(tagWidth, tag.size());
    out += "AREADEF " + leftField(tag, tagWidth) + " " + leftField(description, descWidth) + " " +
           rightField(group, 5) + " " + leftField(areaKindName(area->kind()), 5) + " " +
           leftField(baseTypeName(area->baseType()), 7) + " " + leftField(path, pathWidth) + " " +
           formatAddress4D(area->address) + " (" + attributeText(area->attributes) + ") " +
           quoted(area->origin) + "\n";
  }
  return out;
}

bool writeAreaFile() {
  std::string path = settings().homeDirectory + "/areafile.inc";
  std::string text = areaFileText();
  // Opening with "wb" truncates the file. A failed open, write or flush all give the same report.
  std::unique_ptr<File> file = openShared(path, "wb");
  bool ok = file && file->write(text) && file->flush();
  if (!ok) {
    report(Text::CannotCreateFile, {path});
    return false;
  }
  return true;
}

}  // namespace vt
