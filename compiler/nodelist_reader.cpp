#include "compiler/nodelist_reader.h"

#include <cstring>

namespace vt {

namespace {

constexpr size_t kBufferSize = 64 * 1024;
constexpr char kEndOfText = 0x1A;

}  // namespace

NodelistReader::NodelistReader(platform::File& file) : file_(file), buffer_(kBufferSize) {}

// Moves the unread rest to the front and reads more behind it; false when
// nothing more could be read.
bool NodelistReader::fill() {
  if (endOfFile_) return false;
  if (start_ > 0) {
    std::memmove(buffer_.data(), buffer_.data() + start_, end_ - start_);
    end_ -= start_;
    start_ = 0;
  }
  size_t got = file_.read(buffer_.data() + end_, buffer_.size() - end_);
  if (got == 0) endOfFile_ = true;
  end_ += got;
  return got > 0;
}

bool NodelistReader::next(std::string_view& line, int64_t& offset, bool& tooLong) {
  tooLong = false;
  line = {};
  if (endOfText_) return false;
  offset = position_;
  size_t scanned = 0;     // bytes of the current line looked at, in the buffer
  int64_t discarded = 0;  // bytes of an over-long line already dropped
  for (;;) {
    const char* begin = buffer_.data() + start_;
    size_t available = end_ - start_;
    const void* newline = std::memchr(begin + scanned, '\n', available - scanned);
    if (newline != nullptr || (endOfFile_ && (available > 0 || discarded > 0))) {
      size_t length = newline != nullptr
                          ? static_cast<size_t>(static_cast<const char*>(newline) - begin)
                          : available;
      size_t consumed = newline != nullptr ? length + 1 : length;
      start_ += consumed;
      position_ += static_cast<int64_t>(consumed);
      if (discarded == 0 && length > 0 && begin[0] == kEndOfText) {
        endOfText_ = true;
        return false;
      }
      if (length > 0 && begin[length - 1] == '\r') --length;
      if (newline == nullptr && length > 0 && begin[length - 1] == kEndOfText) --length;
      if (discarded > 0 || length > kMaxLineLength) {
        tooLong = true;
        return true;
      }
      line = std::string_view(begin, length);
      return true;
    }
    if (available > kMaxLineLength + 1) {
      // Longer than any line we keep: drop what we have and read on to the
      // line's end.
      discarded += static_cast<int64_t>(available);
      position_ += static_cast<int64_t>(available);
      start_ = end_;
      scanned = 0;
    } else {
      scanned = available;
    }
    if (!fill()) {
      if (end_ == start_ && discarded == 0) return false;
    }
  }
}

}  // namespace vt
