// Choosing one entry of a profile's origin, tagline or tear-line list: the
// reader's choice for an area and the writer's choice for one message share
// the same menu.
#pragma once

#include <optional>
#include <vector>

#include "config/settings.h"
#include "lang/texts.h"

namespace vt {

// The profile's list, or the default profile's when the profile has none.
const std::vector<TextEntry>& textEntryList(
    const std::optional<std::vector<TextEntry>> SettingsProfile::*list,
    const SettingsProfile& profile);

// Offers `randomText` (the random choice) and the entries, literal ones as
// their text and file entries as "<name>", with item `current` focused;
// answers the choice (0 random, k entry k) or -1 for Esc.
int chooseTextEntry(const std::vector<TextEntry>& entries, Text randomText, int current);

}  // namespace vt
