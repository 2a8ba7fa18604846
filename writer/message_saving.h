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

// The choices of the copy menu (SaveContext::copyChoice; 0: no copy line).
inline constexpr int32_t kCopyNone = 0x7FF0;      // lines stay as text, no copies
inline constexpr int32_t kCopyKeepLine = 104;     // copies, the lines kept
inline constexpr int32_t kCopyLinePerCopy = 103;  // copies, a "CC:" line for each
inline constexpr int32_t kCopySummaryLine = 102;  // copies, "CC:" lines naming them all
inline constexpr int32_t kCopyHiddenLines = 101;  // copies, a hidden "CC:" line for each

// Crosspost modes (SaveContext::crosspostMode).
inline constexpr int kCrosspostNote = 0;       // lines removed, a note names the areas
inline constexpr int kCrosspostKeepLine = 1;   // lines kept
inline constexpr int kCrosspostWriteOnce = 2;  // lines kept, written to the first area only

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
  int32_t copyChoice = 0;                   // the copy menu's choice; 0: no copy line
  std::string charset;                      // the message's charset; empty: none
  bool hasText = true;                      // false when nothing remained of the text
};

// Makes a forwarded or inserted line harmless: a leading byte 1 becomes "@",
// every " * Origin:" and "SEEN-BY" and a leading "--- " (or a line "---") get
// the configured replacement texts, and a leading copy or crosspost keyword
// ("CC:", "XC:", "CP:", "XP:", any case) has its colon turned into "+"
// ("CC+ All") so that it is never read as an instruction.
void neutraliseLine(std::string& line);

// The quote prefix of the template for a sender's name: F stands for the
// first initial, M for the middle one (names of three words), L for the last
// one (names of two or more words); other characters are copied. At most 40
// characters.
std::string quotePrefixFor(const std::string& quoteTemplate, const std::string& name);

// The text answered, quoted with the template's prefix (initials of the
// sender answered) and re-wrapped at the width.
std::unique_ptr<TextLineList> quoteLines(const TextLineList& raw, const MessageHeader& answered,
                                         const std::string& quoteTemplate, int width);

// Reads the copy and crosspost lines the user typed (asking with their menus),
// removes control lines written anew, moves the origin to the end and sets the
// tear line, puts the notes in front, and converts the charset. The compose
// record (writer/compose_record.h) gives the recipient. Only lines that begin
// with a keyword are instructions: quoted lines start with their prefix and
// foreign lines were neutralised. Esc in the copy menu means no copies (the
// lines stay as text), in the crosspost menu the crosspost lines stay as text
// and name no areas. False only without a target area.
bool prepareText(TextLineList& text, SaveContext& context);

// Writes the message into every target area for every recipient under the
// busy box (Esc stops); `replace` rewrites the message the source base has
// selected instead of adding the first one. Links a new reply into the chain
// of the message answered and leaves the tosser's notices. False when nothing
// was saved.
bool saveMessage(TextLineList& text, SaveContext& context, const BrokenDownTime& writingTime,
                 bool replace);

// The control lines of the message in base.header(), in the order they are
// written, into base.header().controlLines: AREA (withArea and the profile
// asks for it), FMPT, TOPT and INTL in netmail, MSGID with the sender's 5D
// address, REPLY (context.replyText up to its first line end), PID, CHRS or
// CHARSET (context.charset; the profile chooses the form), FLAGS (when the
// profile asks for it) and TZUTC (a configured offset). The header's replyId
// and charset are set from the context.
void buildKludges(MessageBase& base, const AreaRecord& area, const SaveContext& context,
                  bool withArea);

// The next MSGID serial: from the serial file in the home directory, or,
// when that cannot be used, one more than the last of this run and never
// behind the time-based value.
uint32_t nextMsgIdSerial();

}  // namespace vt
