/*
 * Serves reads of one file from a buffer that is refilled by one positioned read on each miss.
 * view and read build on viewAvailable, and patch keeps the buffer in step with writes.
 */
#include "msgbase/read_window.h"

#include <algorithm>
#include <cstring>

namespace vt {

std::string_view ReadWindow::viewAvailable(platform::File& file, int64_t position, size_t size) {
  if (position < 0) return {};
  size = std::min(size, capacity_);
  const int64_t end = start_ + static_cast<int64_t>(held_);
  // A miss is any asked-for byte outside [start_, start_ + held_); the new window always starts at
  // position, so a step backwards refills too.
  if (position < start_ || position + static_cast<int64_t>(size) > end) {
    if (bytes_.size() < capacity_) bytes_.resize(capacity_);
    // The read is at least what is asked for, otherwise the growing read-ahead, capped at
    // capacity: with 256 KiB, successive misses read 16, 32, 64, 128, then 256 KiB.
    const size_t want = std::min(capacity_, std::max(size, nextRead_));
    nextRead_ = std::min(capacity_, nextRead_ * 2);
    start_ = position;
    held_ = file.readAt(position, bytes_.data(), want);
  }
  const size_t offset = static_cast<size_t>(position - start_);
  // Only a short read at the end of the file leaves fewer than size bytes held.
  const size_t have = held_ > offset ? held_ - offset : 0;
  return std::string_view(bytes_.data() + offset, std::min(size, have));
}

std::string_view ReadWindow::view(platform::File& file, int64_t position, size_t size) {
  if (size > capacity_) return {};
  const std::string_view bytes = viewAvailable(file, position, size);
  // A partial view counts as none, so callers never get a short piece.
  return bytes.size() == size ? bytes : std::string_view();
}

bool ReadWindow::read(platform::File& file, int64_t position, void* out, size_t size) {
  auto* to = static_cast<char*>(out);
  while (size > 0) {
    const size_t piece = std::min(size, capacity_);
    const std::string_view bytes = view(file, position, piece);
    if (bytes.size() != piece) return false;
    std::memcpy(to, bytes.data(), piece);
    to += piece;
    position += static_cast<int64_t>(piece);
    size -= piece;
  }
  return true;
}

void ReadWindow::patch(int64_t position, const void* bytes, size_t size) {
  // Only the overlap of the written range with the held bytes is copied; a write elsewhere leaves
  // the window unchanged.
  const int64_t from = std::max(position, start_);
  const int64_t to =
      std::min(position + static_cast<int64_t>(size), start_ + static_cast<int64_t>(held_));
  if (from >= to) return;
  std::memcpy(bytes_.data() + (from - start_), static_cast<const char*>(bytes) + (from - position),
              static_cast<size_t>(to - from));
}

}  // namespace vt
