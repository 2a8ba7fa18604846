// The own-address rule: which of the own addresses a message is sent from,
// chosen by the configured AKA match list from the recipient's address when
// the area's profile asks for it.
#pragma once

#include <optional>
#include <string_view>

#include "config/area_record.h"
#include "fido/address.h"

namespace vt {

// The profile's address-matching switch for the area's kind (echomail,
// local, netmail); e-mail and news areas have none.
bool ownAddressMatching(const AreaRecord& area);

// With the switch on: the address the AKA match list picks for the
// recipient address (read relative to the area's own address), or the area's
// own address when no pattern matches. Without it: none.
std::optional<FidoAddress> matchedOwnAddress(const AreaRecord& area,
                                             std::string_view recipientAddress);

}  // namespace vt
