// Internal to the B-tree module: the process-wide cache of eight node images
// shared by every open index file, and the file I/O under it. Every failure
// is fatal through the index error handler.
#pragma once

#include <cstdint>
#include <string_view>

#include "nodelist/btree_file.h"

namespace vt::btree {

[[noreturn]] void fatal(int code, long position, std::string_view detail = {});
// The name of the handle's file, for the detail of a fatal error.
inline std::string_view pathOf(const IndexHandle& handle) {
  return handle.file ? std::string_view(handle.file->path()) : std::string_view();
}

// Reads or writes exactly size bytes at a file offset; fatal on failure.
void readAt(IndexHandle& handle, int64_t position, void* buffer, size_t size);
void writeAt(IndexHandle& handle, int64_t position, const void* buffer, size_t size);

// Allocates the cache on first use and empties its slots; false when the
// memory cannot be had.
bool prepareCache();
void releaseCache();

// The image of the node at `address` (not the root), read through the cache
// and checked for soundness when it comes from the file. The pointer stays
// valid until the next cache call.
const uint8_t* cachedNode(IndexHandle& handle, int32_t address);
// The image of a node on the free list, unchecked (the caller checks it).
const uint8_t* cachedFreeNode(IndexHandle& handle, int32_t address);
// Stores a changed node image; it reaches the file when its slot is reused or
// the index is closed.
void storeNode(IndexHandle& handle, int32_t address, const uint8_t* image);
// Writes a node image to the file at once and keeps it in the cache.
void writeNodeNow(IndexHandle& handle, int32_t address, const uint8_t* image);
// Writes back this file's dirty slots; with `forget` its slots are emptied.
void flushCache(IndexHandle& handle, bool forget);

}  // namespace vt::btree
