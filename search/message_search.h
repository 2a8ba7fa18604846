// The message search run: the test of one text against one entry, the list
// of areas a search goes through, and the run over their messages with its
// actions (show the first match in the reader, or mark, delete, copy or move
// every match). The reader opens the search and continues a shown one
// through the handlers installSearchCommands puts in place.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "search/search_entry.h"

namespace vt {

struct AreaRecord;
class TMessageReader;

// Read modes of a run.
inline constexpr int kSearchReadsHeader = 1;
inline constexpr int kSearchReadsText = 2;

// What a run has done so far; kept from one continuation to the next.
struct SearchRun {
  std::vector<AreaRecord*> areas;  // the areas to search, in area-list order
  size_t position = 0;             // the area being searched
  uint32_t found = 0;
  uint32_t examined = 0;
  int readMode = kSearchReadsHeader;
};

SearchRun& searchRun();

// True when the text passes the entry under the options' match mode: it
// contains the entry's text (with W as a whole word, with C in the same
// letter case) or, in wildcard mode, matches "*text*"; N turns the answer
// round. A plain match makes the entry's text the reader's highlight text.
bool matchEntry(std::string_view text, const SearchEntry& entry);

// Whether a forward search of message texts may pass over messages that a
// quick test of their stored bytes rules out (on unless turned off). The
// answers are the same either way; tests turn it off to compare.
void allowQuickTest(bool allowed);

// The search screen from the reader: search mode ends, the direction becomes
// forward, and a search started on the screen runs.
void openSearchScreen(TMessageReader& reader);
// A new run from the options and the search list (nothing happens without
// groups).
void startSearch(TMessageReader& reader);
// Searches from the run's position on, acting on the matches.
void runSearch(TMessageReader& reader);
// The reader's next (backward false) or previous command in search mode:
// the run goes on from the reader's current message in that direction.
void continueSearch(TMessageReader& reader, bool backward);

// Installs the reader's search handlers.
void installSearchCommands();

}  // namespace vt
