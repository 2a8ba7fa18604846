// The raw scan of a Squish base: the checks are those readMessage makes of
// a frame before it reads the text.
#include <algorithm>

#include "msgbase/squish_base.h"

namespace vt {

namespace {

// Window over `.sqd` for a scan, small enough to stay in the processor's
// cache while its messages are looked at; longer messages are read in full.
constexpr size_t kScanWindow = 256 * 1024;

}  // namespace

class SquishBase::RawScan : public RawMessageScan {
 public:
  RawScan(SquishBase& base, uint32_t first, uint32_t last)
      : base_(base), next_(first), last_(last), window_(kScanWindow) {}

  bool next(RawMessage& out) override {
    if (next_ == 0 || next_ > last_) return false;
    out = RawMessage();
    out.index = next_++;
    take(out);
    return true;
  }

 private:
  void take(RawMessage& out) {
    // Under the base lock the index may be older than the file: such reads
    // are left to readMessage, which reads the records again.
    if (!base_.open_ || base_.updating_ || out.index > base_.index_.size()) return;
    const SquishIndexRecord& record = base_.index_[out.index - 1];
    if (record.umsgid == 0) return;
    const uint32_t offset = record.offset;
    if (offset < kSquishFirstFrameOffset || offset >= base_.base_.endOfFile) return;
    const uint32_t headerLength = base_.base_.frameHeaderLength;
    std::string_view head = window_.view(*base_.sqd_, offset, kSquishFrameHeaderSize);
    if (head.size() != kSquishFrameHeaderSize) return;
    SquishFrameHeader frame;
    decodeFrameHeader(reinterpret_cast<const unsigned char*>(head.data()), frame);
    if (frame.id != kSquishFrameId || frame.type != kSquishFrameMessage) return;
    if (frame.messageLength < kSquishMessageHeaderSize || frame.messageLength > frame.frameLength) {
      return;
    }
    const uint64_t end = uint64_t{offset} + headerLength + frame.messageLength;
    if (end > base_.sqdSize_) {
      base_.sqdSize_ = static_cast<uint64_t>(std::max<int64_t>(base_.sqdLength(), 0));
      if (end > base_.sqdSize_) return;
    }
    const uint32_t control = frame.controlLength;
    const uint32_t stored = frame.messageLength - static_cast<uint32_t>(kSquishMessageHeaderSize);
    if (control == kSquishInvalidControlLength || control > stored) return;
    const uint64_t whole = end - offset;
    if (whole > window_.capacity()) return;
    std::string_view bytes = window_.view(*base_.sqd_, offset, static_cast<size_t>(whole));
    if (bytes.size() != whole) return;
    bytes.remove_prefix(headerLength + kSquishMessageHeaderSize);
    out.control = bytes.substr(0, control);
    out.text = bytes.substr(control);
    out.readable = true;
  }

  SquishBase& base_;
  uint32_t next_;
  uint32_t last_;
  ReadWindow window_;
};

std::unique_ptr<RawMessageScan> SquishBase::scanRawMessages(uint32_t first, uint32_t last) {
  return std::make_unique<RawScan>(*this, first, last);
}

}  // namespace vt
