// The rebuilding of an area's reply links in every base format.
#pragma once

#include <cstdint>

#include "lang/texts.h"
#include "msgbase/message_base.h"

namespace vt {

// Where the rebuild reports how far it is. The defaults show nothing; the
// progress window plugs in here.
class RelinkProgress {
 public:
  virtual ~RelinkProgress() = default;
  // Shows the status text and a progress display over `total` steps (the
  // rebuild shows Text::ScanningAreas and Text::LinkingReplies).
  virtual void begin(Text statusText, Text progressText, uint32_t total) {
    (void)statusText;
    (void)progressText;
    (void)total;
  }
  // The display's position, 1 … total.
  virtual void advance(uint32_t position) { (void)position; }
  // Removes the status text and the display.
  virtual void end() {}
};

struct RelinkSummary {
  uint32_t messages = 0;  // messages in the area
  uint32_t skipped = 0;   // messages that could not be selected, read or rewritten
  uint32_t linked = 0;    // messages given a link to the message they answer
};

// Rebuilds the links of every message of an open base with the method of the
// base's format: a first pass reads every message and works out the links
// they should hold, a second writes those whose stored links differ (links
// that lead nowhere are cleared); messages that cannot be read are skipped.
// Answers true.
bool rebuildReplyLinks(MessageBase& base, RelinkProgress* progress = nullptr,
                       RelinkSummary* summary = nullptr);
void rebuildReplyLinks(MessageBase& base, RelinkMethod method, RelinkProgress* progress = nullptr,
                       RelinkSummary* summary = nullptr);

}  // namespace vt
