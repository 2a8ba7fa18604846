// The decisions of the writing flows that need no screen: which area a
// message goes to, the subject and recipient of a reply, the sender, the
// default attributes, robot recipients, and the edits the flows make to
// origin lines and file lists.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "fido/address.h"
#include "fido/attributes.h"
#include "fido/message_header.h"
#include "fido/text_line.h"
#include "writer/compose_files.h"

namespace vt {

struct AreaRecord;
struct SettingsProfile;

// The area a flow writes into, as an index of the area list: the tag of the
// answered text's AREA line when the kind moves the message or the source
// profile follows AREA lines, else with either of those the profile's reply
// area, else the current area. A tag that names no area gives the current
// area.
int composeTargetArea(int currentArea, std::string_view areaLineTag, uint32_t writingFlags,
                      const SettingsProfile& sourceProfile);

// The subject of a reply: one reply prefix of the subject answered removed,
// and with `numbered` a new prefix one deeper ("Re: ", "Re^2: " …) in front.
std::string replySubject(std::string_view answered, bool numbered);

// The attributes new messages of the area start with: the area's own, or
// the configured defaults of its kind.
AttributeSet defaultAttributesOf(const AreaRecord& area);

// Whether the name is one of the configured robots (case-insensitive).
bool isRobotName(std::string_view name);

// The recipient of a reply or comment.
struct ReplyRecipient {
  std::string name;
  std::string address;  // 5D text; empty outside netmail
  bool gated = false;   // the answered message came through a gateway
};
ReplyRecipient replyRecipient(const MessageHeader& answered, uint32_t writingFlags,
                              const AreaRecord& source, const AreaRecord& target);

// The sender of a new message: the profile's identity (or the first
// configured user) with its address, else the target's own address, or for
// replies with address matching on the address the AKA match list picks for
// the address answered.
struct Sender {
  std::string name;
  FidoAddress address;
};
Sender composeSender(const AreaRecord& target, uint32_t writingFlags,
                     const MessageHeader* answered);

// Puts a new origin into the first " * Origin:" line, keeping the text
// between its last "(" and last ")". False when the text has no such line.
bool replaceOriginLine(TextLineList& lines, std::string_view origin);

// Every origin line made to carry the address: the text up to the last "("
// keeps, the address goes into the parentheses; a line without them is
// replaced by the area's origin text and the address.
void readdressOriginLines(TextLineList& lines, std::string_view originText,
                          const FidoAddress& address);

// The files a stored subject names: attach, its words; request, a word
// followed by a word starting with "!" gives a name and its password.
ComposeFiles filesFromSubject(std::string_view subject, bool request);

// The unsent attribute follows the others: set when loc is set and neither
// snt nor rcv, cleared otherwise. The editable bits are replaced by `edited`.
AttributeSet replacedAttributes(AttributeSet stored, AttributeSet edited);

// Now, as the headers keep it.
BrokenDownTime currentTime();

}  // namespace vt
