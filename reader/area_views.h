// Which areas the area list shows (its view modes) and how typed search text
// chooses an area: pure functions over the area list, without a screen.
#pragma once

#include <string_view>
#include <vector>

#include "config/area_list.h"

namespace vt {

// View modes of the area list.
inline constexpr int kViewAll = 1;
inline constexpr int kViewTagged = 2;
inline constexpr int kViewUnread = 4;
inline constexpr int kViewTaggedUnread = 6;

inline constexpr int kMatchRankNone = 0x7FFF;
inline constexpr size_t kMaxSearchText = 50;

// The rows of a view: area indices in list order. Mode 1 shows everything;
// other modes show an area whose value equals the mode (2 when tagged, if the
// mode has bit 2; plus 4 when counted with unread mail, if the mode has bit
// 4), and a separator when an area of its group is shown. Empty when no area
// qualifies.
std::vector<int> areasInView(const AreaList& areas, int mode);

// The search rank of a tag: the position of the search text in it
// (case-sensitive), or kMatchRankNone less the number of leading tag
// characters equal to the first search character.
int matchRank(std::string_view tag, std::string_view search);

// The area number typed search text stands for: its leading digits read as a
// decimal number when that is greater than 0 and at most rowCount; else 0
// (the text is searched for in the tags).
long searchedNumber(std::string_view search, size_t rowCount);

// The row (index into rows) that typed search text focuses, or -1. Text read
// as a number n with 0 < n <= rows.size() picks the first row showing area
// number n; otherwise every shown area gets its rank (stored in matchRank) and
// the first row of the lowest rank wins.
int searchRow(AreaList& areas, const std::vector<int>& rows, std::string_view search);

// Sorts the area collection by match rank, equal ranks by tag (ASCII case
// ignored); separators, which have no tag to match, go after the areas.
// Order among equals stays as it was.
void sortAreasByMatchRank(AreaList& areas);

}  // namespace vt
