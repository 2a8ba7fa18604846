// Editing the entries of a search: the dialog of one entry (its text and
// its flag field) and the pop-up list of one group's entries.
#pragma once

#include "search/search_entry.h"

namespace vt {

// The entry dialog. However it ends, the typed text and flags are stored
// into the entry. A text that is not empty (trailing blanks aside) ends it
// as accepted (true); with an empty text Esc ends it (false) and any other
// way out asks for a text and runs the dialog again.
bool editSearchEntry(SearchEntry& entry);

// The entry list of a group: Enter edits the focused entry (on an empty
// list it adds one, as Ins does), Ins adds a new entry when its dialog ends
// with a text, Del removes the focused entry; Esc, F10 and Ctrl+Enter close
// the list. The caller drops the group when it is left empty.
void editSearchGroup(SearchGroup& group);

}  // namespace vt
