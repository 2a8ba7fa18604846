// The reader's message filter: the profile's filter entries (by sender,
// recipient or subject) decide whether a message is shown, shown without its
// text, or skipped by the moves through the area.
#pragma once

#include <cstdint>

#include "config/settings.h"
#include "fido/message_header.h"

namespace vt {

enum class FilterAction : uint8_t {
  Show = 0,
  HideText = 1,            // the header is shown, the text is not
  SkipUnlessPersonal = 2,  // skipped unless addressed to the user
  Skip = 3,
};

// The action for a message: the first entry that matches decides (a sender
// entry by the sender name and 5D address as wildcards, a recipient entry
// the same by the recipient and only in netmail areas, a subject entry when
// the subject contains its pattern, case ignored). An entry's action 4 means
// the profile's default action; no match, or a final 4, means Show.
FilterAction filterAction(const MessageHeader& header, const SettingsProfile& profile,
                          uint32_t areaKind);

// Whether the moves through the area pass over a message with this action.
bool filterSkips(FilterAction action, bool addressedToUser);

}  // namespace vt
