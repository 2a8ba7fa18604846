/*
 * Encodes and decodes the 14-byte node record, turns sysop names round and back, and supplies the
 * comparisons the two indexes are sorted and searched by. The address comparisons compare raw key
 * bytes up to a limit, which gives numeric order only because encoding writes each word high byte
 * first. The name comparisons fold ASCII capitals to lower case and break ties by length, and when
 * inserting, by the address bytes in the entry's data.
 */
#include "nodelist/node_record.h"

#include <algorithm>
#include <cstring>

#include "base/text_helpers.h"

namespace vt {

namespace {

// High byte first: zone 0x0102 is written as 01 02, so byte order matches numeric order.
void putSwapped(uint8_t* out, uint16_t value) {
  out[0] = static_cast<uint8_t>(value >> 8);
  out[1] = static_cast<uint8_t>(value);
}

uint16_t getSwapped(const uint8_t* in) {
  return static_cast<uint16_t>(in[0] << 8 | in[1]);
}

// Compares at most `limit` bytes of each key; within that, the shorter key sorts first. With limit
// 6, two 8-byte keys that differ only in bytes 6 and 7 compare equal.
int compareBytes(const uint8_t* a, size_t aLength, const uint8_t* b, size_t bLength, size_t limit) {
  // Keys of a few bytes: a loop in place costs less than a call.
  const size_t common = std::min({aLength, bLength, limit});
  for (size_t i = 0; i < common; ++i) {
    if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
  }
  aLength = std::min(aLength, limit);
  bLength = std::min(bLength, limit);
  return aLength < bLength ? -1 : (aLength > bLength ? 1 : 0);
}

// Folded comparison of the first `length` bytes.
// (Every insert of the compiler compares names many times: equal bytes are
// passed over without folding.)
int compareFolded(const uint8_t* a, const uint8_t* b, size_t length) {
  auto fold = [](uint8_t c) {
    return static_cast<uint8_t>(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c);
  };
  // Only A to Z are folded; every other byte compares by its unsigned value. So "[" (0x5B) sorts
  // before "A", because "A" folds to 0x61, although unfolded 'A' (0x41) is the smaller byte.
  for (size_t i = 0; i < length; ++i) {
    if (a[i] == b[i]) continue;
    const uint8_t x = fold(a[i]);
    const uint8_t y = fold(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  return 0;
}

}  // namespace

void encodeNodeRecord(const NodeRecord& record, uint8_t* out) {
  putSwapped(out + 0, record.zone);
  putSwapped(out + 2, record.net);
  putSwapped(out + 4, record.node);
  putSwapped(out + 6, record.point);
  putSwapped(out + 8, record.listNumber);
  // Low word first: offset 0x00012345 is written as 23 45 00 01.
  putSwapped(out + 10, static_cast<uint16_t>(record.fileOffset & 0xFFFF));
  putSwapped(out + 12, static_cast<uint16_t>(record.fileOffset >> 16));
}

NodeRecord decodeNodeRecord(const uint8_t* bytes) {
  NodeRecord record;
  record.zone = getSwapped(bytes + 0);
  record.net = getSwapped(bytes + 2);
  record.node = getSwapped(bytes + 4);
  record.point = getSwapped(bytes + 6);
  record.listNumber = getSwapped(bytes + 8);
  record.fileOffset = static_cast<uint32_t>(getSwapped(bytes + 10)) |
                      static_cast<uint32_t>(getSwapped(bytes + 12)) << 16;
  return record;
}

std::string turnName(std::string_view name) {
  size_t space = name.rfind(' ');
  if (space == std::string_view::npos) return std::string(name);
  // A trailing blank counts as the last space: "Smith " becomes ", Smith".
  std::string turned(name.substr(space + 1));
  turned += ", ";
  turned += name.substr(0, space);
  return turned;
}

std::string turnNameBack(std::string_view name) {
  const size_t comma = name.find(", ");
  if (comma == std::string_view::npos) return std::string(name);
  // Only the first ", " splits: ", Smith" gives "Smith " back, so the trailing-blank case goes
  // round both ways.
  std::string back(name.substr(comma + 2));
  back += ' ';
  back += name.substr(0, comma);
  return back;
}

int compareNodeAddress(const EntryView& a, const EntryView& b) {
  return compareBytes(a.key, a.keyLength, b.key, b.keyLength, NodeRecord::kAddressSize);
}

int compareNodeNoPoint(const EntryView& a, const EntryView& b) {
  // Six bytes are zone, net and node, so a search key with any point compares equal to the node
  // and all its points.
  return compareBytes(a.key, a.keyLength, b.key, b.keyLength, 6);
}

int compareUserNames(const EntryView& a, const EntryView& b) {
  // Example: "smith" against "Smith, John" is equal over 5 folded bytes, so the shorter name sorts
  // first.
  int c = compareFolded(a.key, b.key, std::min(a.keyLength, b.keyLength));
  if (c != 0) return c;
  if (a.keyLength != b.keyLength) return a.keyLength < b.keyLength ? -1 : 1;
  return compareBytes(a.data, a.dataLength, b.data, b.dataLength, NodeRecord::kAddressSize);
}

int compareUserNamePrefix(const EntryView& a, const EntryView& b) {
  int c = compareFolded(a.key, b.key, std::min(a.keyLength, b.keyLength));
  if (c != 0) return c;
  // A stored name shorter than the key, and its start, sorts before it.
  return b.keyLength < a.keyLength ? 1 : 0;
}

}  // namespace vt
