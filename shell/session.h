// The part of the editor's life after the command line has been read: language
// file, configuration, screens, and shut-down.
#pragma once

namespace vt {

// Runs start-up from the language file on, the main screen flow and shut-down;
// answers the exit status.
int runSession();

}  // namespace vt
