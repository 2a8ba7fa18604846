// The start-up check of the Hudson message text file: msgtxt.bbs can address
// only 65536 blocks, so a file that has grown beyond the configured size is
// reported before it fills up.
#pragma once

#include <cstdint>
#include <string>

#include "config/settings.h"

namespace vt {

// True when "<directory>/msgtxt.bbs" opens and is longer than limit bytes.
bool hudsonTextTooLarge(const std::string& directory, uint64_t limit);

// Looks at msgtxt.bbs of the configured Hudson base (when one is configured)
// and reports Text::HudsonSizeWarning when it is longer than hudsonSizeWarning. A
// file that does not open is skipped silently. Answers whether it warned.
bool checkHudsonTextSize(const Settings& settings);

}  // namespace vt
