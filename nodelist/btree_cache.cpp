#include "nodelist/btree_cache.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <deque>
#include <new>
#include <vector>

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

// Eight slots, unless a program that builds large indexes asks for more.
constexpr size_t kDefaultSlots = 8;
size_t wantedSlots = kDefaultSlots;

// Slots are made as they are first needed, up to the capacity; from then on
// they are reused round robin.
struct NodeCache {
  explicit NodeCache(size_t count) : capacity(count) {}
  size_t capacity;
  std::deque<CacheSlot> slots;
  size_t lastUsed = 0;  // a node is read into the slot after it

  // Each handle notes the slot of each of its nodes held, by address / 1024
  // (nodes lie at least a node's size apart); a note is trusted only when
  // the slot still holds that node.
  static size_t noteOf(int32_t address) { return static_cast<size_t>(address) >> 10; }
  void forget(CacheSlot& slot) {
    if (slot.address != -1 && slot.owner != nullptr) {
      std::vector<uint32_t>& notes = slot.owner->cacheSlots;
      const size_t note = noteOf(slot.address);
      if (note < notes.size()) notes[note] = 0;
    }
    slot.address = -1;
    slot.owner = nullptr;
    slot.dirty = false;
  }
  void hold(CacheSlot& slot, IndexHandle& owner, int32_t address, size_t index) {
    slot.address = address;
    slot.owner = &owner;
    const size_t note = noteOf(address);
    if (note >= owner.cacheSlots.size()) owner.cacheSlots.resize(note + 1 + note / 2, 0);
    owner.cacheSlots[note] = static_cast<uint32_t>(index + 1);
  }
  CacheSlot* held(IndexHandle& owner, int32_t address) {
    if (address < 0) return nullptr;
    const size_t note = noteOf(address);
    if (note >= owner.cacheSlots.size() || owner.cacheSlots[note] == 0) return nullptr;
    const size_t index = owner.cacheSlots[note] - 1;
    if (index >= slots.size()) return nullptr;
    CacheSlot& slot = slots[index];
    if (slot.owner != &owner || slot.address != address) return nullptr;
    lastUsed = index;
    return &slot;
  }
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
  return cache->held(handle, address);
}

// Takes the slot after the most recently used one (round robin) for this
// file's node, writing back what it held.
CacheSlot& claim(IndexHandle& handle, int32_t address) {
  if (cache->slots.size() < cache->capacity) {
    cache->slots.emplace_back();
    cache->lastUsed = cache->slots.size() - 1;
  } else {
    cache->lastUsed = (cache->lastUsed + 1) % cache->slots.size();
  }
  CacheSlot& slot = cache->slots[cache->lastUsed];
  writeBack(slot);
  cache->forget(slot);
  cache->hold(slot, handle, address, cache->lastUsed);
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
  try {
    cache = new NodeCache(wantedSlots);
  } catch (const std::bad_alloc&) {
    cache = nullptr;
  }
  return cache != nullptr;
}

void setCacheSize(size_t slots) {
  releaseCache();
  wantedSlots = std::max<size_t>(slots, kDefaultSlots);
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
  cache->forget(slot);
  if (!readAt(handle, filePosition(address), slot.image, kIndexNodeSize)) return brokenNode();
  if (check && (!nodeIsSound(slot.image) || NodeView{slot.image}.address() != address)) {
    fail(handle, kIndexReadError, static_cast<long>(filePosition(address)));
    return brokenNode();
  }
  cache->hold(slot, handle, address, cache->lastUsed);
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
    if (forget) cache->forget(slot);
  }
}

}  // namespace vt::btree
