/*
 * Keeps the deleted-line stack and the block buffer as function-local statics, so each exists once
 * per process.
 */
#include "writer/line_stores.h"

#include <utility>

namespace vt {

void DeletedLines::push(std::string line) {
  lines_.push_front(std::move(line));
  // The newest line goes to the front, so a 52nd push drops the back, which is the oldest line.
  if (lines_.size() > kCapacity) lines_.pop_back();
}

std::optional<std::string> DeletedLines::pop() {
  if (lines_.empty()) return std::nullopt;
  std::string line = std::move(lines_.front());
  lines_.pop_front();
  return line;
}

DeletedLines& deletedLines() {
  static DeletedLines stack;
  return stack;
}

std::vector<std::string>& blockBuffer() {
  static std::vector<std::string> buffer;
  return buffer;
}

}  // namespace vt
