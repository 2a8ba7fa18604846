/*
 * Makes the screen-free decisions of a writing flow as free functions that read the area list, the
 * settings and the area's profile, falling back to the default profile when an area has none. The
 * flow in compose_message calls the target area, reply subject, sender, recipient, default
 * attributes and robot check before the header dialog, and replaceOriginLine when an origin is
 * chosen during editing. The other functions rewrite origin lines, read file lists from stored
 * subjects, merge edited attributes into stored ones and stamp the time.
 */
#include "writer/compose_steps.h"

#include <algorithm>
#include <vector>

#include "base/text_helpers.h"
#include "config/area_list.h"
#include "config/area_record.h"
#include "config/settings.h"
#include "fido/area_kinds.h"
#include "fido/reply_subject.h"
#include "platform/clock.h"
#include "writer/own_address.h"
#include "writer/writing_flags.h"

namespace vt {
namespace {

constexpr std::string_view kOriginStart = " * Origin:";

bool hasAddress(const FidoAddress& address) {
  // The point is not checked, so an address with only a point number counts as no address.
  return address.zone != 0 || address.net != 0 || address.node != 0;
}

const SettingsProfile& profileOf(const AreaRecord& area) {
  return area.profile != nullptr ? *area.profile : defaultProfile();
}

// Splits only on spaces, skipping runs of them, so "a  b" gives "a" and "b" and no word is ever
// empty. Tabs stay inside words.
std::vector<std::string> wordsOf(std::string_view text) {
  std::vector<std::string> words;
  size_t at = 0;
  while (at < text.size()) {
    while (at < text.size() && text[at] == ' ') ++at;
    const size_t end = std::min(text.find(' ', at), text.size());
    if (end > at) words.emplace_back(text.substr(at, end - at));
    at = end;
  }
  return words;
}

std::string withoutLineEnd(std::string_view text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.remove_suffix(1);
  return std::string(text);
}

}  // namespace

int composeTargetArea(int currentArea, std::string_view areaLineTag, uint32_t writingFlags,
                      const SettingsProfile& sourceProfile) {
  // AREA lines are followed when the kind moves the message or the source profile says so; without
  // following, the current area is always kept.
  const bool follow = (writingFlags & writing::kMoved) != 0 || sourceProfile.repliesFollowAreaLine;
  std::string tag;
  if (!areaLineTag.empty() && follow) {
    tag = std::string(areaLineTag);
  } else if (follow && !sourceProfile.replyAreaTag.empty()) {
    tag = sourceProfile.replyAreaTag;
  }
  if (tag.empty()) return currentArea;
  const int found = findAreaByTag(tag);
  // An unknown tag or one naming a separator falls back to the current area.
  if (found < 0 || areaList().at(found).isSeparator()) return currentArea;
  return found;
}

std::string replySubject(std::string_view answered, bool numbered) {
  const SplitSubject split = splitReplyPrefix(answered);
  if (!numbered) return split.rest;
  // With numbering, the new prefix counts one more than the prefixes removed, so a subject counted
  // at 2 gets a prefix for 3.
  return replyPrefix(split.count + 1) + split.rest;
}

AttributeSet defaultAttributesOf(const AreaRecord& area) {
  // An area's own attributes win whenever they differ from kNoAttributes; any kind other than
  // netmail and local gets the echomail defaults.
  if (area.attributes != kNoAttributes) return area.attributes;
  const Settings& s = settings();
  switch (area.kind()) {
    case kKindNetmail:
      return s.netmailDefaultAttributes;
    case kKindLocal:
      return s.localDefaultAttributes;
    default:
      return s.echomailDefaultAttributes;
  }
}

bool isRobotName(std::string_view name) {
  const std::vector<std::string>& robots = settings().robotNames;
  // An empty robot list makes every name a non-robot.
  return std::any_of(robots.begin(), robots.end(),
                     [&](const std::string& robot) { return equalsNoCase(robot, name); });
}

ReplyRecipient replyRecipient(const MessageHeader& answered, uint32_t writingFlags,
                              const AreaRecord& source, const AreaRecord& target) {
  ReplyRecipient recipient;
  const bool targetNetmail = target.kind() == kKindNetmail;
  // A comment goes to the answered message's recipient. It keeps the destination address only from
  // netmail to netmail and is never gated.
  if ((writingFlags & writing::kComment) != 0) {
    recipient.name = answered.toName;
    if (targetNetmail && source.kind() == kKindNetmail) {
      recipient.address = formatAddress5D(answered.destAddress);
    }
    return recipient;
  }
  if (!targetNetmail) {
    recipient.name = answered.fromName;
    return recipient;
  }
  recipient.gated = !answered.replyAddress.empty();
  const Settings& s = settings();
  // Gated means the answered message holds a reply address. With the profile's gateway option, the
  // reply goes to the configured gateway name and address.
  if (recipient.gated && profileOf(target).gatedRepliesToGateway) {
    recipient.name = s.gatewayName;
    recipient.address = formatAddress5D(s.gatewayAddress);
    return recipient;
  }
  // "2:5020/1 John Smith": a gateway's reply-to names the address first.
  std::string_view replyTo = answered.gatewayReplyTo;
  while (!replyTo.empty() && replyTo.front() == ' ') replyTo.remove_prefix(1);
  const size_t blank = replyTo.find(' ');
  if (blank != std::string_view::npos && isFullAddressText(replyTo.substr(0, blank))) {
    std::string_view rest = replyTo.substr(blank);
    while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
    // The reply-to is used only when its first word parses as a full address and a name follows;
    // otherwise the answered sender and origin address are used.
    if (!rest.empty()) {
      FidoAddress address;
      parseFullAddress(address, replyTo.substr(0, blank));
      recipient.name = std::string(rest);
      recipient.address = formatAddress5D(address);
      return recipient;
    }
  }
  recipient.name = answered.fromName;
  recipient.address = formatAddress5D(answered.origAddress);
  return recipient;
}

Sender composeSender(const AreaRecord& target, uint32_t writingFlags,
                     const MessageHeader* answered) {
  Sender sender;
  const SettingsProfile& profile = profileOf(target);
  std::optional<Identity> identity = profile.identity;
  if (!identity && !settings().identities.empty()) identity = settings().identities.front();
  if (identity) sender.name = identity->name;
  // An identity supplies the name even when its address is unset; its address is used only when
  // zone, net or node is non-zero.
  if (identity && hasAddress(identity->address)) {
    sender.address = identity->address;
    return sender;
  }
  sender.address = target.address;
  const bool reply = (writingFlags & (writing::kComment | writing::kReply | writing::kQuoted)) != 0;
  // Address matching applies only to answers with a header, and only when the target enables
  // own-address matching; otherwise the target's address stays.
  if (!reply || answered == nullptr || !ownAddressMatching(target)) return sender;
  // Comments answer for the recipient, replies for the sender.
  const FidoAddress& mentioned =
      (writingFlags & writing::kComment) != 0 ? answered->destAddress : answered->origAddress;
  if (std::optional<FidoAddress> own = matchedOwnAddress(target, formatAddress5D(mentioned))) {
    sender.address = *own;
  }
  return sender;
}

bool replaceOriginLine(TextLineList& lines, std::string_view origin) {
  for (TextLine& line : lines) {
    // Only the first origin line changes. Example: " * Origin: Old place (2:5020/1)" with "New"
    // becomes " * Origin: New (2:5020/1)"; without a "(" before a ")" only the new text remains.
    if (line.text.compare(0, kOriginStart.size(), kOriginStart) != 0) continue;
    const std::string old = withoutLineEnd(line.text);
    const size_t open = old.rfind('(');
    const size_t close = old.rfind(')');
    std::string text = std::string(kOriginStart) + " " + std::string(origin);
    if (open != std::string::npos && close != std::string::npos && open < close) {
      text += " " + old.substr(open, close - open + 1);
    }
    line.text = text + "\n";
    return true;
  }
  return false;
}

void readdressOriginLines(TextLineList& lines, std::string_view originText,
                          const FidoAddress& address) {
  // The address is written in 4D form into every origin line, not just the first.
  const std::string written = formatAddress4D(address);
  for (TextLine& line : lines) {
    if (line.text.compare(0, kOriginStart.size(), kOriginStart) != 0) continue;
    const std::string old = withoutLineEnd(line.text);
    const size_t open = old.rfind('(');
    const size_t close = old.rfind(')');
    if (open != std::string::npos && close != std::string::npos && open < close) {
      // Everything before the last "(" is kept, including the space before it, so " * Origin: Home
      // (x)" keeps " * Origin: Home " and gets the new address in parentheses.
      line.text = old.substr(0, open) + "(" + written + ")\n";
    } else {
      line.text =
          std::string(kOriginStart) + " " + std::string(originText) + " (" + written + ")\n";
    }
  }
}

ComposeFiles filesFromSubject(std::string_view subject, bool request) {
  ComposeFiles files;
  const std::vector<std::string> words = wordsOf(subject);
  for (size_t i = 0; i < words.size(); ++i) {
    if (!request) {
      files.attached.push_back(words[i]);
      continue;
    }
    RequestEntry entry;
    entry.name = words[i];
    // Reading front() is valid because wordsOf gives no empty words. Example: "A.ZIP !pw B.ZIP"
    // gives A.ZIP with password "pw" and B.ZIP with none; a "!" word in first place becomes a
    // name.
    if (i + 1 < words.size() && words[i + 1].front() == '!') {
      entry.password = std::string_view(words[i + 1]).substr(1);
      ++i;
    }
    files.requested.push_back(entry);
  }
  return files;
}

AttributeSet replacedAttributes(AttributeSet stored, AttributeSet edited) {
  // The low 20 bits, the same count as kEditableAttributes, are the editable ones.
  constexpr AttributeSet kEditable = (AttributeSet{1} << 20) - 1;
  // The stored unsent bit is always dropped and then worked out again from the merged loc, snt and
  // rcv bits.
  AttributeSet result = (stored & ~kEditable & ~attr::kUnsent) | (edited & kEditable);
  if ((result & attr::kLocal) != 0 && (result & (attr::kSent | attr::kReceived)) == 0) {
    result |= attr::kUnsent;
  }
  return result;
}

BrokenDownTime currentTime() {
  const platform::LocalTime local = platform::localTime(platform::secondsSince1970());
  BrokenDownTime time;
  time.second = local.second;
  time.minute = local.minute;
  time.hour = local.hour;
  time.day = local.day;
  time.month = local.month;
  // Headers keep a two-digit year with the century dropped, and daylight saving as 0 or 1.
  time.year = local.year % 100;
  time.weekday = local.weekday;
  time.yearDay = local.yearDay;
  time.daylight = local.daylight ? 1 : 0;
  return time;
}

}  // namespace vt
