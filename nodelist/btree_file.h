// Disk B-tree index files shared by the nodelist compiler (which creates and
// fills them) and the editor's nodelist lookup (which searches them).
//
// File layout (little-endian). A node address is a byte offset counted from
// file offset 11; the node with address A is stored at file offset A + 11.
//   0   11    header: "Btree+", 0x1A, 0x00, revision 0x0100 (bytes 00 01),
//             status byte 0
//   11  1030  root block: root node (address 0), free-list head (int32, -1
//             when empty), number of levels (int16, 1 for a lone root)
//   A+11 1024 every other node
// Node: own address (int32; on the free list: the next free node), used
// length of the entry area (int16, 0..1014), leftmost child (int32; -1 in a
// leaf, -2 on the free list), then 1014 bytes of packed entries.
// Entry: child (int32, subtree after this entry; -1 in a leaf), key length,
// data length, key bytes, data bytes.
//
// Every key lives in exactly one entry, in a leaf or an inner node; an
// in-order walk visits the entries in key order. Nodes are cached in a
// process-wide cache of eight slots shared by all open index files (a
// program building large indexes may ask for more).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file.h"

namespace vt {

inline constexpr int kIndexNodeSize = 1024;
inline constexpr int kIndexEntryArea = 1014;
inline constexpr int kIndexRootBlockSize = 1030;
inline constexpr int kIndexHeaderSize = 11;
inline constexpr int kIndexMaxLevels = 8;
inline constexpr int kIndexEntryHeader = 6;
// Key plus data of one entry.
inline constexpr int kIndexMaxEntryBytes = 255;
// Longer keys are cut, so that a key always leaves room for a 14-byte record.
inline constexpr int kIndexMaxKeyLength = 241;

// One entry in memory: the 261-byte entry buffer.
struct IndexEntry {
  int32_t child = -1;
  uint8_t keyLength = 0;
  uint8_t dataLength = 0;
  uint8_t bytes[kIndexMaxEntryBytes] = {};  // key, then data

  const uint8_t* key() const { return bytes; }
  const uint8_t* data() const { return bytes + keyLength; }
};

// What a comparison sees of an entry: key and data in place.
struct EntryView {
  const uint8_t* key = nullptr;
  size_t keyLength = 0;
  const uint8_t* data = nullptr;
  size_t dataLength = 0;
};

EntryView viewOf(const IndexEntry& entry);

// a: the key being searched or inserted; b: a stored entry. Negative, zero or
// positive like memcmp; zero or below means that a sorts at or before b.
using IndexCompare = int (*)(const EntryView& a, const EntryView& b);

// The built-in comparison: unsigned bytes over the common length, then the
// shorter key first.
int compareKeyBytes(const EntryView& a, const EntryView& b);

// I/O errors, by code; kIndexNoError when none.
enum IndexError : int {
  kIndexNoError = -1,
  kIndexOpenError = 0,
  kIndexReadError = 1,
  kIndexWriteError = 2,
  kIndexRevisionError = 3,
};

// What a search answers when the handle is not open or has met an I/O error.
inline constexpr int kIndexFailed = -1;

// One open index file. Owned by the caller; not copyable or movable (the node
// cache refers to it). Destroying an open handle closes it.
//
// The first I/O error an operation meets (a file that does not open, a read,
// write or seek that fails, a broken node, a wrong revision) is kept in the
// handle with its file position, and the operation answers its failure
// value. From then on the handle reads and writes nothing: every operation
// fails until the handle is closed (which writes nothing more either) or
// opened again. The caller decides what an error means: the compiler ends
// with indexErrorMessage, the editor's lookup shows it.
struct IndexHandle {
  struct PathStep {
    int32_t node = 0;     // node address
    int32_t offset = -1;  // entry offset in the node; -1 = before the first
  };

  IndexHandle() = default;
  ~IndexHandle();
  IndexHandle(const IndexHandle&) = delete;
  IndexHandle& operator=(const IndexHandle&) = delete;

  std::unique_ptr<platform::File> file;
  bool rootDirty = false;
  int level = 0;  // depth of the current position (0 = root)
  bool allowDuplicates = false;
  IndexCompare compare = compareKeyBytes;
  PathStep path[kIndexMaxLevels];
  uint8_t rootBlock[kIndexRootBlockSize] = {};
  std::vector<uint32_t> cacheSlots;  // the node cache's own notes
  int64_t knownLength = 0;           // the file's length once asked (0: not yet)
  int error = kIndexNoError;         // the first I/O error met
  long errorPosition = 0;            // its file position; 0 when none
  std::string errorDetail;  // the file concerned, and the system's reason for a failed open

  bool isOpen() const { return file != nullptr; }
  bool failed() const { return error != kIndexNoError; }
  int levels() const;
};

// "Cannot open/close index." and the other texts by code.
const char* indexErrorText(int code);
// "%s - Record Number %ld" when position is not 0, else the text alone; a
// detail (the file concerned) follows after a space.
std::string indexErrorMessage(int code, long position, std::string_view detail = {});
// The message of the handle's error.
inline std::string indexErrorMessage(const IndexHandle& handle) {
  return indexErrorMessage(handle.error, handle.errorPosition, handle.errorDetail);
}
// The detail of a failed open: "<file>: <the system's reason for errno>".
std::string indexOpenFailure(std::string_view fileName);

// Creates or truncates the file and writes the header and an empty root.
// False when the node cache cannot be set up or on an I/O error (a file that
// cannot be created is an open error).
bool createIndex(std::string_view fileName, IndexHandle& handle, bool allowDuplicates);
// False when the node cache cannot be set up or on an I/O error: a file that
// cannot be opened is an open error, a wrong revision a revision error, a
// broken root block a read error; the file is then not kept open. Falls back
// to read-only when the file cannot be opened for writing.
bool openIndex(std::string_view fileName, IndexHandle& handle, bool allowDuplicates);
// The same, for reading only (a lookup beside a compiler that may rewrite the
// file): nothing is ever written through the handle.
bool openIndexForReading(std::string_view fileName, IndexHandle& handle, bool allowDuplicates);
// Writes back the root block (when changed) and the file's dirty nodes, and
// closes the file. False when the handle has met an I/O error, before or now
// (the error stays readable in the handle).
bool closeIndex(IndexHandle& handle);

// True when inserted; false when the key exists and duplicates are off, when
// the tree would need more than kIndexMaxLevels levels, or on an I/O error
// (handle.failed()).
bool insertEntry(const IndexEntry& entry, IndexHandle& handle);
// 1: equal key found and copied out; 0: none equal, the next greater entry is
// copied out; -2: no equal or greater key; kIndexFailed on an I/O error (the
// entry's contents are then unspecified).
int findEntry(IndexEntry& entry, IndexHandle& handle);
int firstEntry(IndexEntry& entry, IndexHandle& handle);
int lastEntry(IndexEntry& entry, IndexHandle& handle);
int nextEntry(IndexEntry& entry, IndexHandle& handle);
int prevEntry(IndexEntry& entry, IndexHandle& handle);
// Removes the first entry with an equal key. False when none exists (or in
// the rare case that the rebalancing could need a ninth level), or on an I/O
// error.
bool deleteEntry(const IndexEntry& entry, IndexHandle& handle);
// Overwrites the first entry with an equal key; the size must be the same.
// False when there is none, or on an I/O error.
bool updateEntry(const IndexEntry& entry, IndexHandle& handle);

// Sets the key (cut to kIndexMaxKeyLength bytes) and clears the data.
void setKey(IndexEntry& entry, const void* key, size_t length);
inline void setKey(IndexEntry& entry, std::string_view key) {
  setKey(entry, key.data(), key.size());
}
std::string getKey(const IndexEntry& entry);
// Sets the data after the key (cut to what the entry still holds).
void setData(IndexEntry& entry, const void* data, size_t length);
// Copies at most capacity data bytes out; answers the number copied.
size_t getData(const IndexEntry& entry, void* destination, size_t capacity);

// Frees the process-wide node cache (writing back nothing: close the indexes
// first).
void releaseIndexCache();
// Sets up the next node cache with this many nodes (at least the eight of
// the default), first releasing the present one. A program that builds large
// indexes (the compiler) keeps them in memory this way: changed nodes reach
// the file when their slot is reused or the index is closed, new ones at
// once (so that a full disk stops the work where it happens).
void setIndexCacheSize(size_t nodes);

}  // namespace vt
