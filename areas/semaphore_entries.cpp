/*
 * Tells what a configured semaphore entry triggers and which areas it covers, as indices into the
 * AreaList. semaphoreAction maps the SCAN, PMSCAN and EXITNOW kinds to actions. semaphoreAreas
 * answers only for SCAN and PMSCAN: by the entry's selector it gives every area, those of one
 * kind, or those whose tags a file lists. Separators are never selected.
 */
#include "areas/semaphore_entries.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "base/file_access.h"
#include "base/text_helpers.h"
#include "config/config_text.h"
#include "config/keywords.h"
#include "fido/area_kinds.h"

namespace vt {
namespace {

// Tag files of semaphore entries are lists, not archives: read this much.
constexpr int kMaxTagFileLines = 100000;

std::vector<int> areasOfKind(const AreaList& areas, int kind) {
  std::vector<int> selected;
  for (int i = 0; i < areas.count(); ++i) {
    const AreaRecord& area = areas.at(i);
    if (area.isSeparator()) continue;
    // Kind 0 selects every area that is not a separator.
    if (kind == 0 || area.kind() == kind) selected.push_back(i);
  }
  return selected;
}

std::vector<int> areasOfTagFile(const AreaList& areas, const std::string& fileName) {
  std::vector<int> selected;
  std::unique_ptr<File> file = openRegularFile(fileName, "rb");
  if (!file) return selected;
  std::unordered_map<std::string, int> byTag;
  // Tags are keyed upper-cased so that tags in the file match in any case.
  for (int i = areas.count() - 1; i >= 0; --i) {
    const AreaRecord& area = areas.at(i);
    if (!area.isSeparator()) byTag[asciiUpper(area.tag)] = i;  // the first of equal tags
  }
  std::unordered_set<int> seen;
  std::string line;
  // At most kMaxTagFileLines lines are read, each up to kMaxConfigLine characters.
  for (int lines = 0; lines < kMaxTagFileLines && file->readLine(line, kMaxConfigLine); ++lines) {
    if (isCommentLine(line)) continue;
    // Only the first word counts, after the comment is cut, tabs are expanded and spaces trimmed.
    const std::string tag = firstWord(trim(expandTabs(cutComment(line))));
    if (tag.empty()) continue;
    auto found = byTag.find(asciiUpper(tag));
    // An area whose tag appears twice is listed once; the order follows the file.
    if (found != byTag.end() && seen.insert(found->second).second)
      selected.push_back(found->second);
  }
  return selected;
}

}  // namespace

SemaphoreAction semaphoreAction(const SemaphoreEntry& entry) {
  switch (entry.kind) {
    case word::kScan:
      return SemaphoreAction::Recount;
    case word::kPmScan:
      return SemaphoreAction::PersonalCount;
    case word::kExitNow:
      return SemaphoreAction::Exit;
    default:
      return SemaphoreAction::None;
  }
}

std::vector<int> semaphoreAreas(const AreaList& areas, const SemaphoreEntry& entry) {
  switch (entry.kind) {
    case word::kScan:
    case word::kPmScan:
      break;
    default:
      // Other kinds act on no areas.
      return {};
  }
  switch (entry.areaSelector) {
    case word::kAll:
      return areasOfKind(areas, 0);
    case word::kNet:
      return areasOfKind(areas, kKindNetmail);
    case word::kEcho:
      return areasOfKind(areas, kKindEchomail);
    case kSemaphoreAreaFile:
      return areasOfTagFile(areas, entry.areaTagFile);
    default:
      // An unknown selector selects no area.
      return {};
  }
}

}  // namespace vt
