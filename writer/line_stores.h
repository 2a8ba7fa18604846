// The two stores of lines that outlive one editor: the stack of deleted
// lines (newest first, at most 51; a push onto a full stack drops the
// oldest) and the block buffer (the lines of the last cut block). Both are
// process-wide and bounded by their line counts.
#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace vt {

class DeletedLines {
 public:
  static constexpr size_t kCapacity = 51;

  void push(std::string line);
  // The newest line; none when the stack is empty.
  std::optional<std::string> pop();
  size_t size() const { return lines_.size(); }
  // The line `depth` places below the top (0 = newest).
  const std::string& at(size_t depth) const { return lines_[depth]; }
  void clear() { lines_.clear(); }

 private:
  std::deque<std::string> lines_;  // front: newest
};

DeletedLines& deletedLines();

// The lines of the last cut block, each with its LF or soft end.
std::vector<std::string>& blockBuffer();

}  // namespace vt
