#include "nodelist/btree_cache.h"

#include <array>
#include <cstring>
#include <new>

#include "nodelist/btree_node.h"
#include "platform/out_of_memory.h"

namespace vt::btree {

namespace {

struct CacheSlot {
  int32_t address = -1;  // -1: empty
  bool dirty = false;
  IndexHandle* owner = nullptr;
  uint8_t image[kIndexNodeSize] = {};
};

constexpr int kSlots = 8;

struct NodeCache {
  std::array<CacheSlot, kSlots> slots;
  int lastUsed = kSlots - 1;  // a node is read into the slot after it
};

NodeCache* cache = nullptr;

int64_t filePosition(int32_t address) {
  return static_cast<int64_t>(address) + kIndexHeaderSize;
}

// A node of a handle that has failed is dropped: it may be half of a change.
void writeBack(CacheSlot& slot) {
  if (!slot.dirty) return;
  writeAt(*slot.owner, filePosition(slot.address), slot.image, kIndexNodeSize);
  slot.dirty = false;
}

// An empty leaf: no entries, no children.
const std::array<uint8_t, kIndexNodeSize> kBrokenNode = [] {
  std::array<uint8_t, kIndexNodeSize> image{};
  putInt32(image.data() + kNodeLeftmost, kNoChild);
  return image;
}();

CacheSlot* find(IndexHandle& handle, int32_t address) {
  for (int i = 0; i < kSlots; ++i) {
    CacheSlot& slot = cache->slots[static_cast<size_t>(i)];
    if (slot.address == address && slot.owner == &handle) {
      cache->lastUsed = i;
      return &slot;
    }
  }
  return nullptr;
}

// Takes the slot after the most recently used one (round robin) for this
// file's node, writing back what it held.
CacheSlot& claim(IndexHandle& handle, int32_t address) {
  cache->lastUsed = (cache->lastUsed + 1) % kSlots;
  CacheSlot& slot = cache->slots[static_cast<size_t>(cache->lastUsed)];
  writeBack(slot);
  slot.address = address;
  slot.owner = &handle;
  slot.dirty = false;
  return slot;
}

}  // namespace

void fail(IndexHandle& handle, int code, long position) {
  if (handle.failed()) return;
  handle.error = code;
  handle.errorPosition = position;
  if (handle.file) handle.errorDetail = handle.file->path();
}

const uint8_t* brokenNode() {
  return kBrokenNode.data();
}

bool readAt(IndexHandle& handle, int64_t position, void* buffer, size_t size) {
  if (handle.failed()) return false;
  if (!handle.file || handle.file->readAt(position, buffer, size) != size) {
    fail(handle, kIndexReadError, static_cast<long>(position));
    return false;
  }
  return true;
}

bool writeAt(IndexHandle& handle, int64_t position, const void* buffer, size_t size) {
  if (handle.failed()) return false;
  // Written through at once, so that a failing write is reported here.
  if (!handle.file || handle.file->writeAt(position, buffer, size) != size) {
    fail(handle, kIndexWriteError, static_cast<long>(position));
    return false;
  }
  return true;
}

bool prepareCache() {
  if (cache != nullptr) return true;
  cache = new (std::nothrow) NodeCache;
  return cache != nullptr;
}

void releaseCache() {
  if (cache == nullptr) return;
  // Nodes of indexes still open are not lost: they go to their files first.
  for (CacheSlot& slot : cache->slots)
    if (slot.address != -1) writeBack(slot);
  delete cache;
  cache = nullptr;
}

namespace {

// The cache of an index used after releaseIndexCache is set up again.
void ensureCache() {
  if (!prepareCache()) platform::outOfMemory();
}

const uint8_t* loadNode(IndexHandle& handle, int32_t address, bool check) {
  if (handle.failed()) return brokenNode();
  ensureCache();
  if (CacheSlot* slot = find(handle, address)) return slot->image;
  if (address <= 0) {
    fail(handle, kIndexReadError, static_cast<long>(filePosition(address)));
    return brokenNode();
  }
  CacheSlot& slot = claim(handle, address);
  // Until the image is read and checked the slot holds nothing.
  slot.address = -1;
  slot.owner = nullptr;
  if (!readAt(handle, filePosition(address), slot.image, kIndexNodeSize)) return brokenNode();
  if (check && (!nodeIsSound(slot.image) || NodeView{slot.image}.address() != address)) {
    fail(handle, kIndexReadError, static_cast<long>(filePosition(address)));
    return brokenNode();
  }
  slot.address = address;
  slot.owner = &handle;
  return slot.image;
}

}  // namespace

const uint8_t* cachedNode(IndexHandle& handle, int32_t address) {
  return loadNode(handle, address, true);
}

const uint8_t* cachedFreeNode(IndexHandle& handle, int32_t address) {
  return loadNode(handle, address, false);
}

void storeNode(IndexHandle& handle, int32_t address, const uint8_t* image) {
  ensureCache();
  CacheSlot* slot = find(handle, address);
  if (slot == nullptr) slot = &claim(handle, address);
  std::memcpy(slot->image, image, kIndexNodeSize);
  slot->dirty = true;
}

void writeNodeNow(IndexHandle& handle, int32_t address, const uint8_t* image) {
  writeAt(handle, filePosition(address), image, kIndexNodeSize);
  ensureCache();
  CacheSlot* slot = find(handle, address);
  if (slot == nullptr) slot = &claim(handle, address);
  std::memcpy(slot->image, image, kIndexNodeSize);
  slot->dirty = false;
}

void flushCache(IndexHandle& handle, bool forget) {
  if (cache == nullptr) return;
  for (CacheSlot& slot : cache->slots) {
    if (slot.owner != &handle) continue;
    if (slot.address != -1) writeBack(slot);
    if (forget) {
      slot.address = -1;
      slot.owner = nullptr;
      slot.dirty = false;
    }
  }
}

}  // namespace vt::btree
