// Internal to the B-tree module: little-endian fields, node images and a
// growable node buffer for splits and merges.
#pragma once

#include <cstdint>
#include <cstring>

#include "nodelist/btree_file.h"

namespace vt::btree {

inline int32_t getInt32(const uint8_t* p) {
  return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                              static_cast<uint32_t>(p[2]) << 16 |
                              static_cast<uint32_t>(p[3]) << 24);
}
inline void putInt32(uint8_t* p, int32_t value) {
  auto v = static_cast<uint32_t>(value);
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
  p[2] = static_cast<uint8_t>(v >> 16);
  p[3] = static_cast<uint8_t>(v >> 24);
}
inline int getInt16(const uint8_t* p) {
  return static_cast<int16_t>(static_cast<uint16_t>(p[0] | p[1] << 8));
}
inline void putInt16(uint8_t* p, int value) {
  p[0] = static_cast<uint8_t>(value);
  p[1] = static_cast<uint8_t>(value >> 8);
}

// Offsets within a node image.
inline constexpr int kNodeAddress = 0;
inline constexpr int kNodeUsed = 4;
inline constexpr int kNodeLeftmost = 6;
inline constexpr int kNodeEntries = 10;
// Offsets within the root block after the root node.
inline constexpr int kRootFreeHead = kIndexNodeSize;
inline constexpr int kRootLevels = kIndexNodeSize + 4;
// A node below this fill is merged or rebalanced after a delete.
inline constexpr int kMinimumFill = kIndexEntryArea / 2;
inline constexpr int kMaxEntrySize = kIndexEntryHeader + kIndexMaxEntryBytes;
inline constexpr int32_t kNoChild = -1;
inline constexpr int32_t kFreedNode = -2;

// Read access to a 1024-byte node image.
struct NodeView {
  const uint8_t* image;

  int32_t address() const { return getInt32(image + kNodeAddress); }
  int used() const { return getInt16(image + kNodeUsed); }
  int32_t leftmost() const { return getInt32(image + kNodeLeftmost); }
  bool isLeaf() const { return leftmost() == kNoChild; }
  const uint8_t* entry(int offset) const { return image + kNodeEntries + offset; }
  int32_t child(int offset) const { return getInt32(entry(offset)); }
  int entrySize(int offset) const {
    return kIndexEntryHeader + entry(offset)[4] + entry(offset)[5];
  }
  // Child to the right of a position (-1 = before the first entry).
  int32_t childAfter(int offset) const { return offset < 0 ? leftmost() : child(offset); }
  int nextOffset(int offset) const { return offset < 0 ? 0 : offset + entrySize(offset); }
  // Offset of the entry before `offset` (-1 when there is none).
  int previousOffset(int offset) const {
    int previous = -1;
    for (int at = 0; at < offset && at < used(); at += entrySize(at)) previous = at;
    return previous;
  }
  int lastOffset() const { return previousOffset(used()); }
  EntryView view(int offset) const {
    const uint8_t* e = entry(offset);
    return EntryView{e + kIndexEntryHeader, e[4], e + kIndexEntryHeader + e[4], e[5]};
  }
  void copyEntry(int offset, IndexEntry& out) const {
    const uint8_t* e = entry(offset);
    out.child = getInt32(e);
    out.keyLength = e[4];
    out.dataLength = e[5];
    std::memcpy(out.bytes, e + kIndexEntryHeader, static_cast<size_t>(e[4]) + e[5]);
  }
};

// Structural soundness of a node image as read from a file: the used length
// within the entry area, entries that end exactly at it, and child links that
// agree with the leftmost child (all -1 in a leaf, all positive otherwise).
bool nodeIsSound(const uint8_t* image);

// A node being changed. Holds more than a node's worth of entries, so that an
// insertion may overfill it before it is split.
struct NodeBuffer {
  static constexpr int kCapacity = 2 * kIndexEntryArea + 2 * kMaxEntrySize;

  int32_t address = 0;
  int32_t leftmost = kNoChild;
  int used = 0;
  uint8_t entries[kCapacity] = {};

  void load(const uint8_t* image) {
    NodeView view{image};
    address = view.address();
    leftmost = view.leftmost();
    used = view.used();
    std::memcpy(entries, view.entry(0), static_cast<size_t>(used));
  }
  // Writes a complete 1024-byte node image; used must fit the entry area.
  void store(uint8_t* image) const {
    std::memset(image, 0, kIndexNodeSize);
    putInt32(image + kNodeAddress, address);
    putInt16(image + kNodeUsed, used);
    putInt32(image + kNodeLeftmost, leftmost);
    std::memcpy(image + kNodeEntries, entries, static_cast<size_t>(used));
  }
  int entrySize(int offset) const {
    return kIndexEntryHeader + entries[offset + 4] + entries[offset + 5];
  }
  int32_t child(int offset) const { return getInt32(entries + offset); }
  void setChild(int offset, int32_t value) { putInt32(entries + offset, value); }
  int32_t childAfter(int offset) const { return offset < 0 ? leftmost : child(offset); }
  int nextOffset(int offset) const { return offset < 0 ? 0 : offset + entrySize(offset); }
  int previousOffset(int offset) const {
    int previous = -1;
    for (int at = 0; at < offset && at < used; at += entrySize(at)) previous = at;
    return previous;
  }
  // Offset of the entry that holds byte `position` of the entry area.
  int entryHolding(int position) const {
    int at = 0;
    while (at + entrySize(at) <= position) at += entrySize(at);
    return at;
  }
  void insert(int offset, const uint8_t* entry, int size) {
    std::memmove(entries + offset + size, entries + offset, static_cast<size_t>(used - offset));
    std::memcpy(entries + offset, entry, static_cast<size_t>(size));
    used += size;
  }
  void remove(int offset, int size) {
    std::memmove(entries + offset, entries + offset + size,
                 static_cast<size_t>(used - offset - size));
    used -= size;
  }
  void append(const uint8_t* bytes, int size) {
    std::memcpy(entries + used, bytes, static_cast<size_t>(size));
    used += size;
  }
};

// The bytes of an entry as stored in a node; answers the size.
int serializeEntry(const IndexEntry& entry, int32_t child, uint8_t* out);

}  // namespace vt::btree
