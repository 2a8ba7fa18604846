/*
 * Turns one typed line into search groups for the process-wide search list and options.
 * parseQuickSearch strips the direction sign and splits on '|', and readMarkers turns each part's
 * leading characters into flags; applyQuickSearch appends the result, and quickSearch chains the
 * prompt with both.
 */
#include "search/quick_search.h"

#include <string>

#include "config/language.h"
#include "reader/highlight_text.h"
#include "ui/message_box.h"

namespace vt {
namespace {

constexpr int kHelpTopic = 1009;

// Reads the markers at the start of a part into flags; answers how many
// characters they took.
size_t readMarkers(std::string_view part, uint32_t& flags) {
  // Each part starts from body and kludges. The other markers only add flags, but '%' clears those
  // two wherever it stands, so "%<x" and "<%x" both search the sender alone.
  flags = search_flag::kBody | search_flag::kKludges;
  size_t at = 0;
  for (; at < part.size(); ++at) {
    switch (part[at]) {
      case '<':
        flags |= search_flag::kFrom;
        break;
      case '>':
        flags |= search_flag::kTo;
        break;
      case ':':
        flags |= search_flag::kSubject;
        break;
      case '%':
        flags &= ~(search_flag::kBody | search_flag::kKludges);
        break;
      case '=':
        flags |= search_flag::kCase;
        break;
      case '!':
        flags |= search_flag::kNegate;
        break;
      default:
        // The first character that is not a marker starts the text, so a part made only of markers
        // ends with an empty text.
        return at;
    }
  }
  return at;
}

}  // namespace

QuickSearch parseQuickSearch(std::string_view line) {
  QuickSearch search;
  // The cut comes before the sign is read, so text beyond the 249th character is lost.
  line = line.substr(0, kMaxQuickSearchLine);
  if (!line.empty() && line[0] == '-') {
    search.backward = true;
    line.remove_prefix(1);
  } else if (!line.empty() && line[0] == '+') {
    line.remove_prefix(1);
  }
  while (true) {
    const size_t bar = line.find('|');
    const std::string_view part = line.substr(0, bar);
    SearchEntry entry;
    const size_t markers = readMarkers(part, entry.flags);
    entry.text = std::string(part.substr(markers, SearchEntry::kMaxText));
    // Empty parts are dropped. "-<:foo||bar" gives a backward search with two groups: "foo" in
    // body, kludges, sender and subject, then "bar" in body and kludges.
    if (!entry.text.empty()) search.groups.push_back(SearchGroup{entry});
    if (bar == std::string_view::npos) break;
    line.remove_prefix(bar + 1);
  }
  return search;
}

void applyQuickSearch(const QuickSearch& search, std::vector<SearchGroup>& list,
                      SearchOptions& options) {
  options.backward = search.backward ? 1 : 0;
  options.scope = search_scope::kCurrentArea;
  options.fromStart = 0;
  options.action = search_action::kShow;
  options.matchMode = match_mode::kPlain;
  list.insert(list.end(), search.groups.begin(), search.groups.end());
}

bool quickSearch() {
  std::string line;
  if (!inputBox(languageText(Text::SearchForPrompt), line, kMaxQuickSearchLine, searchTextHistory(),
                kHelpTopic)) {
    return false;
  }
  applyQuickSearch(parseQuickSearch(line), searchList(), searchOptions());
  return true;
}

}  // namespace vt
