// The reader's writing commands carried out by the writing flows: new
// message, replies, comments, forward, a file request for the files a
// message names, and the changes of a stored message. Installed once at
// start-up.
#pragma once

namespace vt {

// Hands the reader's writing commands to the flows, puts the post-edit menu
// into the edit step, the nodelist browser and the attach and request
// dialogs into the header entry and the file commands (insert, write block)
// into the editor.
void installWritingCommands();

}  // namespace vt
