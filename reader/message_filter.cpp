/*
 * Checks a message header against the profile's highlight rules in order and turns the first
 * match's mode into a FilterAction. filterSkips then says whether moves through the area pass over
 * the message. A rule's kind is a bit set: 1 tests the sender, 2 tests the recipient in netmail
 * areas only, and 4 tests the subject. Any set bit that matches is enough.
 */
#include "reader/message_filter.h"

#include <string>

#include "base/text_helpers.h"
#include "fido/address.h"
#include "fido/area_kinds.h"

namespace vt {
namespace {

bool nameAndAddressMatch(const std::string& name, const FidoAddress& address,
                         const HighlightRule& rule) {
  // An empty address pattern matches any address.
  const std::string& addressPattern = rule.addressPattern.empty() ? "*" : rule.addressPattern;
  return wildMatchNoCase(name, rule.namePattern) &&
         wildMatchNoCase(formatAddress5D(address), addressPattern);
}

bool ruleMatches(const HighlightRule& rule, const MessageHeader& header, uint32_t areaKind) {
  if ((rule.kind & 1) != 0 && nameAndAddressMatch(header.fromName, header.origAddress, rule))
    return true;
  if ((rule.kind & 2) != 0 && areaKind == kKindNetmail &&
      nameAndAddressMatch(header.toName, header.destAddress, rule))
    return true;
  // Here namePattern is a plain substring of the subject, not a wildcard, and an empty pattern
  // never matches.
  if ((rule.kind & 4) != 0 && !rule.namePattern.empty() &&
      findNoCase(header.subject, rule.namePattern) != std::string_view::npos)
    return true;
  return false;
}

}  // namespace

FilterAction filterAction(const MessageHeader& header, const SettingsProfile& profile,
                          uint32_t areaKind) {
  for (const HighlightRule& rule : profile.highlightRules) {
    if (!ruleMatches(rule, header, areaKind)) continue;
    int action = highlightModeOf(rule.mode);
    // Mode 4 stands for the profile's own mode, capped at 4. Example: a profile mode of 2 gives
    // SkipUnlessPersonal, while a profile mode of 6 becomes 4 and so Show.
    if (action == 4) action = profile.highlightMode <= 4 ? profile.highlightMode : 4;
    return action >= 4 ? FilterAction::Show : static_cast<FilterAction>(action);
  }
  return FilterAction::Show;
}

bool filterSkips(FilterAction action, bool addressedToUser) {
  // Show and HideText never skip. SkipUnlessPersonal passes over only messages that are not
  // addressed to the user.
  return action == FilterAction::Skip ||
         (action == FilterAction::SkipUnlessPersonal && !addressedToUser);
}

}  // namespace vt
