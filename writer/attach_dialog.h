// The attach dialog: the files of the current directory on the left, the
// paths to attach on the right. Enter on a file adds its full path (once);
// in the attach list Ins types a path, Enter edits one and Del removes one.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vt {

// Runs the dialog on the list of paths, which changes in place; answers the
// command that ended it (cmOK, or cmCancel for Esc).
int32_t attachDialog(std::vector<std::string>& paths);

}  // namespace vt
