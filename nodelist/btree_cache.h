// Internal to the B-tree module: the process-wide cache of eight node images
// shared by every open index file, and the file I/O under it. A failure is
// recorded in the handle (the first one wins); a handle that has failed reads
// and writes nothing more, and node reads answer brokenNode() so that the
// operation can run out safely before it reports the failure.
#pragma once

#include <cstddef>
#include <cstdint>

#include "nodelist/btree_file.h"

namespace vt::btree {

// Records an I/O error in the handle unless it already has one.
void fail(IndexHandle& handle, int code, long position);

// An empty leaf image that node reads answer after a failure.
const uint8_t* brokenNode();

// Reads or writes exactly size bytes at a file offset. False (and nothing
// done) when the handle has failed; a failing read or write fails the handle.
bool readAt(IndexHandle& handle, int64_t position, void* buffer, size_t size);
bool writeAt(IndexHandle& handle, int64_t position, const void* buffer, size_t size);

// Allocates the cache on first use and empties its slots; false when the
// memory cannot be had.
bool prepareCache();
void releaseCache();
// The number of slots of the next cache set up.
void setCacheSize(size_t slots);

// The image of the node at `address` (not the root), read through the cache
// and checked for soundness when it comes from the file (a broken node fails
// the handle with a read error). The pointer stays valid until the next
// cache call.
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
