// Index files: insertion with node splits, deletion with merges and
// rebalancing, and in-place update. Every node that is loaded to be changed
// is checked for a failure first: after one, the operation stops (the handle
// writes nothing more) and answers false.
#include <cstring>
#include <vector>

#include "nodelist/btree_cache.h"
#include "nodelist/btree_file.h"
#include "nodelist/btree_internal.h"
#include "nodelist/btree_node.h"

namespace vt {

using namespace btree;

namespace {

// Moves the entries after the median of an overfull node into a newly
// allocated node (written at once), whose leftmost child is the median's
// child. The median, its child now the new node, is copied to medianOut and
// the node keeps the entries before it. Answers the median's size.
int splitAt(IndexHandle& handle, NodeBuffer& node, int median, uint8_t* medianOut) {
  int size = node.entrySize(median);
  NodeBuffer right;
  right.address = allocateNode(handle);
  right.leftmost = node.child(median);
  right.append(node.entries + median + size, node.used - median - size);
  std::memcpy(medianOut, node.entries + median, static_cast<size_t>(size));
  putInt32(medianOut, right.address);
  node.used = median;
  writeNewNode(handle, right);
  return size;
}

// The root is overfull: the entries after the median go to one new node, those
// before it to another, and the root keeps the median alone. The tree grows
// by one level.
void splitRoot(IndexHandle& handle, NodeBuffer& root, int median) {
  uint8_t medianBytes[kMaxEntrySize];
  int size = splitAt(handle, root, median, medianBytes);
  NodeBuffer left;
  left.address = allocateNode(handle);
  left.leftmost = root.leftmost;
  left.append(root.entries, root.used);
  writeNewNode(handle, left);
  root.leftmost = left.address;
  root.used = 0;
  root.append(medianBytes, size);
  storeLevel(handle, 0, root);
  setLevels(handle, handle.levels() + 1);
}

// The median of a node that overflowed by an insertion at `inserted` of an
// entry of `size` bytes: b is the last entry of the node as it was before the
// insertion that begins before half its used length + 4. When the insertion
// point is b, the new entry itself is the median. Answers the median's offset
// in the node as it is now.
int insertionMedian(const NodeBuffer& node, int inserted, int size) {
  int usedBefore = node.used - size;
  int limit = usedBefore / 2 + 4;
  int b = 0;
  for (int before = 0; before < usedBefore && before < limit;) {
    b = before;
    before += node.entrySize(before < inserted ? before : before + size);
  }
  if (b < inserted) return b;
  return b == inserted ? inserted : b + size;
}

// Inserts entry bytes just after the path position of `level`; an overfull
// node is split and its median goes up to the parent. Answers whether any
// node was split.
bool insertUpwards(IndexHandle& handle, int level, uint8_t* bytes, int size) {
  NodeBuffer node;
  for (bool split = false;; split = true) {
    loadLevel(handle, level, handle.path[level].node, node);
    if (handle.failed()) return split;
    int at = node.nextOffset(handle.path[level].offset);
    node.insert(at, bytes, size);
    if (node.used <= kIndexEntryArea) {
      storeLevel(handle, level, node);
      handle.path[level].offset = at;
      handle.level = level;
      return split;
    }
    int median = insertionMedian(node, at, size);
    if (level == 0) {
      splitRoot(handle, node, median);
      return true;
    }
    size = splitAt(handle, node, median, bytes);
    storeLevel(handle, level, node);
    --level;
  }
}

// Whether inserting an entry of `size` bytes at the located position could
// split every node up to the root.
bool rootCouldSplit(IndexHandle& handle, int size) {
  int leaf = handle.levels() - 1;
  for (int level = leaf; level >= 0; --level) {
    int needed = level == leaf ? size : kMaxEntrySize;
    if (nodeAt(handle, level, handle.path[level].node).used() + needed <= kIndexEntryArea)
      return false;
  }
  return true;
}

// Restores the node of `level` after a delete changed it, through its parent
// (whose path position leads to it): an overfull node is split, an underfull
// one merged with a neighbour when both fit, else the entries of both are
// shared out evenly around a new separator. Stores the node unless it was
// merged away.
void rebalance(IndexHandle& handle, int level, NodeBuffer& node, NodeBuffer& parent) {
  int parentOffset = handle.path[level - 1].offset;
  if (node.used > kIndexEntryArea) {
    uint8_t median[kMaxEntrySize];
    int size = splitAt(handle, node, node.entryHolding(node.used / 2), median);
    storeLevel(handle, level, node);
    parent.insert(parent.nextOffset(parentOffset), median, size);
    return;
  }
  if (node.used >= kMinimumFill || parent.used == 0) {
    storeLevel(handle, level, node);
    return;
  }
  NodeBuffer sibling;
  int separator = parent.nextOffset(parentOffset);
  bool nodeIsLeft = separator < parent.used;
  if (nodeIsLeft) {
    loadLevel(handle, level, parent.child(separator), sibling);
  } else {
    separator = parentOffset;
    loadLevel(handle, level, parent.childAfter(parent.previousOffset(parentOffset)), sibling);
  }
  if (handle.failed()) return;
  NodeBuffer& left = nodeIsLeft ? node : sibling;
  NodeBuffer& right = nodeIsLeft ? sibling : node;
  int separatorSize = parent.entrySize(separator);
  uint8_t separatorBytes[kMaxEntrySize];
  std::memcpy(separatorBytes, parent.entries + separator, static_cast<size_t>(separatorSize));
  putInt32(separatorBytes, right.leftmost);
  parent.remove(separator, separatorSize);

  if (left.used + separatorSize + right.used <= kIndexEntryArea) {
    left.append(separatorBytes, separatorSize);
    left.append(right.entries, right.used);
    storeLevel(handle, level, left);
    freeNode(handle, right.address);
    return;
  }
  NodeBuffer all;
  all.append(left.entries, left.used);
  all.append(separatorBytes, separatorSize);
  all.append(right.entries, right.used);
  int median = all.entryHolding(all.used / 2);
  int medianSize = all.entrySize(median);
  uint8_t medianBytes[kMaxEntrySize];
  std::memcpy(medianBytes, all.entries + median, static_cast<size_t>(medianSize));
  putInt32(medianBytes, right.address);
  right.leftmost = all.child(median);
  right.used = 0;
  right.append(all.entries + median + medianSize, all.used - median - medianSize);
  left.used = 0;
  left.append(all.entries, median);
  parent.insert(separator, medianBytes, medianSize);
  storeLevel(handle, level, left);
  storeLevel(handle, level, right);
}

// The root after a delete: split when overfull; when it lost its last entry
// and has a child, the child's content becomes the root.
void finishRoot(IndexHandle& handle, NodeBuffer& root) {
  if (root.used > kIndexEntryArea) {
    splitRoot(handle, root, root.entryHolding(root.used / 2));
    return;
  }
  if (root.used == 0 && root.leftmost != kNoChild) {
    NodeBuffer child;
    loadLevel(handle, 1, root.leftmost, child);
    if (handle.failed()) return;
    root.leftmost = child.leftmost;
    root.append(child.entries, child.used);
    storeLevel(handle, 0, root);
    setLevels(handle, handle.levels() - 1);
    freeNode(handle, child.address);
    return;
  }
  storeLevel(handle, 0, root);
}

}  // namespace

namespace {

bool usable(const IndexEntry& entry, const IndexHandle& handle) {
  return handle.isOpen() && !handle.failed() &&
         entry.keyLength + entry.dataLength <= kIndexMaxEntryBytes;
}

}  // namespace

bool insertEntry(const IndexEntry& entry, IndexHandle& handle) {
  if (!usable(entry, handle)) return false;
  EntryView key = viewOf(entry);
  bool equal = locate(handle, key, !handle.allowDuplicates);
  if (handle.failed() || (equal && !handle.allowDuplicates)) return false;
  uint8_t bytes[kMaxEntrySize];
  int size = serializeEntry(entry, kNoChild, bytes);
  if (handle.levels() >= kIndexMaxLevels && rootCouldSplit(handle, size)) return false;
  if (handle.failed()) return false;
  if (insertUpwards(handle, handle.levels() - 1, bytes, size) && !handle.failed())
    locate(handle, key, !handle.allowDuplicates);
  return !handle.failed();
}

bool deleteEntry(const IndexEntry& entry, IndexHandle& handle) {
  if (!usable(entry, handle)) return false;
  IndexEntry found = entry;
  if (findEntry(found, handle) != 1) return false;
  int levels = handle.levels();
  // Replacing an entry by a longer one can overfill the root; a root split
  // must not need a ninth level.
  if (levels >= kIndexMaxLevels &&
      NodeView{handle.rootBlock}.used() + 2 * kMaxEntrySize > kIndexEntryArea)
    return false;
  int leaf = levels - 1;
  int targetLevel = handle.level;
  int target = handle.path[targetLevel].offset;
  if (targetLevel < leaf) {
    // The path on to the in-order successor: the leftmost leaf of the
    // subtree after the entry.
    int32_t child = nodeAt(handle, targetLevel, handle.path[targetLevel].node).child(target);
    for (int level = targetLevel + 1; level <= leaf; ++level) {
      handle.path[level] = {child, -1};
      child = nodeAt(handle, level, child).leftmost();
    }
  }
  std::vector<NodeBuffer> nodes(static_cast<size_t>(levels));
  for (int level = 0; level <= leaf; ++level)
    loadLevel(handle, level, handle.path[level].node, nodes[level]);
  if (handle.failed()) return false;

  NodeBuffer& holder = nodes[targetLevel];
  if (targetLevel == leaf) {
    holder.remove(target, holder.entrySize(target));
  } else {
    NodeBuffer& leafNode = nodes[leaf];
    uint8_t successor[kMaxEntrySize];
    int size = leafNode.entrySize(0);
    std::memcpy(successor, leafNode.entries, static_cast<size_t>(size));
    leafNode.remove(0, size);
    putInt32(successor, holder.child(target));
    holder.remove(target, holder.entrySize(target));
    holder.insert(target, successor, size);
  }
  for (int level = leaf; level >= 1 && !handle.failed(); --level)
    rebalance(handle, level, nodes[level], nodes[level - 1]);
  if (!handle.failed()) finishRoot(handle, nodes[0]);
  if (!handle.failed()) locate(handle, viewOf(entry), false);
  return !handle.failed();
}

bool updateEntry(const IndexEntry& entry, IndexHandle& handle) {
  if (!usable(entry, handle)) return false;
  IndexEntry found = entry;
  if (findEntry(found, handle) != 1) return false;
  uint8_t bytes[kMaxEntrySize];
  int size = serializeEntry(entry, found.child, bytes);
  int level = handle.level;
  int at = handle.path[level].offset;
  NodeBuffer node;
  loadLevel(handle, level, handle.path[level].node, node);
  if (handle.failed() || node.entrySize(at) != size) return false;
  std::memcpy(node.entries + at, bytes, static_cast<size_t>(size));
  storeLevel(handle, level, node);
  return !handle.failed();
}

}  // namespace vt
