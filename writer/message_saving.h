// From the text the user wrote to the messages in the bases: quoting the
// message answered, neutralising foreign lines, preparing the text (copy and
// crosspost lines, tear line and origin, notes, charset), the control lines of
// each message, and saving into every target area for every recipient with
// the reply linked into the chain of the message answered.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "fido/address.h"
#include "fido/message_header.h"
#include "fido/text_line.h"

namespace vt {

class MessageBase;
struct AreaRecord;

// One recipient of the message (entry 0: the compose record's recipient).
struct CopyEntry {
  std::string name;  // at most 35 characters
  FidoAddress address;
  bool hidden = false;
};

// One area the message goes to (entry 0: the target area).
struct CrosspostEntry {
  std::string tag;  // upper case
  int areaIndex = -1;
  bool hidden = false;
};

// What the writing flow hands to preparing and saving; filled by the flow,
// completed by prepareText.
struct SaveContext {
  AreaRecord* targetArea = nullptr;
  MessageBase* sourceBase = nullptr;        // the open base of the area read from
  const MessageHeader* answered = nullptr;  // the message answered, or none
  uint32_t writingFlags = 0;                // writing:: flags, area-kind bit included
  std::string replyText;                    // the REPLY text (MSGID answered); empty: none
  std::vector<CopyEntry> copies;            // filled by prepareText
  std::vector<CrosspostEntry> crossposts;   // filled by prepareText
  int crosspostMode = 0;                    // 0 note, 1 keep line, 2 keep line and write once
  std::string charset;                      // the message's charset; empty: none
  bool hasText = true;                      // false when nothing remained of the text
};

// Makes a forwarded or inserted line harmless: a leading byte 1 becomes "@",
// origin, tear and SEEN-BY lines get the configured replacement texts, and
// copy and crosspost instructions ("CC:", "XC:", "CP:", "XP:") are no longer
// read as such.
void neutraliseLine(std::string& line);

// The text answered, quoted with the template's prefix (initials of the
// sender answered) and re-wrapped at the width.
std::unique_ptr<TextLineList> quoteLines(const TextLineList& raw, const MessageHeader& answered,
                                         const std::string& quoteTemplate, int width);

// Reads the copy and crosspost lines the user typed (asking with their menus),
// removes control lines written anew, moves the origin to the end and sets the
// tear line, puts the notes in front, and converts the charset. The compose
// record (writer/compose_record.h) gives the recipient. False when the user
// cancelled.
bool prepareText(TextLineList& text, SaveContext& context);

// Writes the message into every target area for every recipient under the
// busy box (Esc stops); `replace` rewrites the message the source base has
// selected instead of adding the first one. Links a new reply into the chain
// of the message answered and leaves the tosser's notices. False when nothing
// was saved.
bool saveMessage(TextLineList& text, SaveContext& context, const BrokenDownTime& writingTime,
                 bool replace);

// The control lines of the message in base.header(), in the order they are
// written, into base.header().controlLines.
void buildKludges(MessageBase& base, const AreaRecord& area, const SaveContext& context,
                  bool withArea);

}  // namespace vt
