/*
 * Computes the rows a view mode shows and searches shown rows by typed text. areasInView keeps a
 * separator only when some area of its group qualifies. searchRow matches a typed number against
 * area numbers, or ranks each shown tag with matchRank and stores the rank in the record.
 * sortAreasByMatchRank then reorders the records by that stored rank.
 */
#include "reader/area_views.h"

#include <algorithm>
#include <set>
#include <utility>

#include "base/text_helpers.h"

namespace vt {
namespace {

// Needs a counted area with messages and a last read below the highest.
bool hasUnread(const AreaRecord& area) {
  return (area.areaFlags & kAreaCounted) && area.highest != 0 && area.lastRead < area.highest;
}

// The sum equals mode only when every requested condition holds, so tagged-with-unread needs both.
int viewValue(const AreaRecord& area, int mode) {
  int value = 0;
  if ((mode & kViewTagged) && (area.areaFlags & kAreaTagged)) value += kViewTagged;
  if ((mode & kViewUnread) && hasUnread(area)) value += kViewUnread;
  return value;
}

std::pair<int, bool> groupKey(const AreaRecord& area) {
  return {area.group, area.groupIsNumber()};
}

}  // namespace

std::vector<int> areasInView(const AreaList& areas, int mode) {
  std::vector<int> rows;
  if (mode == kViewAll) {
    for (int i = 0; i < areas.count(); ++i) rows.push_back(i);
    return rows;
  }
  std::set<std::pair<int, bool>> groupsShown;
  bool any = false;
  for (int i = 0; i < areas.count(); ++i) {
    const AreaRecord& area = areas.at(i);
    if (!area.isSeparator() && viewValue(area, mode) == mode) {
      groupsShown.insert(groupKey(area));
      any = true;
    }
  }
  // No qualifying area gives an empty result, not bare separators.
  if (!any) return rows;
  for (int i = 0; i < areas.count(); ++i) {
    const AreaRecord& area = areas.at(i);
    const bool shown =
        area.isSeparator() ? groupsShown.count(groupKey(area)) != 0 : viewValue(area, mode) == mode;
    if (shown) rows.push_back(i);
  }
  return rows;
}

// A tag containing the search ranks by where it starts, 0 best, capped at kMatchRankNone.
// Otherwise, more leading tag characters equal to the search's first character lower the rank:
// search ECHO, tag EEX ranks kMatchRankNone minus 2.
int matchRank(std::string_view tag, std::string_view search) {
  if (search.empty()) return kMatchRankNone;
  const size_t at = tag.find(search);
  if (at != std::string_view::npos) return static_cast<int>(std::min<size_t>(at, kMatchRankNone));
  int leading = 0;
  while (static_cast<size_t>(leading) < tag.size() &&
         tag[static_cast<size_t>(leading)] == search[0]) {
    ++leading;
  }
  return kMatchRankNone - std::min(leading, kMatchRankNone);
}

long searchedNumber(std::string_view search, size_t rowCount) {
  long number = 0;
  size_t digits = 0;
  // Stops once the number reaches 100000; with 30 rows, 12AB gives 12, while 45 and 0 give 0.
  while (digits < search.size() && search[digits] >= '0' && search[digits] <= '9' &&
         number < 100000) {
    number = number * 10 + (search[digits] - '0');
    ++digits;
  }
  return digits > 0 && number > 0 && number <= static_cast<long>(rowCount) ? number : 0;
}

int searchRow(AreaList& areas, const std::vector<int>& rows, std::string_view search) {
  if (search.empty() || rows.empty()) return -1;
  if (const long number = searchedNumber(search, rows.size()); number > 0) {
    for (size_t row = 0; row < rows.size(); ++row) {
      const AreaRecord& area = areas.at(rows[row]);
      if (!area.isSeparator() && static_cast<uint16_t>(area.number) == number) {
        return static_cast<int>(row);
      }
    }
    return -1;
  }
  int best = -1;
  // Starts above every possible rank so any area row wins; ties keep the earliest row.
  int bestRank = kMatchRankNone + 1;
  for (size_t row = 0; row < rows.size(); ++row) {
    AreaRecord& area = areas.at(rows[row]);
    if (area.isSeparator()) continue;
    const int rank = matchRank(area.tag, search);
    area.matchRank = static_cast<int16_t>(rank);
    if (rank < bestRank) {
      bestRank = rank;
      best = static_cast<int>(row);
    }
  }
  return best;
}

void sortAreasByMatchRank(AreaList& areas) {
  std::stable_sort(areas.records.begin(), areas.records.end(),
                   [](const std::unique_ptr<AreaRecord>& a, const std::unique_ptr<AreaRecord>& b) {
                     // Separators go last in their order; areas sort by rank, then tag ignoring
                     // case.
                     if (a->isSeparator() != b->isSeparator()) return b->isSeparator();
                     if (a->isSeparator()) return false;
                     if (a->matchRank != b->matchRank) return a->matchRank < b->matchRank;
                     return compareNoCase(a->tag, b->tag) < 0;
                   });
}

}  // namespace vt
