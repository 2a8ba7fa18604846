// The search screen: the user edits the search list (groups of entries), the
// options, quick searches and saved sets. Answers true when it ended with
// the start command and the list holds at least one group.
#pragma once

#include <string>

#include "search/search_entry.h"

namespace vt {

bool editSearch();

// One group as its row of the screen shows it, in at most rowWidth cells:
// the entries one after the other, each its text, a blank and its flag
// field, joined by "& "; an entry that would end beyond rowWidth - 22 is
// replaced by "& ..." and the row ends. The first entry's text is cut so
// that it and its flag field end 10 cells before the row's end.
std::string groupRowText(const SearchGroup& group, int rowWidth);

}  // namespace vt
