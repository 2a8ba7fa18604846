// Opens the message base of an area from its definition: the format's base
// object with the user settings that apply to it.
#pragma once

#include <memory>
#include <string>

#include "config/area_record.h"
#include "config/settings.h"
#include "msgbase/message_base.h"

namespace vt {

// Builds the base object for an area's base type with the user settings
// (last-read names and user numbers); null for a type without an
// implementation, with the reason in `why` when given. The area record must
// outlive the object.
std::unique_ptr<MessageBase> createMessageBase(const AreaRecord& area, const Settings& settings,
                                               std::string* why = nullptr);
// The same with the process-wide settings.
std::unique_ptr<MessageBase> createMessageBase(const AreaRecord& area, std::string* why = nullptr);

}  // namespace vt
