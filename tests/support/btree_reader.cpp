/*
 * Checks a B-tree index file held whole in memory and lists its entries. readIndexFile loads the
 * bytes and hands them to a Reader, whose run checks the file header, walks the tree depth first
 * from the root at address 0, then follows the free list. The first failed check stops the work,
 * leaving sound false and a problem text, while entries gathered so far remain. visited_ is shared
 * by both walks, so a node found twice in the tree, or both in the tree and on the free list, is
 * caught.
 */
#include "tests/support/btree_reader.h"

#include <fstream>
#include <iterator>
#include <set>

namespace vt::test {

namespace {

class Reader {
 public:
  explicit Reader(std::vector<unsigned char> bytes) : bytes_(std::move(bytes)) {}

  ReadIndex run() {
    result_.fileLength = static_cast<int64_t>(bytes_.size());
    // 1041 bytes: an 11-byte prefix, the 1024-byte root node, a 4-byte free-list head at 1035 and
    // the 2-byte level count at 1039.
    if (bytes_.size() < 1041) return fail("shorter than header and root block");
    static const unsigned char header[] = {'B', 't', 'r', 'e', 'e', '+', 0x1A, 0x00, 0x00, 0x01};
    for (size_t i = 0; i < sizeof header; ++i)
      if (bytes_[i] != header[i]) return fail("bad header byte " + std::to_string(i));
    result_.levels = int16(11 + 1024 + 4);
    if (result_.levels < 1 || result_.levels > 8) return fail("bad level count");
    // Reads the root node's own address field, at the root's base of 11.
    if (int32(11) != 0) return fail("root address is not 0");
    // Stays -1 when the walk fails before the root's entries are all counted.
    result_.rootEntries = -1;
    // failed has already recorded the problem.
    if (!walk(0, 0)) return result_;
    if (!walkFreeList(int32(11 + 1024))) return result_;
    result_.sound = true;
    return result_;
  }

 private:
  ReadIndex fail(const std::string& what) {
    result_.sound = false;
    result_.problem = what;
    return result_;
  }

  // Little-endian; the top byte is widened to unsigned before the shift of 24.
  int32_t int32(size_t at) const {
    return static_cast<int32_t>(bytes_[at] | bytes_[at + 1] << 8 | bytes_[at + 2] << 16 |
                                static_cast<uint32_t>(bytes_[at + 3]) << 24);
  }
  int int16(size_t at) const { return static_cast<int16_t>(bytes_[at] | bytes_[at + 1] << 8); }

  // A node at address a spans bytes a+11 to a+1034, so 1024 fits exactly in a 2059-byte file.
  bool inFile(int64_t address) const {
    return address >= 0 && address + 11 + 1024 <= static_cast<int64_t>(bytes_.size());
  }

  // In-order walk of the subtree at address, at the given depth.
  bool walk(int32_t address, int depth) {
    std::string where = "node " + std::to_string(address) + ": ";
    if (!inFile(address)) return failed(where + "outside the file");
    // Together with visited_, this depth bound stops a cycle of links from recursing without end.
    if (depth >= result_.levels) return failed(where + "deeper than the level count");
    if (!visited_.insert(address).second) return failed(where + "linked twice");
    ++result_.nodes;
    size_t base = static_cast<size_t>(address) + 11;
    if (int32(base) != address) return failed(where + "own address field is wrong");
    int used = int16(base + 4);
    int32_t leftmost = int32(base + 6);
    // A node counts as a leaf only on the last level, so all leaves must share one depth; a leaf
    // has -1 as its leftmost link and as every entry's child.
    bool leaf = depth == result_.levels - 1;
    // 1014 is the 1024-byte node less its 10-byte header (own address, 2 unused bytes, used
    // length, leftmost child).
    if (used < 0 || used > 1014) return failed(where + "used length out of range");
    // Only the root may hold no entries.
    if (depth > 0 && used == 0) return failed(where + "empty non-root node");
    if (leaf != (leftmost == -1)) return failed(where + "leaf state does not match the depth");
    // The leftmost subtree comes first, then each entry followed by its child's subtree, so
    // entries are listed in key order.
    if (!leaf && !walk(leftmost, depth + 1)) return false;
    int count = 0;
    size_t at = 0;
    while (at < static_cast<size_t>(used)) {
      // Each entry starts with 6 bytes: child address, key length byte, data length byte.
      if (at + 6 > static_cast<size_t>(used))
        return failed(where + "entry header beyond the used length");
      size_t entry = base + 10 + at;
      int32_t child = int32(entry);
      size_t keyLength = bytes_[entry + 4];
      size_t dataLength = bytes_[entry + 5];
      // With used 20, an entry with key 5 and data 3 takes bytes 0 to 13; a second entry needs at
      // least 6 more and would end at 20.
      if (at + 6 + keyLength + dataLength > static_cast<size_t>(used))
        return failed(where + "entry beyond the used length");
      if (leaf != (child == -1)) return failed(where + "entry child does not match the depth");
      const char* text = reinterpret_cast<const char*>(&bytes_[entry + 6]);
      result_.entries.push_back(
          {std::string(text, keyLength), std::string(text + keyLength, dataLength)});
      ++count;
      if (!leaf && !walk(child, depth + 1)) return false;
      at += 6 + keyLength + dataLength;
    }
    if (depth == 0) result_.rootEntries = count;
    return true;
  }

  bool walkFreeList(int32_t head) {
    std::set<int32_t> seen;
    for (int32_t address = head; address != -1;) {
      // Address 0 is the root and may not be free.
      if (!inFile(address) || address == 0) return failed("free node outside the file");
      if (visited_.count(address) != 0) return failed("free node is also in the tree");
      if (!seen.insert(address).second) return failed("free list loops");
      size_t base = static_cast<size_t>(address) + 11;
      // A free node carries -2 in the leftmost-child slot and the next free address in its
      // own-address slot.
      if (int32(base + 6) != -2) return failed("free node not marked -2");
      ++result_.freeNodes;
      address = int32(base);
    }
    return true;
  }

  bool failed(const std::string& what) {
    result_.sound = false;
    result_.problem = what;
    return false;
  }

  std::vector<unsigned char> bytes_;
  std::set<int32_t> visited_;
  ReadIndex result_;
};

}  // namespace

// A file that cannot be opened gives sound false, fileLength 0 and a problem naming the path.
ReadIndex readIndexFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    ReadIndex missing;
    missing.problem = "cannot open " + path;
    return missing;
  }
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                   std::istreambuf_iterator<char>());
  return Reader(std::move(bytes)).run();
}

}  // namespace vt::test
