/*
 * Chooses which own address a message is sent from. ownAddressMatching reads the profile's switch
 * for the area's kind. When that switch is on, matchedOwnAddress parses the recipient address
 * relative to the area's address and lets the AKA match list pick.
 */
#include "writer/own_address.h"

#include "config/settings.h"
#include "fido/area_kinds.h"

namespace vt {

bool ownAddressMatching(const AreaRecord& area) {
  const SettingsProfile& profile = area.profile ? *area.profile : defaultProfile();
  switch (area.kind()) {
    case kKindEchomail:
      return profile.akaMatchEchomail;
    case kKindLocal:
      return profile.akaMatchLocal;
    case kKindNetmail:
      return profile.akaMatchNetmail;
    default:
      return false;
  }
}

std::optional<FidoAddress> matchedOwnAddress(const AreaRecord& area,
                                             std::string_view recipientAddress) {
  if (!ownAddressMatching(area)) return std::nullopt;
  FidoAddress recipient;
  parseFullAddress(recipient, recipientAddress, area.address);
  FidoAddress own;
  matchAkaPattern(own, recipient, area.address, settings().akaMatchList);
  return own;
}

}  // namespace vt
