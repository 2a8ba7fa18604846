/*
 * Builds depth-first reply trees. For each start index, climb follows replyTo links up to a root,
 * and collect walks the reply slots below it recursively, appending entries in display order.
 * setTreePrefixes then derives the prefixes from the depths alone. The collector's listed set and
 * read budget are shared across all roots of one build, so a message reached from two threads is
 * listed once.
 */
#include "reader/thread_list.h"

#include <algorithm>
#include <unordered_set>

namespace vt {
namespace {

constexpr char kBranch = static_cast<char>(0xC3);      // ├
constexpr char kLastBranch = static_cast<char>(0xC0);  // └
constexpr char kThrough = static_cast<char>(0xB3);     // │

struct LinkRead {
  bool ok = false;
  uint32_t number = 0;
  uint32_t replyTo = 0;
  std::array<uint32_t, kReplySlots> replies{};
};

// The links of the message at the index: header and reply chain, released at
// once.
LinkRead readLinks(MessageBase& base, uint32_t index) {
  LinkRead links;
  // A message that was selected is released even when its read fails.
  if (!base.selectMessage(index)) return links;
  bool read = base.readMessage(kReadHeader | kReadLinks);
  if (read) {
    const MessageHeader& h = base.header();
    links.ok = true;
    // A header number of 0 falls back to the base's own index-to-number mapping.
    links.number = h.number != 0 ? h.number : base.indexToNumber(index);
    links.replyTo = h.replyTo;
    links.replies = h.replies;
  }
  base.releaseMessage();
  return links;
}

class ThreadCollector {
 public:
  ThreadCollector(MessageBase& base, ThreadBuild& build, const std::function<bool()>& aborted)
      : base_(base), build_(build), aborted_(aborted), budget_(base.messageCount()) {}

  // The root of the thread the message belongs to; 0 when the way cannot be
  // read.
  uint32_t climb(uint32_t index) {
    std::unordered_set<uint32_t> seen;
    uint32_t steps = 0;
    const uint32_t count = base_.messageCount();
    while (true) {
      LinkRead links = readLinks(base_, index);
      if (!links.ok) return 0;
      seen.insert(index);
      if (links.replyTo == 0) return index;
      uint32_t parent = base_.numberToIndex(links.replyTo);
      // A parent that is gone, a cycle, or a chain longer than the area:
      // the last message reached is the root.
      if (parent == 0 || seen.count(parent) != 0 || ++steps >= count) return index;
      index = parent;
    }
  }

  void collect(uint32_t root) {
    std::vector<std::vector<uint32_t>> levels;
    visit(root, 0, levels);
  }

 private:
  void visit(uint32_t index, int depth, std::vector<std::vector<uint32_t>>& levels) {
    if (build_.aborted || budget_ == 0) return;
    if (aborted_ && aborted_()) {
      build_.aborted = true;
      return;
    }
    --budget_;
    LinkRead links = readLinks(base_, index);
    if (!links.ok) return;
    ThreadEntry entry;
    entry.index = index;
    entry.number = links.number;
    entry.depth = depth;
    build_.entries.push_back(entry);
    listed_.insert(index);

    std::vector<uint32_t> replies;
    for (uint32_t number : links.replies) {
      if (number == 0) break;
      uint32_t reply = base_.numberToIndex(number);
      if (reply != 0) replies.push_back(reply);
    }
    // levels holds the resolved replies of each message on the current path, one vector per depth.
    // A reply that a shallower ancestor also lists is left for that ancestor's own visit, so it
    // appears at the shallower depth.
    levels.push_back(replies);
    for (uint32_t reply : replies) {
      // Replies that would lie deeper than kMaxThreadDepth are not visited, so the tree is cut
      // there with their sub-trees.
      if (depth + 1 > kMaxThreadDepth) break;
      if (listed_.count(reply) != 0) continue;
      bool pending = false;  // taken at a shallower level now being walked
      for (size_t level = 0; level + 1 < levels.size() && !pending; ++level)
        pending =
            std::find(levels[level].begin(), levels[level].end(), reply) != levels[level].end();
      if (pending) continue;
      visit(reply, depth + 1, levels);
    }
    levels.pop_back();
  }

  MessageBase& base_;
  ThreadBuild& build_;
  const std::function<bool()>& aborted_;
  std::unordered_set<uint32_t> listed_;
  uint32_t budget_;  // message reads left: at most the area's count
};

}  // namespace

ThreadBuild buildThreadList(MessageBase& base, const std::vector<uint32_t>& startIndices,
                            const std::function<bool()>& aborted) {
  ThreadBuild build;
  ThreadCollector collector(base, build, aborted);
  std::unordered_set<uint32_t> roots;
  for (uint32_t start : startIndices) {
    if (build.aborted) break;
    uint32_t root = collector.climb(start);
    if (root == 0) {
      build.unreadableStarts.push_back(start);
      continue;
    }
    // A second start in a thread already collected adds nothing: roots remove repeated threads,
    // and listed_ removes repeated messages.
    if (!roots.insert(root).second) continue;  // a thread already collected
    collector.collect(root);
  }
  setTreePrefixes(build.entries);
  return build;
}

void setTreePrefixes(std::vector<ThreadEntry>& entries) {
  for (size_t i = 0; i < entries.size(); ++i) {
    ThreadEntry& entry = entries[i];
    entry.prefix.clear();
    if (i == 0) continue;
    // Each level adds one cell: at the entry's own depth a branch or last-branch mark, above it a
    // through line or a blank, depending on whether a later entry at that level comes before a
    // shallower one. For depths 0,1,2,1 the depth-2 entry gets a through line, then a last branch.
    for (int level = 1; level <= entry.depth; ++level) {
      // Does a later entry of this depth follow before a shallower one?
      bool continues = false;
      for (size_t k = i + 1; k < entries.size(); ++k) {
        if (entries[k].depth < level) break;
        if (entries[k].depth == level) {
          continues = true;
          break;
        }
      }
      if (level == entry.depth)
        entry.prefix += continues ? kBranch : kLastBranch;
      else
        entry.prefix += continues ? kThrough : ' ';
    }
  }
}

int threadScrollMaximum(const std::vector<ThreadEntry>& entries, int rowWidth) {
  int maximum = 0;
  for (const ThreadEntry& entry : entries) {
    // Each prefix character counts as two cells. With rowWidth 80 and a 12-level prefix, cells is
    // 24; 57 < 60, so the maximum is at least 24 - 80 + 59 = 3.
    int cells = 2 * static_cast<int>(entry.prefix.size());
    if (rowWidth - 23 < cells + 36) maximum = std::max(maximum, cells - rowWidth + 59);
  }
  return maximum;
}

}  // namespace vt
