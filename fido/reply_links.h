// Reply prefixes of subjects ("Re: ", "Re^3: "), the subject used to match
// threads, and the rebuilding of an area's reply links in every base format.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vt {

class MessageBase;

// "Re: " for a count of 1 or less, else "Re^<count>: ".
std::string replyPrefix(uint32_t count);

struct SplitSubject {
  std::string rest;    // the subject after its reply prefix
  uint32_t count = 0;  // 0: no prefix
};

// A subject beginning with "RE:" or "RE^<n>" up to a colon (any case) has the
// count 1 or n; the rest starts after the colon and one space after it.
// Other subjects come back whole with the count 0.
SplitSubject splitReplyPrefix(std::string_view subject);

// The subject for thread matching: one leading "Re:" or "Re^<n>:" (any case)
// and the white space after it dropped.
std::string threadSubject(std::string_view subject);

// How links are found: by equal thread subjects (*.MSG, Hudson), by the
// MSGID and REPLY CRCs of the headers (JAM), by the MSGID and REPLY control
// lines of the text (Squish).
enum class RelinkMethod { Subject, HeaderCrcs, ControlLines };

// Language texts shown while links are rebuilt.
inline constexpr uint32_t kRelinkStatusText = 83;
inline constexpr uint32_t kRelinkProgressText = 372;

// Where the rebuild reports how far it is. The defaults show nothing; the
// progress window plugs in here.
class RelinkProgress {
 public:
  virtual ~RelinkProgress() = default;
  // Shows the status text and a progress display over `total` steps.
  virtual void begin(uint32_t statusText, uint32_t progressText, uint32_t total) {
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

// The method for the base's format; false for a base of no known format.
bool relinkMethodFor(const MessageBase& base, RelinkMethod& method);

// Rebuilds the links of every message of an open base: clears them in a
// first pass and sets them in a second. False when the base's format has no
// method; messages that cannot be read are skipped.
bool rebuildReplyLinks(MessageBase& base, RelinkProgress* progress = nullptr,
                       RelinkSummary* summary = nullptr);
void rebuildReplyLinks(MessageBase& base, RelinkMethod method, RelinkProgress* progress = nullptr,
                       RelinkSummary* summary = nullptr);

}  // namespace vt
