// Where a Hudson base and its last-read file are: the configured directories
// with the configured path replacements applied.
#pragma once

#include <string>
#include <vector>

#include "config/area_record.h"
#include "config/settings.h"

namespace vt {

// Applies each (text, replacement) pair in list order; the search ignores
// ASCII case and goes on behind each replacement. When the replacements would
// make the path longer than kMaxPathLength, none is applied.
std::string applyPathReplacements(std::string path, const std::vector<TextPair>& replacements);

// The directory of lastread.bbs for a Hudson area: the configured Hudson base
// path with the path replacements applied when it is set, else the area's
// own path.
std::string hudsonLastReadDirectory(const AreaRecord& area, const Settings& settings);

// The directory whose msgtxt.bbs the start-up size check looks at: the
// configured Hudson base path (path replacements applied), else the
// configured Hudson directory; empty when neither is set.
std::string hudsonMessageBaseDirectory(const Settings& settings);

}  // namespace vt
