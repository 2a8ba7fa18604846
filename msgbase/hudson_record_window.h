// A read-ahead window over one of the Hudson files of fixed-size records:
// lists read headers (and personal-mail keys) one after the other, and one
// read of many records serves the following ones without a system call each.
// Whoever writes the file invalidates the window.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/file.h"

namespace vt {

class HudsonRecordWindow {
 public:
  HudsonRecordWindow(size_t recordSize, size_t records)
      : recordSize_(recordSize), bytes_(recordSize * records) {}

  // Copies record `record` into out (recordSize bytes); false when the file
  // does not hold the whole record. When the record is not in the window,
  // `span` records from it on are read (at most the window's capacity).
  bool read(platform::File& file, uint32_t record, unsigned char* out, uint32_t span);
  uint32_t capacity() const { return static_cast<uint32_t>(bytes_.size() / recordSize_); }
  void invalidate() { count_ = 0; }
  // Puts bytes just written at this byte position of the file into the
  // records the window holds.
  void patch(int64_t position, const void* bytes, size_t size);

 private:
  size_t recordSize_;
  std::vector<unsigned char> bytes_;
  uint32_t first_ = 0;
  uint32_t count_ = 0;  // whole records held, from first_
};

}  // namespace vt
