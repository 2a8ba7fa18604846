// Quick search: one typed line becomes groups of the search list. A leading
// "-" searches backward ("+" or nothing: forward); "|" separates the parts;
// each part's leading markers choose where its text is looked for, starting
// from the body and the kludge lines: "<" adds the sender, ">" the
// addressee, ":" the subject, "%" drops body and kludges, "=" makes case
// count and "!" negates. Every part with a text becomes a group of one entry.
#pragma once

#include <string_view>
#include <vector>

#include "search/search_entry.h"

namespace vt {

// The longest line the quick search takes.
inline constexpr int kMaxQuickSearchLine = 249;

struct QuickSearch {
  bool backward = false;
  std::vector<SearchGroup> groups;  // one entry each, in the order typed
};

QuickSearch parseQuickSearch(std::string_view line);

// Appends the groups to the list and sets the options for them: the
// direction; current area, next to the current message, show, plain text.
// The target area and the reserved text stay.
void applyQuickSearch(const QuickSearch& search, std::vector<SearchGroup>& list,
                      SearchOptions& options);

// Prompts for the line (with the search-text history) and applies it to the
// process-wide list and options; false on Esc.
bool quickSearch();

}  // namespace vt
