// The start-up screen: logo, version line and credits in a window over all
// rows but the status line, shown while the configuration is read.
#pragma once

#include <memory>
#include <string>

#include "ui/dialog.h"

namespace vt {

// The window with its controls, not yet drawn.
std::unique_ptr<TDialog> makeStartupScreen();

// The credits text for a block of the given width: the title, then the
// maker's notice broken at spaces into lines that fit, each centred.
std::string creditsText(int width);

}  // namespace vt
