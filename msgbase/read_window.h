// A read-ahead window over one base file: a pass through an area (a list, a
// search) reads one large piece of the file with one positioned read, and the
// reads that follow are served from it without a system call each. The
// window never outlives what the base allows read-ahead to live; whoever
// writes the file, or must see it as it is now, drops it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/file.h"

namespace vt {

class ReadWindow {
 public:
  static constexpr size_t kDefaultCapacity = 256 * 1024;

  explicit ReadWindow(size_t capacity = kDefaultCapacity) : capacity_(capacity) {}

  // Answers the `size` bytes at `position` (at most the capacity), reading a
  // new window from `position` on when they are not all held; an empty view
  // when the file does not hold them all. The view lives until the next call.
  std::string_view view(platform::File& file, int64_t position, size_t size);
  // The same, but answers what the file holds of them when it ends before.
  std::string_view viewAvailable(platform::File& file, int64_t position, size_t size);
  // Copies `size` bytes at `position` into `out`, in window pieces when more
  // than the capacity is asked for; false when the file does not hold them.
  bool read(platform::File& file, int64_t position, void* out, size_t size);

  // Puts bytes just written to the file into the window where it holds
  // their place.
  void patch(int64_t position, const void* bytes, size_t size);

  size_t capacity() const { return capacity_; }
  void drop() {
    held_ = 0;
    nextRead_ = kFirstRead;
  }

 private:
  // A window after a pause starts small (one message looked at) and grows
  // with every further miss (a pass through the file) up to the capacity.
  static constexpr size_t kFirstRead = 16 * 1024;

  size_t capacity_;
  size_t nextRead_ = kFirstRead;
  std::vector<char> bytes_;
  int64_t start_ = 0;
  size_t held_ = 0;
};

}  // namespace vt
