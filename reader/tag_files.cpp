/*
 * Reads and writes tag files against an AreaList. Saving gathers the tags of tagged areas into one
 * text and writes it by file replacement. Loading clears every tag flag and then sets it for each
 * area named by a line's first word. The set file name and the first-line comment are derived
 * separately and touch no areas.
 */
#include "reader/tag_files.h"

#include <memory>
#include <string_view>
#include <unordered_map>

#include "areas/file_replacement.h"
#include "base/file_access.h"
#include "base/text_helpers.h"

namespace vt {
namespace {

// A tag file of any size is read no further than this many lines.
constexpr int kMaxTagFileLines = 100000;

bool isTagDelimiter(char c) {
  return c == '\n' || c == '\r' || c == '\t' || c == ' ' || c == ';';
}

}  // namespace

bool saveTagFile(const AreaList& areas, const std::string& path, const std::string& comment) {
  std::string text = "; " + comment + "\n";
  for (int i = 0; i < areas.count(); ++i) {
    const AreaRecord& area = areas.at(i);
    // Separators are skipped even when their flag is set.
    if (area.isSeparator() || !(area.areaFlags & kAreaTagged)) continue;
    text += area.tag;
    text += '\n';
  }
  return replaceFileContents(path, text);
}

bool loadTagFile(AreaList& areas, const std::string& path) {
  std::unique_ptr<File> file = openRegularFile(path, "rb");
  if (!file) return false;
  // Maps each upper-cased tag to every index that carries it, so one line tags all areas that
  // share a tag.
  std::unordered_map<std::string, std::vector<int>> byTag;
  for (int i = 0; i < areas.count(); ++i) {
    AreaRecord& area = areas.at(i);
    // Flags are cleared only after the file has opened, which is why a failed open leaves the tags
    // unchanged.
    area.areaFlags &= static_cast<uint8_t>(~kAreaTagged);
    if (!area.isSeparator()) byTag[asciiUpper(area.tag)].push_back(i);
  }
  std::string line;
  // Both limits bound the work: at most kMaxTagFileLines lines, each read up to kMaxTagFileLine
  // bytes.
  for (int lines = 0; lines < kMaxTagFileLines && file->readLine(line, kMaxTagFileLine); ++lines) {
    if (line.empty() || isTagDelimiter(line[0])) continue;
    size_t end = 0;
    while (end < line.size() && !isTagDelimiter(line[end])) ++end;
    auto found = byTag.find(asciiUpper(std::string_view(line).substr(0, end)));
    if (found == byTag.end()) continue;
    for (int index : found->second) areas.at(index).areaFlags |= kAreaTagged;
  }
  return true;
}

std::string tagSetFileName(const Settings& settings, int number) {
  const std::string& home = settings.homeDirectory;
  return (home.empty() ? std::string(".") : home) + "/veltrm" + std::to_string(number) + ".tag";
}

std::optional<std::string> tagFileComment(const std::string& path) {
  std::unique_ptr<File> file = openRegularFile(path, "rb");
  if (!file) return std::nullopt;
  std::string line;
  // A file that opens but has no line gives an empty comment rather than none.
  if (!file->readLine(line, kMaxTagFileLine)) return std::string();
  std::string_view comment = line;
  if (!comment.empty() && comment[0] == ';') comment.remove_prefix(1);
  if (!comment.empty() && comment[0] == ' ') comment.remove_prefix(1);
  std::string shown(comment);
  for (char& c : shown) {
    if (static_cast<unsigned char>(c) < 0x20 || c == '\x7F') c = '?';
  }
  return shown;
}

}  // namespace vt
