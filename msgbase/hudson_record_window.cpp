/*
 * Serves fixed-size records from a buffer filled by one positioned read, refilling it only when
 * the wanted record is not held. patch copies bytes written to the file into whatever held records
 * they overlap, so the window stays current without another read.
 */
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
    // A short read keeps only whole records: 700 bytes of 256-byte records gives count_ 2.
    count_ = static_cast<uint32_t>(got / recordSize_);
    if (count_ == 0) return false;
  }
  std::memcpy(out, bytes_.data() + static_cast<size_t>(record - first_) * recordSize_, recordSize_);
  return true;
}

void HudsonRecordWindow::patch(int64_t position, const void* bytes, size_t size) {
  const int64_t start = static_cast<int64_t>(first_) * static_cast<int64_t>(recordSize_);
  const int64_t end = start + static_cast<int64_t>(count_) * static_cast<int64_t>(recordSize_);
  const int64_t from = std::max(position, start);
  const int64_t to = std::min(position + static_cast<int64_t>(size), end);
  // With bytes 256..767 held, an 8-byte write at 252 copies only its last 4 bytes, to window
  // offset 0. An empty window returns here.
  if (from >= to) return;
  std::memcpy(bytes_.data() + (from - start),
              static_cast<const unsigned char*>(bytes) + (from - position),
              static_cast<size_t>(to - from));
}

}  // namespace vt
