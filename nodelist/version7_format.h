// The Version 7 nodelist's pieces as this program reads them: the node
// record's head, the packed text, index blocks and the two key orders.
// Everything read from the files is bounded by the block or record it lies in.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vt::v7 {

inline constexpr size_t kBlockSize = 512;  // bytes read of every index block
inline constexpr size_t kBlockHead = 16;
inline constexpr size_t kIndexEntrySize = 12;  // key offset, key length, data, child
inline constexpr size_t kLeafEntrySize = 8;    // key offset, key length, data
inline constexpr size_t kRecordHead = 22;
inline constexpr uint16_t kPointFlag = 1u << 12;  // node flags: a point entry
inline constexpr int32_t kNoBlock = -1;

// The packed-text alphabet; space is 0.
inline constexpr std::string_view kAlphabet = " EANROSTILCHBDMUGPKYWFVJXZQ-'0123456789";

// Three characters per little-endian word (value / 1600, / 40 % 40, % 40);
// a first digit beyond the alphabet reads as '?'. An odd last byte is left.
std::string unpackText(const uint8_t* bytes, size_t size);
// The reverse, for writing lists: the text is padded with blanks to a
// multiple of three; characters outside the alphabet become blanks.
std::vector<uint8_t> packText(std::string_view text);

// The head of a node record.
struct RecordHead {
  int16_t zone = 0, net = 0, node = 0, hubNode = 0;
  uint16_t nodeFlags = 0;
  uint8_t modemType = 0;
  uint8_t phoneLength = 0, passwordLength = 0, systemLength = 0, sysopLength = 0,
          locationLength = 0, packedLength = 0, baud = 0;
};
RecordHead decodeRecordHead(const uint8_t* bytes);  // kRecordHead bytes
void encodeRecordHead(const RecordHead& head, uint8_t* bytes);

// One entry of an index block or leaf.
struct BlockEntry {
  std::string_view key;  // within the block
  int32_t data = 0;      // the node record's position in the data file
  int32_t child = kNoBlock;
};

// An index block or leaf as read (kBlockSize bytes). Entries whose key lies
// outside the block, and entries beyond the room of the block, are left out.
struct Block {
  int32_t firstChild = kNoBlock;  // -1: a leaf
  int32_t backward = 0;
  int32_t forward = 0;
  std::vector<BlockEntry> entries;
  bool leaf() const { return firstChild == -1; }
};
Block decodeBlock(const uint8_t* bytes);

// A sysop search text as the sysop index keeps names: turned round at its
// last space ("John Smith" → "Smith, John") and capitalised (a letter at the
// start or after a character 32..64 upper case, every other lower case). A
// text that starts with 0x01 or 0xAD (the first and last of all) is kept.
std::string sysopKey(std::string_view text);
// A name key against the search key: case ignored over the shorter length,
// then the shorter first. <0, 0, >0 like memcmp (search key first).
int compareNames(std::string_view search, std::string_view key);

// An address key: signed zone, net, node and point.
struct AddressKey {
  int16_t zone = 0, net = 0, node = 0, point = 0;
};
// A stored key of 6 bytes has point 0 unless `pointAlways` (index blocks
// compare the point that follows the key in the block).
AddressKey addressKeyOf(std::string_view key, std::string_view pointBytes);
int compareAddresses(const AddressKey& search, const AddressKey& key);
std::string encodeAddressKey(const AddressKey& key, bool withPoint);

}  // namespace vt::v7
