// The text of the desktop's clipboard, read (never written) through the
// helper programs of the desktop: wl-paste, xclip or xsel, or inside tmux
// its paste buffer.
#pragma once

#include <string>

namespace vt::platform {

// The clipboard's text as UTF-8 from the first helper that exists and
// succeeds; false when none does.
bool readClipboardText(std::string& text);

}  // namespace vt::platform
