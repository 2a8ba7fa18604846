// A quick test on a message's stored bytes that tells when no group of the
// search list can match it, so that a search over a whole area reads in full
// only the messages that may match. It answers "may match" whenever it
// cannot be sure: the message is then tested the ordinary way, so the
// answers stay those of the full test.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "msgbase/raw_message_scan.h"
#include "search/search_entry.h"

namespace vt {

class BodyPrefilter {
 public:
  // Prepares the test; false when it cannot serve the list: some group's
  // first entry looks at a header field, is negated, holds a character
  // outside printable ASCII, or is matched by wildcard. A group fails at its
  // first entry that fails, so a first entry whose text is absent fails the
  // group before any other entry is tried.
  bool prepare(const std::vector<SearchGroup>& list, int16_t matchMode);
  // False only when no group can match the message: its text and control
  // lines are taken as the reader shows them (no character set to
  // translate, no byte that the making of lines drops) and none holds the
  // text of any group's first entry.
  bool mayMatch(const RawMessage& message) const;

 private:
  struct Needle {
    std::string text;  // lower case where letter case does not count
    std::string fold;  // per byte: 0x20 where an upper-case letter matches too
    size_t probe = 0;  // the place of the byte the quick test looks for first
  };

  static bool equalAt(const char* at, const Needle& needle);
  static bool holds(std::string_view bytes, const Needle& needle);
  // The needle in the bytes, or a byte that holdsLineBreakingByte finds.
  static bool textMayHold(std::string_view bytes, const Needle& needle);
  static bool textMayHoldWide(std::string_view bytes, const Needle& needle);
  // The needle in the bytes, or (with `lineBytes`) a byte that
  // holdsLineBreakingByte finds: 64 bytes a step, the last step masked, so
  // no byte past the view is read.
  static bool holdsWidest(std::string_view bytes, const Needle& needle, bool lineBytes);

  std::vector<Needle> needles_;
};

// Whether the quick test may use 64-byte steps where the processor has them
// (on by default); tests turn it off to try the 32- and 16-byte steps.
void allowWidestQuickTest(bool allowed);

// True when the bytes hold a byte that the making of lines drops or that
// starts a control line (NUL, 0x01, line feed, soft return 0x8D).
bool holdsLineBreakingByte(std::string_view bytes);

// True when the last CHRS or CHARSET line among the control lines names a
// set that reading translates (any but an empty value or an IBMPC one).
bool namesTranslatedCharset(std::string_view control);

}  // namespace vt
