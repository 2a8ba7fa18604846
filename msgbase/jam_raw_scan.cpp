// The raw scan of a JAM base: the checks are those readMessage makes of the
// index record, the header, its subfields and the text's place.
#include "msgbase/jam_base.h"
#include "msgbase/jam_subfields.h"

namespace vt {

namespace {

// Windows of a scan: the index and headers are small, texts larger. A
// message whose subfields or text do not fit is read in full.
constexpr size_t kIndexWindow = 64 * 1024;
constexpr size_t kHeaderWindow = 128 * 1024;
constexpr size_t kTextWindow = 256 * 1024;

}  // namespace

class JamBase::RawScan : public RawMessageScan {
 public:
  RawScan(JamBase& base, uint32_t first, uint32_t last)
      : base_(base),
        next_(first),
        last_(last),
        jdx_(kIndexWindow),
        jhr_(kHeaderWindow),
        jdt_(kTextWindow) {}

  bool next(RawMessage& out) override {
    if (next_ == 0 || next_ > last_) return false;
    out = RawMessage();
    out.index = next_++;
    take(out);
    return true;
  }

 private:
  void take(RawMessage& out) {
    if (!base_.isOpen()) return;
    const uint32_t number = base_.indexToNumber(out.index);
    const uint32_t baseNumber = base_.baseHeader_.baseNumber();
    if (number == 0 || number < baseNumber) return;
    const int64_t indexPosition = static_cast<int64_t>(number - baseNumber) * jam::kIndexRecordSize;
    std::string_view bytes = jdx_.view(*base_.jdx_, indexPosition, jam::kIndexRecordSize);
    if (bytes.size() != jam::kIndexRecordSize) return;
    jam::IndexRecord record;
    record.decode(reinterpret_cast<const unsigned char*>(bytes.data()));
    if (record.deleted() || record.headerOffset < jam::kBaseHeaderSize) return;
    bytes = jhr_.view(*base_.jhr_, record.headerOffset, jam::kHeaderSize);
    if (bytes.size() != jam::kHeaderSize) return;
    jam::MessageHeaderRecord stored;
    stored.decode(reinterpret_cast<const unsigned char*>(bytes.data()));
    if (!stored.valid()) return;
    const int64_t fieldsAt = int64_t{record.headerOffset} + static_cast<int64_t>(jam::kHeaderSize);
    if (fieldsAt + stored.subfieldLength > base_.jhrLength_) {
      base_.jhrLength_ = streamLength(*base_.jhr_);
      if (fieldsAt + stored.subfieldLength > base_.jhrLength_) return;
    }
    bytes = jhr_.view(*base_.jhr_, fieldsAt, stored.subfieldLength);
    if (bytes.size() != stored.subfieldLength) return;
    if (!collectLines(bytes)) return;
    const int64_t textEnd = int64_t{stored.textOffset} + stored.textLength;
    if (textEnd > base_.jdtLength_) {
      base_.jdtLength_ = streamLength(*base_.jdt_);
      if (textEnd > base_.jdtLength_) return;
    }
    bytes = jdt_.view(*base_.jdt_, stored.textOffset, stored.textLength);
    if (bytes.size() != stored.textLength) return;
    out.control = control_;
    out.text = bytes;
    out.readable = true;
  }

  // The lines readMessage makes of the subfields, in their order; false for
  // a damaged block.
  bool collectLines(std::string_view block) {
    control_.clear();
    jam::SubfieldWalker walker(block);
    uint16_t id = 0;
    std::string_view data;
    for (;;) {
      const jam::SubfieldWalker::Step step = walker.next(id, data);
      if (step == jam::SubfieldWalker::Step::End) return true;
      if (step == jam::SubfieldWalker::Step::Corrupt) return false;
      if (jam::lineFromSubfield(id, data, line_) != jam::LinePlace::Header) control_ += line_;
    }
  }

  JamBase& base_;
  uint32_t next_;
  uint32_t last_;
  ReadWindow jdx_;
  ReadWindow jhr_;
  ReadWindow jdt_;
  std::string control_;
  std::string line_;
};

std::unique_ptr<RawMessageScan> JamBase::scanRawMessages(uint32_t first, uint32_t last) {
  return std::make_unique<RawScan>(*this, first, last);
}

}  // namespace vt
