// The sorted user list: one text file whose lines all have the same length,
// each a sysop name turned round ("Smith, John"), blanks, and the address
// after the last blank, sorted by name. Looked up by binary search over the
// records; the file is only read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "fido/address.h"
#include "nodelist/nodelist_entry.h"
#include "platform/file.h"

namespace vt {

class SortedUserList {
 public:
  // A record holds 10 to 98 bytes, line end included.
  static constexpr size_t kMinRecord = 10;
  static constexpr size_t kMaxRecord = 98;

  // Opens the file; false when the look-up is unavailable (no file, or a
  // first line too short or too long for a record), with the reason.
  bool open(const std::string& path, std::string& problem);
  void close() { file_.reset(); }

  uint32_t count() const { return count_; }
  // The number of the first record whose name starts with the search text
  // turned round (ASCII case ignored), or the last record the search looked
  // at when none does. 0 for an empty list.
  uint32_t locate(std::string_view text);
  // Record n: the sysop name, turned back ("Smith, John" gives John Smith),
  // and the address (read against `defaults`, the main address); no
  // details. False when it cannot be read.
  bool read(uint32_t n, const FidoAddress& defaults, NodelistEntry& entry);

 private:
  bool recordText(uint32_t n, std::string& text);

  std::unique_ptr<platform::File> file_;
  size_t recordLength_ = 0;
  uint32_t count_ = 0;
};

}  // namespace vt
