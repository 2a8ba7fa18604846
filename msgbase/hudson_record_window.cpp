#include "msgbase/hudson_record_window.h"

#include <algorithm>
#include <cstring>


namespace vt {

bool HudsonRecordWindow::read(platform::File& file, uint32_t record, unsigned char* out,
                              uint32_t span) {
  if (count_ == 0 || record < first_ || record - first_ >= count_) {
    count_ = 0;
    span = std::clamp<uint32_t>(span, 1, capacity());
    // One positioned read: nothing the stream may have buffered is used.
    size_t got = file.readAt(static_cast<int64_t>(record) * static_cast<int64_t>(recordSize_),
                             bytes_.data(), static_cast<size_t>(span) * recordSize_);
    first_ = record;
    count_ = static_cast<uint32_t>(got / recordSize_);
    if (count_ == 0) return false;
  }
  std::memcpy(out, bytes_.data() + static_cast<size_t>(record - first_) * recordSize_, recordSize_);
  return true;
}

}  // namespace vt
