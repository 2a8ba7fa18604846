// The messages of reply threads as a tree: each entry with its depth and
// the prefix of box-drawing characters that draws the tree in the list.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "msgbase/message_base.h"

namespace vt {

struct ThreadEntry {
  uint32_t index = 0;  // the message's list position in the base
  uint32_t number = 0;
  int depth = 0;
  std::string prefix;  // one cell per level; empty for the first entry
};

inline constexpr int kMaxThreadDepth = 64;

struct ThreadBuild {
  std::vector<ThreadEntry> entries;
  // Start messages whose way to the root could not be read.
  std::vector<uint32_t> unreadableStarts;
  bool aborted = false;  // the user stopped the build; entries holds what was found
};

// Builds the threads of the start messages (indices): for each, climbs to
// the root of its thread and collects the tree below it depth first. Every
// walk stops at a message it has already met and after at most the area's
// message count steps, so a reply cycle written into a base ends the walk.
// A message that cannot be read is left out with its sub-tree. `aborted` is
// asked between messages (Esc); it may be empty.
ThreadBuild buildThreadList(MessageBase& base, const std::vector<uint32_t>& startIndices,
                            const std::function<bool()>& aborted = {});

// Sets the tree prefixes of the entries from their depths.
void setTreePrefixes(std::vector<ThreadEntry>& entries);

// The limit of the thread view's horizontal scroll for a row width: 0 when
// every tree fits.
int threadScrollMaximum(const std::vector<ThreadEntry>& entries, int rowWidth);

}  // namespace vt
