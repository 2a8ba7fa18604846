// The process-wide area list: adding areas with their checks, finding them by
// tag, and writing the area file.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "config/area_record.h"

namespace vt {

struct AreaList {
  std::vector<std::unique_ptr<AreaRecord>> records;
  int separatorCount = 0;

  int count() const { return static_cast<int>(records.size()); }
  AreaRecord& at(int index) { return *records.at(static_cast<size_t>(index)); }
  const AreaRecord& at(int index) const { return *records.at(static_cast<size_t>(index)); }
  void clear() {
    records.clear();
    separatorCount = 0;
    forgetTags();
  }

  // Index of the first record whose tag equals tag without regard to ASCII
  // case; -1 when none. A hash of the upper-cased tags keeps this constant
  // in time: records appended since the last look-up are added to it, and
  // it is built anew when the records were reordered (call forgetTags) or
  // removed.
  int find(std::string_view tag) const;
  // After the records were reordered or a tag changed in place.
  void forgetTags() const {
    tagIndex_.clear();
    indexed_ = 0;
  }

 private:
  void indexNewRecords() const;

  mutable std::unordered_map<std::string, int> tagIndex_;
  mutable size_t indexed_ = 0;
};

AreaList& areaList();

// Appends a separator as it is; an area after the checks: a tag matching
// excludedAreas is dropped silently, a tag already present is refused (message
// 262), the kind's default attributes are set for echomail, netmail and local
// areas, an empty description becomes the tag, the marked set is created and
// the profile defaults to the default profile. Answers true when appended.
bool addArea(std::unique_ptr<AreaRecord> area);

// Index of the first record (separators included) whose tag equals tag
// without regard to ASCII case; -1 when none.
int findAreaByTag(std::string_view tag);
// Index of this very record in the area list; -1 when it is not there.
int findAreaRecord(const AreaRecord* record);

// Writes homeDirectory + "/areafile.inc"; Text::CannotCreateFile and false when it cannot
// be created or written.
bool writeAreaFile();
// The area file text of the current area list (what writeAreaFile writes).
std::string areaFileText();

}  // namespace vt
