// Reads a nodelist file in binary, line by line, with the file offset of each
// line: a line feed ends a line (a carriage return before it is dropped), a
// 0x1A at the start of a line or as the file's last byte ends the text.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/file.h"

namespace vt {

class NodelistReader {
 public:
  static constexpr size_t kMaxLineLength = 254;

  explicit NodelistReader(platform::File& file);

  // The next line and its file offset; false at the end of the text. A line
  // longer than kMaxLineLength is read whole and answered empty with tooLong
  // set. The view stays valid until the next call.
  bool next(std::string_view& line, int64_t& offset, bool& tooLong);
  // Bytes consumed so far.
  int64_t position() const { return position_; }

 private:
  bool fill();

  platform::File& file_;
  std::vector<char> buffer_;
  size_t start_ = 0;
  size_t end_ = 0;
  bool endOfFile_ = false;
  bool endOfText_ = false;
  int64_t position_ = 0;
};

}  // namespace vt
