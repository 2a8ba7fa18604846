// The text the reader highlights in messages (the search shares it): at most
// 44 characters; empty for none. Process-wide, as is the history of search
// texts that the prompt for it offers.
#pragma once

#include <string>

#include "ui/collection.h"

namespace vt {

inline constexpr size_t kMaxHighlightText = 44;

std::string& highlightText();

// The history of search texts; the program sets it at start-up and clears it
// at shut-down. Null: the prompts offer none.
TStringList* searchTextHistory();
void setSearchTextHistory(TStringList* history);

}  // namespace vt
