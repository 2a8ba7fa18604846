// A pass over a range of messages that hands out each message's stored bytes
// without building its lines: a search over a whole area looks at every
// message this way and reads in full only the few that may match. Each
// format reads its files in order through large windows; the default reads
// each message the ordinary way.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace vt {

class MessageBase;

// One message of a scan. The views live until the next call of next().
struct RawMessage {
  uint32_t index = 0;
  // False when the scan could not take the message as it is stored (damage,
  // a size past the scan's windows, a base being changed): it is then read
  // the ordinary way, which decides whether it can be read at all.
  bool readable = false;
  // Control lines as the format stores them: Squish control information
  // (lines each starting at 0x01, ending at the first NUL), or lines each
  // ended by a line feed (the lines JAM makes of its subfields, or every
  // control line of a message read in full).
  std::string_view control;
  // The text as stored: lines ended by carriage returns. Line feeds, NUL
  // bytes and soft returns (0x8D) in it may be dropped when lines are made.
  std::string_view text;
};

class RawMessageScan {
 public:
  virtual ~RawMessageScan() = default;
  // The next message of the range, in ascending index order; false past
  // its end.
  virtual bool next(RawMessage& out) = 0;
};

// The scan of any base: each message is selected and read in full, its
// control lines and its other lines joined again (lines of the text ended by
// carriage returns).
class LineReadingScan : public RawMessageScan {
 public:
  LineReadingScan(MessageBase& base, uint32_t first, uint32_t last)
      : base_(base), next_(first), last_(last) {}
  bool next(RawMessage& out) override;

 private:
  MessageBase& base_;
  uint32_t next_;
  uint32_t last_;
  std::string control_;
  std::string text_;
};

}  // namespace vt
