// The search screen: the user edits the search list (groups of entries), the
// options, quick searches and saved sets. Answers true when it ended with
// the start command and the list holds at least one group.
#pragma once

namespace vt {

bool editSearch();

}  // namespace vt
