// The header of a message being written, carried through the writing flows:
// what the header dialog edits, the files to send or request, the message
// being answered and the lines chosen for the end of the text. Every text
// field is cut to the size of its field when it is filled.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "fido/attributes.h"
#include "writer/bounded_text.h"
#include "writer/compose_files.h"

namespace vt {

struct AreaRecord;

// The attributes the header dialog offers: bit i of the attribute set for
// index i.
inline constexpr int kEditableAttributes = 20;

struct ComposeRecord {
  BoundedText<36> fromName;
  BoundedText<76> fromAddress;  // sender address as text
  BoundedText<36> toName;
  BoundedText<76> toAddress;  // recipient address as text; netmail areas only
  BoundedText<72> subject;
  // One flag (0 or 1) per editable attribute, index i standing for bit 1 << i.
  std::array<uint16_t, kEditableAttributes> attributes{};
  BoundedText<10> timeText;  // "hh:mm:ss"
  BoundedText<10> dateText;  // "dd Mon yy"
  BoundedText<56> areaDescription;
  BoundedText<50> areaTag;
  // The recipient's Internet address for mail through a gateway; the text
  // then starts with a "To:" line.
  BoundedText<100> internetRecipient;
  // The files to attach or request; none when the flow offers no file list.
  std::optional<ComposeFiles> files;
  uint32_t filesKind = 0;  // kFilesRequested or kFilesAttached
  // The message answered, forwarded or changed.
  BoundedText<36> origFromName;
  BoundedText<76> origFromAddress;
  BoundedText<36> origToName;
  BoundedText<76> origToAddress;
  BoundedText<112> origSubject;
  BoundedText<10> origTimeText;
  BoundedText<10> origDateText;
  BoundedText<56> origAreaDescription;
  BoundedText<158> origAreaTag;
  // The lines chosen for the end of this message.
  BoundedText<80> originText;
  BoundedText<80> taglineText;
  BoundedText<80> tearlineText;
  uint32_t replyToUid = 0;  // 0: not a reply

  // The area written to: decides whether the recipient address is used
  // (netmail) and which own address and profile apply. Set by the flow after
  // clear(); not owned.
  AreaRecord* targetArea = nullptr;

  // Every field empty or zero, no file list, no target area.
  void clear() { *this = ComposeRecord(); }

  // The editable flags as attribute bits, and back (bits above the editable
  // ones are ignored).
  AttributeSet attributeBits() const;
  void setAttributeBits(AttributeSet bits);
  bool attribute(AttributeSet bit) const;
  void setAttribute(AttributeSet bit, bool on);
};

// The record of the writing flow under way; cleared at the start of each.
ComposeRecord& composeRecord();

}  // namespace vt
