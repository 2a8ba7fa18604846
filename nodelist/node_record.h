// The compiled nodelist's node record and the key orders of its two indexes.
// Written by the compiler, read by the editor's lookup.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "nodelist/btree_file.h"

namespace vt {

// One entry of the compiled nodelist (14 bytes on disk). Every 16-bit word is
// stored with its bytes swapped (big-endian), so that comparing the bytes of
// two records in order compares the addresses numerically; the file offset is
// two such words, the low word first.
struct NodeRecord {
  static constexpr size_t kSize = 14;
  // Zone, net, node and point: the part both indexes order by.
  static constexpr size_t kAddressSize = 8;

  uint16_t zone = 0;
  uint16_t net = 0;
  uint16_t node = 0;
  uint16_t point = 0;
  uint16_t listNumber = 0;  // position of the nodelist in nodelist.vtn, from 0
  uint32_t fileOffset = 0;  // of the entry's system-name field in that nodelist
};

// The byte of nodelist.vtn that guards the three files' replacement: vtnc
// holds it exclusively, in the old and the new nodelist.vtn, while it renames
// the new set into place; a look-up holds it shared while it opens the set.
// It lies far past the end of any names file, so it locks no data.
inline constexpr int64_t kNodelistInstallLock = 0x7FFFFFF0;

void encodeNodeRecord(const NodeRecord& record, uint8_t* out);  // kSize bytes
NodeRecord decodeNodeRecord(const uint8_t* bytes);              // kSize bytes

// A sysop name turned round at its last space: "John Doe Smith" becomes
// "Smith, John Doe"; a name without a space is unchanged.
std::string turnName(std::string_view name);
// The other way, at the first ", ": "Smith, John Doe" gives "John Doe Smith";
// a name without ", " is unchanged.
std::string turnNameBack(std::string_view name);

// nodelist.vti: unsigned bytes of the first 8 key bytes (the address).
int compareNodeAddress(const EntryView& a, const EntryView& b);
// The editor's address lookup: zone, net and node only.
int compareNodeNoPoint(const EntryView& a, const EntryView& b);
// userlist.vti, for inserting: names with ASCII letters folded, a name that is
// a prefix of another first, equal names by the address (first 8 data bytes).
// A total order, so the tree stays sorted.
int compareUserNames(const EntryView& a, const EntryView& b);
// userlist.vti, for searching: a stored name that starts with the key (ASCII
// case folded) compares equal, so a search finds the first such name. Agrees
// with the insertion order.
int compareUserNamePrefix(const EntryView& a, const EntryView& b);

}  // namespace vt
