// Counting the mail of areas for the area list: the count scan (last-read and
// highest numbers), the personal-mail scan (unread messages addressed to one
// of the user's names), catching an area up, and choosing areas by the
// configured pattern lists. Screens show the progress through an observer.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "config/area_list.h"
#include "config/settings.h"

namespace vt {

enum class ScanKind { Count, Personal };

// What a scan tells the screen that runs it.
class ScanObserver {
 public:
  virtual ~ScanObserver() = default;
  // Asked before each area: true stops the scan there.
  virtual bool aborted() { return false; }
  // Area `current` (from 1) of `total` is about to be opened.
  virtual void progress(int /*current*/, int /*total*/, const AreaRecord& /*area*/) {}
  // The area's base did not open: the error code of the message base
  // interface (kErrorRead etc.) and its detail when known.
  virtual void openFailed(const AreaRecord& /*area*/, uint32_t /*error*/,
                          const std::string& /*detail*/) {}
};

// The two personal-mail keys of each configured user name: the Squish hash
// and the CRC-32 of the lower-cased name.
std::vector<std::pair<uint32_t, uint32_t>> userNameKeys(const Settings& settings);

// Scans the listed areas in order (separators skipped) and answers how many
// were opened. Count: last read and highest as the base reports them (Hudson
// areas from one pass over the board tables); Personal: also the number of
// messages after the last-read one whose addressee key is one of the user's.
// A scanned area is counted and has unread mail when last read < highest. An
// area whose base does not open keeps its numbers, loses its counted mark
// (its counts show as unknown) and is reported to the observer.
int scanAreas(AreaList& areas, const Settings& settings, ScanKind kind,
              const std::vector<int>& indices, ScanObserver* observer = nullptr);

// Sets the area's last-read pointer to its highest message and stores it in
// the base. False, with the base's error code in `error` (and its detail),
// when the base does not open or the pointer cannot be stored; the area is
// unchanged then.
bool catchUpArea(AreaRecord& area, const Settings& settings, uint32_t& error,
                 std::string* detail = nullptr);

// The areas (no separators) whose tag matches a pattern of `include` and
// either one of `reincluded` or none of `excluded`; tags are compared as
// wildcards without case.
std::vector<int> selectAreasByPatterns(const AreaList& areas,
                                       const std::vector<std::string>& include,
                                       const std::vector<std::string>& excluded,
                                       const std::vector<std::string>& reincluded);

}  // namespace vt
