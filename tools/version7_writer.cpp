/*
 * Turns St. Louis nodelist text into the Version 7 files in memory. buildVersion7 walks the lines,
 * tracking the current zone, net and the node whose points follow. For each entry it appends a
 * packed record to the data file and the entry's text to the raw-line file, and it remembers the
 * record's offset with its address and sysop keys. The entries are then sorted by address and by
 * sysop name, and buildIndex turns each sorted list into an index file of fixed-size blocks:
 * leaves first, then the index levels above them, with the root's block number written into block
 * 0.
 */
#include "tools/version7_writer.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "base/text_helpers.h"
#include "nodelist/nodelist_line.h"
#include "nodelist/version7_format.h"

namespace vt {

namespace {

// Zero bytes before the 16-bit length of each raw-line record.
constexpr size_t kRawLineHead = 24;

// One entry as the indexes need it; position is the offset of its record in the data file.
struct Node {
  v7::AddressKey address;
  std::string addressKey;
  std::string sysopKey;
  int32_t position = 0;
};

// Little-endian store of the low 16 bits at a fixed offset; out must already be long enough, since
// indexing does not grow it.
void put16(std::string& out, size_t at, unsigned value) {
  out[at] = static_cast<char>(value & 0xFF);
  out[at + 1] = static_cast<char>((value >> 8) & 0xFF);
}
// Little-endian, two's complement: -1 is stored as four 0xFF bytes.
void put32(std::string& out, size_t at, int32_t value) {
  const auto v = static_cast<uint32_t>(value);
  for (size_t i = 0; i < 4; ++i) out[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// An index entry: the key bytes and the 32-bit value stored with them, here a data-file offset.
struct Keyed {
  std::string key;
  int32_t data;
};

// One block of entries: keys stored from the end of the block down.
bool writeBlock(const std::vector<Keyed>& entries, size_t from, size_t to, bool leaf,
                int32_t firstChild, int32_t backward, int32_t forward,
                const std::vector<int32_t>& children, std::string& block) {
  // The first child (-1 in a leaf) goes at 0, the backward and forward links at 4 and 8, the entry
  // count at 12 and the offset of the lowest key text at 14; entries start at kBlockHead.
  block.assign(v7::kBlockSize, '\0');
  put32(block, 0, leaf ? -1 : firstChild);
  put32(block, 4, backward);
  put32(block, 8, forward);
  put16(block, 12, static_cast<unsigned>(to - from));
  const size_t entrySize = leaf ? v7::kLeafEntrySize : v7::kIndexEntrySize;
  size_t textStart = v7::kBlockSize;
  for (size_t i = from; i < to; ++i) {
    const std::string& key = entries[i].key;
    const size_t at = v7::kBlockHead + (i - from) * entrySize;
    // Fails when key text, growing down from the block's end, would reach the entry table growing
    // up; the first test keeps the unsigned subtraction from wrapping.
    if (textStart < key.size() || textStart - key.size() < at + entrySize) return false;
    textStart -= key.size();
    std::memcpy(block.data() + textStart, key.data(), key.size());
    put16(block, at, static_cast<unsigned>(textStart));
    put16(block, at + 2, static_cast<unsigned>(key.size()));
    put32(block, at + 4, entries[i].data);
    // children is indexed relative to from, so an index block needs to - from block numbers.
    if (!leaf) put32(block, at + 8, children[i - from]);
  }
  // With no entries this stays kBlockSize.
  put16(block, 14, static_cast<unsigned>(textStart));
  return true;
}

// How many entries from `from` fit one block.
size_t fitting(const std::vector<Keyed>& entries, size_t from, size_t entrySize) {
  // Each entry costs its fixed entry size plus its key length on top of the block head. The count
  // stops at the first entry that would pass kBlockSize, which is the same limit writeBlock
  // checks.
  size_t used = v7::kBlockHead;
  size_t i = from;
  while (i < entries.size() && used + entrySize + entries[i].key.size() <= v7::kBlockSize) {
    used += entrySize + entries[i].key.size();
    ++i;
  }
  return i - from;
}

// Leaves 1..n linked both ways, then the levels of index blocks above them,
// each entry of an index block the first key below its child; the root is
// the last block.
bool buildIndex(std::vector<Keyed> entries, std::string& file) {
  std::vector<std::pair<size_t, size_t>> leaves;
  for (size_t from = 0; from < entries.size();) {
    const size_t count = fitting(entries, from, v7::kLeafEntrySize);
    // A key too long even for an empty leaf would give zero forever, so it fails instead.
    if (count == 0) return false;
    leaves.emplace_back(from, from + count);
    from += count;
  }
  const auto leafCount = static_cast<int32_t>(leaves.size());
  // Block 0 is the header: its first 16 bits hold the block size and bytes 2..5 the root, filled
  // in at the end, so leaves start at block 1.
  file.assign(v7::kBlockSize, '\0');
  put16(file, 0, static_cast<unsigned>(v7::kBlockSize));
  std::string block;
  // A block of the level below and the first key under it.
  struct Child {
    int32_t block;
    Keyed first;
  };
  std::vector<Child> level;
  // Leaf n links to n-1 and n+1, with 0 at either end since block 0 is never a leaf.
  for (int32_t n = 1; n <= leafCount; ++n) {
    const auto [from, to] = leaves[static_cast<size_t>(n - 1)];
    if (!writeBlock(entries, from, to, true, -1, n > 1 ? n - 1 : 0, n < leafCount ? n + 1 : 0, {},
                    block)) {
      return false;
    }
    file += block;
    // Each leaf is kept with its first key, which the level above uses as its separator.
    level.push_back({n, entries[from]});
  }
  // Index blocks are numbered after the leaves in the order they are appended, so next always
  // matches the block's place in file.
  int32_t next = leafCount + 1;
  // Each pass packs one level into blocks until one remains; with a single leaf the loop never
  // runs and leaf 1 is the root.
  while (level.size() > 1) {
    std::vector<Child> upper;
    for (size_t i = 0; i < level.size();) {
      // The first child hangs below the block; the others get entries.
      std::vector<Keyed> separators;
      std::vector<int32_t> children;
      size_t used = v7::kBlockHead;
      // level[i] becomes the block's first child, which has no entry, so j starts past it.
      size_t j = i + 1;
      while (j < level.size() &&
             used + v7::kIndexEntrySize + level[j].first.key.size() <= v7::kBlockSize) {
        used += v7::kIndexEntrySize + level[j].first.key.size();
        separators.push_back(level[j].first);
        children.push_back(level[j].block);
        ++j;
      }
      // A last block of one child would hold no entry: leave it one more.
      if (level.size() - j == 1 && separators.size() > 1) {
        separators.pop_back();
        children.pop_back();
        --j;
      }
      if (!writeBlock(separators, 0, separators.size(), false, level[i].block, 0, 0, children,
                      block)) {
        return false;
      }
      file += block;
      // The block carries its leftmost subtree's first key up as its own.
      upper.push_back({next++, level[i].first});
      i = j;
    }
    level = std::move(upper);
  }
  // The single block left is the root, the last one written.
  put32(file, 2, level.front().block);
  return true;
}

// Only spaces are removed, not tabs.
std::string trimmed(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return std::string(text);
}

}  // namespace

bool buildVersion7(std::string_view nodelist, Version7Files& files, std::string& problem) {
  // Resetting first means a failed or repeated call never leaves earlier output behind.
  files = Version7Files();
  std::vector<Node> nodes;
  int zone = 0;
  int net = 0;
  int boss = -1;  // the node whose points follow ("Point" lines)
  size_t start = 0;
  while (start < nodelist.size()) {
    size_t end = nodelist.find('\n', start);
    if (end == std::string_view::npos) end = nodelist.size();
    std::string_view line = nodelist.substr(start, end - start);
    start = end + 1;
    while (!line.empty() && (line.back() == '\r' || line.back() == 0x1A)) line.remove_suffix(1);
    if (line.empty() || line.front() == ';') continue;
    std::vector<std::string_view> f = splitNodelistFields(line, 8);
    // Lines with fewer than seven fields are skipped; fields 0..6 are used below.
    if (f.size() < 7) continue;
    const std::string keyword = asciiUpper(trimmed(f[0]));
    const int number = std::atoi(std::string(f[1]).c_str());
    uint16_t flags = 0;
    int node = number;
    int point = 0;
    // A Zone line also sets net to its number with node 0, so "Zone,2" is entry 2:2/0.
    if (keyword == "ZONE") {
      zone = number;
      net = number;
      node = 0;
      flags = 1u << 3;
    } else if (keyword == "REGION") {
      net = number;
      node = 0;
      flags = 1u << 2;
    } else if (keyword == "HOST") {
      net = number;
      node = 0;
      flags = 1u << 1;
    } else if (keyword == "POINT") {
      // A point before any node line is dropped.
      if (boss < 0) continue;
      node = boss;
      point = number;
      flags = v7::kPointFlag;
    } else if (keyword == "HUB") {
      flags = 1u << 0;
    }
    // Points leave boss alone, so consecutive points all hang on the last non-point line, even one
    // seen before any zone.
    if (keyword != "POINT") boss = node;
    // Entries before the first Zone line are not written, though they still set boss.
    if (zone == 0) continue;

    v7::RecordHead head;
    head.zone = static_cast<int16_t>(zone);
    head.net = static_cast<int16_t>(net);
    head.node = static_cast<int16_t>(node);
    head.hubNode = static_cast<int16_t>(point);
    head.nodeFlags = flags;
    const std::string system = underscoresToSpaces(f[2]);
    const std::string location = underscoresToSpaces(f[3]);
    const std::string sysop = underscoresToSpaces(f[4]);
    // The phone is cut to 40 bytes; the names are cut to 60 through their lengths.
    const std::string phone(f[5].substr(0, 40));
    head.phoneLength = static_cast<uint8_t>(phone.size());
    head.systemLength = static_cast<uint8_t>(std::min<size_t>(system.size(), 60));
    head.sysopLength = static_cast<uint8_t>(std::min<size_t>(sysop.size(), 60));
    head.locationLength = static_cast<uint8_t>(std::min<size_t>(location.size(), 60));
    // Speed is stored in units of 300 and capped at 255: "9600" gives 32, and a non-number gives
    // 0.
    head.baud = static_cast<uint8_t>(std::min(std::atoi(std::string(f[6]).c_str()) / 300, 255));
    // The raw line without its keyword: number, names, phone, speed, flags.
    std::string raw(line.substr(line.find(',') + 1));
    raw = raw.substr(0, 199);
    char digits[9];
    // The raw record's offset in the .dtp file is taken before this append and ends the packed
    // text as eight uppercase hex digits.
    std::snprintf(digits, sizeof digits, "%08X", static_cast<unsigned>(files.rawLines.size()));
    std::string rawRecord(kRawLineHead + 2, '\0');
    put16(rawRecord, kRawLineHead, static_cast<unsigned>(raw.size()));
    files.rawLines += rawRecord + raw;
    // The parts run system, sysop, location, then the digits; the head's lengths record where each
    // name part ends.
    const std::string text = system.substr(0, head.systemLength) +
                             sysop.substr(0, head.sysopLength) +
                             location.substr(0, head.locationLength) + digits;
    const std::vector<uint8_t> packed = v7::packText(text);
    head.packedLength = static_cast<uint8_t>(packed.size());
    uint8_t headBytes[v7::kRecordHead];
    v7::encodeRecordHead(head, headBytes);

    Node n;
    n.address = {head.zone, head.net, head.node, static_cast<int16_t>(point)};
    n.addressKey = v7::encodeAddressKey(n.address, point != 0);
    n.sysopKey = v7::sysopKey(sysop);
    // Taken before the append, so it is the record's starting offset.
    n.position = static_cast<int32_t>(files.data.size());
    files.data.append(reinterpret_cast<const char*>(headBytes), sizeof headBytes);
    files.data += phone;
    files.data.append(reinterpret_cast<const char*>(packed.data()), packed.size());
    nodes.push_back(std::move(n));
  }
  if (nodes.empty()) {
    problem = "the nodelist holds no entry";
    return false;
  }
  std::vector<Keyed> byAddress;
  std::vector<Keyed> bySysop;
  // A copy is sorted by address, then nodes itself by sysop; stable sorts keep nodelist order
  // among equal keys.
  std::vector<Node> sorted = nodes;
  std::stable_sort(sorted.begin(), sorted.end(), [](const Node& a, const Node& b) {
    return v7::compareAddresses(a.address, b.address) < 0;
  });
  for (const Node& n : sorted) byAddress.push_back({n.addressKey, n.position});
  std::stable_sort(nodes.begin(), nodes.end(), [](const Node& a, const Node& b) {
    return v7::compareNames(a.sysopKey, b.sysopKey) < 0;
  });
  for (const Node& n : nodes) bySysop.push_back({n.sysopKey, n.position});
  if (!buildIndex(byAddress, files.addresses) || !buildIndex(bySysop, files.sysops)) {
    // buildIndex fails only when a key cannot fit a block, so this one message covers both calls.
    problem = "a key is too long for an index block";
    return false;
  }
  return true;
}

}  // namespace vt
