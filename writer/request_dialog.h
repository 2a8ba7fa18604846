// The request dialog: the names offered for a request on the left, the
// request list (names with passwords) on the right. Enter on a candidate
// moves it into the request list; in the request list Ins adds an entry,
// Enter edits one and Del puts one back among the candidates.
#pragma once

#include <cstdint>
#include <vector>

#include "ui/collection.h"
#include "writer/compose_files.h"

namespace vt {

// Runs the dialog; both lists change in place. Answers the command that
// ended it (cmOK, or cmCancel for Esc).
int32_t requestDialog(TStringList& candidates, std::vector<RequestEntry>& requests);

}  // namespace vt
