// Index files: creation, opening, closing, search and ordered walking.
#include "nodelist/btree_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "base/file_access.h"
#include "nodelist/btree_cache.h"
#include "nodelist/btree_internal.h"
#include "nodelist/btree_node.h"

namespace vt {

namespace {

// Written at the start of every new file by createIndex; on open only the two bytes at
// kRevisionOffset are compared with it, the other bytes are not checked.
constexpr uint8_t kHeader[kIndexHeaderSize] = {'B',  't',  'r',  'e',  'e', '+',
                                               0x1A, 0x00, 0x00, 0x01, 0x00};
constexpr int kRevisionOffset = 8;

void copyOut(const btree::NodeView& node, int offset, IndexEntry& entry) {
  node.copyEntry(offset, entry);
}

// The key of an entry, kept apart from the entry buffer that the search
// overwrites.
struct SearchKey {
  // findEntry copies the caller's entry here because stepNext writes the found entry into that
  // same buffer, and the key is still needed for the final comparison.
  IndexEntry entry;
  EntryView view() const { return viewOf(entry); }
};

}  // namespace

namespace btree {

// Walks the entries from offset 0: each entry header and each whole entry must fit within used().
// In a leaf (leftmost kNoChild) every child must be kNoChild; in an inner node every child must be
// positive. Example: used 10 with a first entry of size 12 fails.
bool nodeIsSound(const uint8_t* image) {
  NodeView node{image};
  int used = node.used();
  int32_t leftmost = node.leftmost();
  if (used < 0 || used > kIndexEntryArea) return false;
  if (leftmost != kNoChild && leftmost <= 0) return false;
  for (int at = 0; at < used;) {
    if (at + kIndexEntryHeader > used) return false;
    int size = node.entrySize(at);
    if (at + size > used) return false;
    int32_t child = node.child(at);
    if (leftmost == kNoChild ? child != kNoChild : child <= 0) return false;
    at += size;
  }
  return true;
}

// Layout: a 4-byte child, the key length byte, the data length byte, then the key and data bytes.
// The data length comes from viewOf, so key plus data never exceed kIndexMaxEntryBytes. Answers
// the bytes written.
int serializeEntry(const IndexEntry& entry, int32_t child, uint8_t* out) {
  EntryView view = viewOf(entry);
  putInt32(out, child);
  out[4] = static_cast<uint8_t>(view.keyLength);
  out[5] = static_cast<uint8_t>(view.dataLength);
  size_t length = view.keyLength + view.dataLength;
  std::memcpy(out + kIndexEntryHeader, entry.bytes, length);
  return kIndexEntryHeader + static_cast<int>(length);
}

// Level 0 is the root block held in the handle, so `address` is not used there; deeper levels come
// through the cache. A node whose leaf-ness does not match its depth, a freed node, or an empty
// non-root node fails the handle and answers the broken node, an empty leaf, so the caller's loops
// over used() end at once.
NodeView nodeAt(IndexHandle& handle, int level, int32_t address) {
  NodeView node{level == 0 ? handle.rootBlock : cachedNode(handle, address)};
  bool leafExpected = level == handle.levels() - 1;
  if (node.isLeaf() != leafExpected || node.leftmost() == kFreedNode ||
      (level > 0 && node.used() == 0)) {
    fail(handle, kIndexReadError, static_cast<long>(address) + kIndexHeaderSize);
    return NodeView{brokenNode()};
  }
  return node;
}

// On each level, scans to the first entry not less than the key; position is the last entry below
// it, or -1 when there is none. With stopAtEqual an equal entry ends the search with the path on
// it. Otherwise the path records position and descends through childAfter(position), so it ends
// just before the first equal key. The answer tells whether an equal key was met on any level.
// Example: entries 10, 20, 30 and key 20 give position at 10 and equal true.
bool locate(IndexHandle& handle, const EntryView& key, bool stopAtEqual) {
  int levels = handle.levels();
  int32_t address = 0;
  bool met = false;
  for (int level = 0;; ++level) {
    NodeView node = nodeAt(handle, level, address);
    int position = -1;
    int offset = 0;
    bool equal = false;
    while (offset < node.used()) {
      int c = handle.compare(key, node.view(offset));
      if (c <= 0) {
        equal = c == 0;
        break;
      }
      position = offset;
      offset += node.entrySize(offset);
    }
    // Recorded on every level so that stepNext, called after locate, starts from the deepest
    // position reached.
    handle.level = level;
    if (equal && stopAtEqual) {
      handle.path[level] = {address, offset};
      return true;
    }
    met = met || equal;
    handle.path[level] = {address, position};
    if (level == levels - 1) return met;
    address = node.childAfter(position);
  }
}

// Takes the head of the free list, or else a new address past the end of the file. The file length
// is checked so that the new address cannot overflow int32. A freed node carries kFreedNode as
// leftmost and the next free address in its address field.
int32_t allocateNode(IndexHandle& handle) {
  int32_t head = getInt32(handle.rootBlock + kRootFreeHead);
  if (head == kNoChild) {
    // The file's end is asked once; from then on this handle's own new
    // nodes are what makes it grow.
    int64_t length = handle.knownLength > 0 ? handle.knownLength : handle.file->length();
    if (length < kIndexHeaderSize + kIndexRootBlockSize ||
        length > INT32_MAX - 2 * kIndexNodeSize) {
      fail(handle, kIndexWriteError, static_cast<long>(length));
      return kNoChild;
    }
    handle.knownLength = length + kIndexHeaderSize + kIndexNodeSize;
    return static_cast<int32_t>(length);
  }
  if (head <= 0) {
    fail(handle, kIndexReadError, kIndexHeaderSize);
    return kNoChild;
  }
  // Unchecked read, because a freed image is not a sound node; the marker and the link are checked
  // just below.
  NodeView freed{cachedFreeNode(handle, head)};
  int32_t next = freed.address();
  if (freed.leftmost() != kFreedNode || (next != kNoChild && next <= 0)) {
    fail(handle, kIndexReadError, static_cast<long>(head) + kIndexHeaderSize);
    return kNoChild;
  }
  putInt32(handle.rootBlock + kRootFreeHead, next);
  handle.rootDirty = true;
  return head;
}

// Pushes the node on the free list. Its image is zeroed, it links to the old head, and it reaches
// the file only when its cache slot is written back.
void freeNode(IndexHandle& handle, int32_t address) {
  uint8_t image[kIndexNodeSize] = {};
  putInt32(image + kNodeAddress, getInt32(handle.rootBlock + kRootFreeHead));
  putInt32(image + kNodeLeftmost, kFreedNode);
  storeNode(handle, address, image);
  putInt32(handle.rootBlock + kRootFreeHead, address);
  handle.rootDirty = true;
}

void setLevels(IndexHandle& handle, int levels) {
  putInt16(handle.rootBlock + kRootLevels, levels);
  handle.rootDirty = true;
}

void loadLevel(IndexHandle& handle, int level, int32_t address, NodeBuffer& buffer) {
  buffer.load(nodeAt(handle, level, address).image);
}

// The root is changed in the handle and written at close because rootDirty is set; other levels go
// through storeNode and are written when their slot is reused or flushed.
void storeLevel(IndexHandle& handle, int level, const NodeBuffer& buffer) {
  if (level == 0) {
    buffer.store(handle.rootBlock);
    handle.rootDirty = true;
    return;
  }
  uint8_t image[kIndexNodeSize];
  buffer.store(image);
  storeNode(handle, buffer.address, image);
}

// Written through at once, unlike storeLevel.
void writeNewNode(IndexHandle& handle, const NodeBuffer& buffer) {
  uint8_t image[kIndexNodeSize];
  buffer.store(image);
  writeNodeNow(handle, buffer.address, image);
}

}  // namespace btree

using namespace btree;

// Only the data length is clamped, to the room left after the key; the key length is taken as
// stored.
EntryView viewOf(const IndexEntry& entry) {
  size_t keyLength = entry.keyLength;
  size_t dataLength = std::min<size_t>(entry.dataLength, kIndexMaxEntryBytes - keyLength);
  return EntryView{entry.bytes, keyLength, entry.bytes + keyLength, dataLength};
}

// Compares the common prefix byte by byte; when that is equal, the shorter key sorts first.
// Example: "AB" against "ABC" answers -1. Data bytes are not compared.
int compareKeyBytes(const EntryView& a, const EntryView& b) {
  int c = std::memcmp(a.key, b.key, std::min(a.keyLength, b.keyLength));
  if (c != 0) return c;
  return a.keyLength < b.keyLength ? -1 : (a.keyLength > b.keyLength ? 1 : 0);
}

IndexHandle::~IndexHandle() {
  if (isOpen()) closeIndex(*this);
}

int IndexHandle::levels() const {
  return getInt16(rootBlock + kRootLevels);
}

const char* indexErrorText(int code) {
  switch (code) {
    case kIndexOpenError:
      return "Cannot open/close index.";
    case kIndexReadError:
      return "Error while reading index.";
    case kIndexWriteError:
      return "Error while writing index.";
    case kIndexRevisionError:
      return "Invalid revision, rebuild index.";
    default:
      return "Unknown index error.";
  }
}

// A position of 0 is left out of the text.
std::string indexErrorMessage(int code, long position, std::string_view detail) {
  std::string text = indexErrorText(code);
  if (position != 0) text += " - Record Number " + std::to_string(position);
  if (!detail.empty()) text += " " + std::string(detail);
  return text;
}

// Reads errno at the time of the call, so it must come right after the failed open.
std::string indexOpenFailure(std::string_view fileName) {
  return std::string(fileName) + ": " + std::strerror(errno);
}

namespace {

// Closes what the handle has open and clears its error, for a new file.
void startOver(IndexHandle& handle) {
  // The slot notes and known length belong to the old file; keeping them would misdirect cache
  // lookups and the growth of the new file.
  if (handle.isOpen()) closeIndex(handle);
  handle.error = kIndexNoError;
  handle.errorPosition = 0;
  handle.errorDetail.clear();
  handle.cacheSlots.clear();
  handle.knownLength = 0;
}

// An open or creation that failed keeps no file open.
bool abandon(IndexHandle& handle) {
  handle.file.reset();
  handle.rootDirty = false;
  return false;
}

// A search step of a handle that may fail on the way: nothing is tried on a
// handle that is closed or has failed, and an error met answers kIndexFailed.
template <class Step>
int guardedSearch(IndexHandle& handle, Step step) {
  // The step runs only on an open handle with no error, and any failure during the step replaces
  // its answer with kIndexFailed.
  if (!handle.isOpen() || handle.failed()) return kIndexFailed;
  int result = step();
  return handle.failed() ? kIndexFailed : result;
}

}  // namespace

bool createIndex(std::string_view fileName, IndexHandle& handle, bool allowDuplicates) {
  // "w+b" creates or empties the file. The new root is an empty leaf at address 0 with one level
  // and an empty free list, and it is written through at once.
  if (!prepareCache()) return false;
  startOver(handle);
  handle.file = openShared(fileName, "w+b");
  if (!handle.file) {
    fail(handle, kIndexOpenError, 0);
    handle.errorDetail = indexOpenFailure(fileName);
    return abandon(handle);
  }
  handle.allowDuplicates = allowDuplicates;
  handle.compare = compareKeyBytes;
  handle.level = 0;
  handle.path[0] = {0, -1};
  std::memset(handle.rootBlock, 0, sizeof handle.rootBlock);
  putInt32(handle.rootBlock + kNodeAddress, 0);
  putInt16(handle.rootBlock + kNodeUsed, 0);
  putInt32(handle.rootBlock + kNodeLeftmost, kNoChild);
  putInt32(handle.rootBlock + kRootFreeHead, kNoChild);
  putInt16(handle.rootBlock + kRootLevels, 1);
  if (!writeAt(handle, 0, kHeader, sizeof kHeader) ||
      !writeAt(handle, kIndexHeaderSize, handle.rootBlock, sizeof handle.rootBlock))
    return abandon(handle);
  handle.rootDirty = false;
  return true;
}

namespace {

bool openExistingIndex(std::string_view fileName, IndexHandle& handle, bool allowDuplicates,
                       bool forUpdate) {
  if (!prepareCache()) return false;
  startOver(handle);
  // When the file cannot be opened for update it is still opened read-only.
  if (forUpdate) handle.file = openShared(fileName, "r+b");
  if (!handle.file) handle.file = openShared(fileName, "rb");
  if (!handle.file) {
    fail(handle, kIndexOpenError, 0);
    handle.errorDetail = indexOpenFailure(fileName);
    return abandon(handle);
  }
  uint8_t header[kIndexHeaderSize];
  if (!readAt(handle, 0, header, sizeof header)) return abandon(handle);
  if (header[kRevisionOffset] != kHeader[kRevisionOffset] ||
      header[kRevisionOffset + 1] != kHeader[kRevisionOffset + 1]) {
    fail(handle, kIndexRevisionError, 0);
    return abandon(handle);
  }
  if (!readAt(handle, kIndexHeaderSize, handle.rootBlock, sizeof handle.rootBlock))
    return abandon(handle);
  NodeView root{handle.rootBlock};
  int levels = handle.levels();
  int32_t freeHead = getInt32(handle.rootBlock + kRootFreeHead);
  // The root must be a sound node at address 0 whose leaf-ness matches its level count (1 means a
  // leaf root). The level count must stay within kIndexMaxLevels, and the free head must be
  // kNoChild or positive.
  if (!nodeIsSound(handle.rootBlock) || root.address() != 0 || levels < 1 ||
      levels > kIndexMaxLevels || root.isLeaf() != (levels == 1) ||
      (freeHead != kNoChild && freeHead <= 0)) {
    fail(handle, kIndexReadError, kIndexHeaderSize);
    return abandon(handle);
  }
  handle.allowDuplicates = allowDuplicates;
  handle.compare = compareKeyBytes;
  handle.level = 0;
  handle.path[0] = {0, -1};
  handle.rootDirty = false;
  return true;
}

}  // namespace

bool openIndex(std::string_view fileName, IndexHandle& handle, bool allowDuplicates) {
  return openExistingIndex(fileName, handle, allowDuplicates, true);
}

bool openIndexForReading(std::string_view fileName, IndexHandle& handle, bool allowDuplicates) {
  return openExistingIndex(fileName, handle, allowDuplicates, false);
}

bool closeIndex(IndexHandle& handle) {
  // A closed handle only reports whether it had failed.
  if (!handle.isOpen()) return !handle.failed();
  // After a failure nothing more reaches the file: the dirty nodes and the
  // root may be halves of a change.
  flushCache(handle, true);
  if (handle.rootDirty)
    writeAt(handle, kIndexHeaderSize, handle.rootBlock, sizeof handle.rootBlock);
  handle.rootDirty = false;
  if (!handle.failed() && !handle.file->flush()) fail(handle, kIndexWriteError, 0);
  handle.file.reset();
  return !handle.failed();
}

namespace {

// An offset of -1 stands for the place before a node's first entry, as locate and firstEntry set
// it. The walk goes down into the child after the current offset if there is one, else to the next
// entry in the same node, else up to the next entry of an ancestor. At the end it answers -2 with
// the root position past its last entry, so prevEntry then finds the last entry.
int stepNext(IndexEntry& entry, IndexHandle& handle) {
  int level = handle.level;
  NodeView node = nodeAt(handle, level, handle.path[level].node);
  int offset = handle.path[level].offset;
  if (offset < node.used()) {
    int32_t child = node.childAfter(offset);
    if (child != kNoChild) {
      // Down to the leftmost leaf of the subtree after the position.
      for (;;) {
        ++level;
        NodeView below = nodeAt(handle, level, child);
        handle.path[level] = {child, -1};
        if (below.isLeaf()) {
          handle.path[level].offset = 0;
          handle.level = level;
          copyOut(below, 0, entry);
          return 1;
        }
        child = below.leftmost();
      }
    }
    int next = node.nextOffset(offset);
    if (next < node.used()) {
      handle.path[level].offset = next;
      copyOut(node, next, entry);
      return 1;
    }
  }
  // Past the end of this node: the next entry is the one after the subtree's
  // place in an ancestor.
  for (;;) {
    if (level == 0) {
      handle.level = 0;
      handle.path[0].offset = NodeView{handle.rootBlock}.used();
      return -2;
    }
    --level;
    NodeView above = nodeAt(handle, level, handle.path[level].node);
    // The ancestor's recorded offset is the entry before the subtree just left, so the entry after
    // it comes next in order.
    int next = above.nextOffset(handle.path[level].offset);
    if (next < above.used()) {
      handle.level = level;
      handle.path[level].offset = next;
      copyOut(above, next, entry);
      return 1;
    }
  }
}

// The subtree between the previous entry and the current one is entered first, going down along
// its last entries to the rightmost leaf. Going up, the ancestor's recorded entry is the previous
// one. At the start it answers -2 with the root position at -1, so nextEntry then finds the first
// entry.
int stepPrevious(IndexEntry& entry, IndexHandle& handle) {
  int level = handle.level;
  int offset = handle.path[level].offset;
  if (offset != -1) {
    NodeView node = nodeAt(handle, level, handle.path[level].node);
    int previous = node.previousOffset(offset);
    int32_t child = node.childAfter(previous);
    if (child != kNoChild) {
      // Down to the rightmost leaf of the subtree before the position.
      handle.path[level].offset = previous;
      for (;;) {
        ++level;
        NodeView below = nodeAt(handle, level, child);
        int last = below.lastOffset();
        handle.path[level] = {child, last};
        if (below.isLeaf()) {
          handle.level = level;
          copyOut(below, last, entry);
          return 1;
        }
        child = below.childAfter(last);
      }
    }
    if (previous != -1) {
      handle.path[level].offset = previous;
      copyOut(node, previous, entry);
      return 1;
    }
  }
  // Before the start of this node: the previous entry is the one whose
  // subtree this is.
  for (;;) {
    if (level == 0) {
      handle.level = 0;
      handle.path[0].offset = -1;
      return -2;
    }
    --level;
    int above = handle.path[level].offset;
    if (above != -1) {
      handle.level = level;
      copyOut(nodeAt(handle, level, handle.path[level].node), above, entry);
      return 1;
    }
  }
}

}  // namespace

int nextEntry(IndexEntry& entry, IndexHandle& handle) {
  return guardedSearch(handle, [&] { return stepNext(entry, handle); });
}

int prevEntry(IndexEntry& entry, IndexHandle& handle) {
  return guardedSearch(handle, [&] { return stepPrevious(entry, handle); });
}

// Resets the path to before the root's first entry.
int firstEntry(IndexEntry& entry, IndexHandle& handle) {
  return guardedSearch(handle, [&] {
    handle.level = 0;
    handle.path[0] = {0, -1};
    return stepNext(entry, handle);
  });
}

int lastEntry(IndexEntry& entry, IndexHandle& handle) {
  return guardedSearch(handle, [&] {
    handle.level = 0;
    // Sets the path past the root's last entry.
    handle.path[0] = {0, NodeView{handle.rootBlock}.used()};
    return stepPrevious(entry, handle);
  });
}

// Without duplicates, an equal key is copied out and answers 1. Otherwise the path stands before
// the first entry not less than the key; stepNext fetches that entry, and the answer is 1 when its
// key is equal, 0 when it is greater (the entry then holds it), and -2 past the end. Example: with
// duplicates, keys 10, 20, 20, 30 and key 20 yield the first 20.
int findEntry(IndexEntry& entry, IndexHandle& handle) {
  return guardedSearch(handle, [&] {
    SearchKey key{entry};
    if (locate(handle, key.view(), !handle.allowDuplicates) && !handle.allowDuplicates) {
      copyOut(nodeAt(handle, handle.level, handle.path[handle.level].node),
              handle.path[handle.level].offset, entry);
      return 1;
    }
    if (stepNext(entry, handle) != 1) return -2;
    return handle.compare(key.view(), viewOf(entry)) == 0 ? 1 : 0;
  });
}

// Truncates the key to kIndexMaxKeyLength and clears the data, so setData must follow setKey.
void setKey(IndexEntry& entry, const void* key, size_t length) {
  length = std::min<size_t>(length, kIndexMaxKeyLength);
  std::memcpy(entry.bytes, key, length);
  entry.keyLength = static_cast<uint8_t>(length);
  entry.dataLength = 0;
}

std::string getKey(const IndexEntry& entry) {
  return std::string(reinterpret_cast<const char*>(entry.bytes), entry.keyLength);
}

// Cut to the room left after the key.
void setData(IndexEntry& entry, const void* data, size_t length) {
  length = std::min<size_t>(length, kIndexMaxEntryBytes - entry.keyLength);
  std::memcpy(entry.bytes + entry.keyLength, data, length);
  entry.dataLength = static_cast<uint8_t>(length);
}

// Answers the bytes copied, at most capacity.
size_t getData(const IndexEntry& entry, void* destination, size_t capacity) {
  size_t length = std::min<size_t>(entry.dataLength, capacity);
  std::memcpy(destination, entry.bytes + entry.keyLength, length);
  return length;
}

void releaseIndexCache() {
  releaseCache();
}

// Releases the current cache after writing back its dirty nodes; the size, at least the default,
// applies to the cache set up next.
void setIndexCacheSize(size_t nodes) {
  setCacheSize(nodes);
}

}  // namespace vt
