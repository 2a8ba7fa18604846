/*
 * Looks entries up in a Version 7 nodelist: open attaches the data file, both indexes and an
 * optional raw-line file, and locate picks an index into current_ and runs search. Each search
 * rereads the index's control record, which sets blockSize_, indexLength_ and root_; readBlock
 * refuses to read until a search has set these. It then walks down the B-tree blocks to a leaf and
 * along the leaf links. A Position (block, entry) is only meaningful for the index current_ names;
 * step and read reread its block from that index, and read then follows the entry into the data
 * file and, when present, the raw line.
 */
#include "nodelist/version7_nodelist.h"

#include <algorithm>
#include <cstdio>
#include <set>

#include "base/file_access.h"

namespace vt {

namespace {

// Blocks a search or a page step may visit: far more than any sound index
// needs, and the end of a walk along links that come round again.
constexpr size_t kMostVisits = 4096;
constexpr size_t kRawLineHead = 24;  // bytes before a raw line's length
constexpr size_t kMostRawLine = 199;
constexpr size_t kRawPositionDigits = 8;

// Requires exactly eight hex digits, so the std::stoul call in read cannot throw on them.
bool hexDigits(std::string_view text) {
  return text.size() == kRawPositionDigits && std::all_of(text.begin(), text.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
         });
}

std::unique_ptr<platform::File> openForReading(const std::string& path) {
  return openRegularFile(path, "rb");
}

}  // namespace

// The sysop index name gets ".ndx" only when it has no dot, so "sysop" opens sysop.ndx while
// "sysop.idx" is kept as it is. A missing raw-line file still lets open succeed.
bool Version7Nodelist::open(const std::string& directory, const std::string& dataName,
                            const std::string& indexName, std::string& problem) {
  close();
  const std::string base = joinPath(directory, dataName);
  std::string sysopName = joinPath(directory, indexName);
  if (indexName.find('.') == std::string::npos) sysopName += ".ndx";
  data_ = openForReading(base + ".dat");
  addresses_ = openForReading(base + ".ndx");
  sysops_ = openForReading(sysopName);
  for (auto [file, name] :
       {std::pair{&data_, base + ".dat"}, {&addresses_, base + ".ndx"}, {&sysops_, sysopName}}) {
    // The first missing file is reported, and close releases any file already opened.
    if (*file == nullptr) {
      problem = name + ": the Version 7 nodelist cannot be opened";
      close();
      return false;
    }
  }
  rawLines_ = openForReading(base + ".dtp");
  current_ = Index::Sysop;
  return true;
}

void Version7Nodelist::close() {
  data_.reset();
  addresses_.reset();
  sysops_.reset();
  rawLines_.reset();
}

platform::File* Version7Nodelist::indexFile() const {
  return current_ == Index::Address ? addresses_.get() : sysops_.get();
}

// Block 0 is refused because it holds the control record. Block n starts at n * blockSize_; with a
// block size of 512, block 3 starts at 1536. All 512 bytes must lie within the length recorded at
// the last search.
bool Version7Nodelist::readBlock(int32_t number, v7::Block& block,
                                 std::array<uint8_t, v7::kBlockSize>& bytes) {
  platform::File* file = indexFile();
  if (file == nullptr || number <= 0 || blockSize_ == 0) return false;
  const int64_t position = int64_t{number} * blockSize_;
  if (position + static_cast<int64_t>(v7::kBlockSize) > indexLength_) return false;
  if (file->readAt(position, bytes.data(), bytes.size()) != bytes.size()) return false;
  block = v7::decodeBlock(bytes.data());
  return true;
}

int Version7Nodelist::compareWith(const SearchKey& key, const v7::Block& block, size_t entry,
                                  const std::array<uint8_t, v7::kBlockSize>& bytes) const {
  const std::string_view stored = block.entries[entry].key;
  if (!key.byAddress) return v7::compareNames(key.name, stored);
  // An index block compares the point even after a six-byte key: it is the
  // word behind the key in the block.
  std::string_view pointBytes;
  // In an index block, the key's offset within `bytes` plus its length gives the point word behind
  // it. For example, a 6-byte key at offset 100 takes its point from bytes 106-107.
  if (!block.leaf()) {
    const size_t end =
        static_cast<size_t>(stored.data() - reinterpret_cast<const char*>(bytes.data())) +
        stored.size();
    if (end + 2 <= bytes.size()) {
      pointBytes = std::string_view(reinterpret_cast<const char*>(bytes.data()) + end, 2);
    }
  }
  return v7::compareAddresses(key.address, v7::addressKeyOf(stored, pointBytes));
}

Version7Nodelist::Position Version7Nodelist::search(const SearchKey& key) {
  platform::File* file = indexFile();
  if (file == nullptr) return {};
  // The control record begins with a 16-bit block size followed by the 32-bit root block number,
  // both little-endian.
  indexLength_ = file->length();
  uint8_t control[6] = {};
  if (file->readAt(0, control, sizeof control) != sizeof control) return {};
  blockSize_ = static_cast<uint16_t>(control[0] | (control[1] << 8));
  root_ = static_cast<int32_t>(
      static_cast<uint32_t>(control[2]) | (static_cast<uint32_t>(control[3]) << 8) |
      (static_cast<uint32_t>(control[4]) << 16) | (static_cast<uint32_t>(control[5]) << 24));
  std::array<uint8_t, v7::kBlockSize> bytes{};
  v7::Block block;
  int32_t number = root_;
  if (!readBlock(number, block, bytes)) return {};
  std::set<int32_t> visited{number};
  // Clamps the entry to the block's last one, so "past the end" becomes the last entry, and an
  // empty block gives entry 0.
  auto within = [&](size_t entry) {
    const size_t count = block.entries.size();
    return Position{number, count == 0 ? 0 : static_cast<int>(std::min(entry, count - 1))};
  };
  // Down the index blocks.
  while (!block.leaf()) {
    // Stops at the first entry not below the key; an exact hit in an index block is returned at
    // once. Otherwise the search descends left of that entry: with keys B, D, F and search E, i
    // stops at F (2), so the walk follows D's child.
    size_t i = 0;
    while (i < block.entries.size() && compareWith(key, block, i, bytes) > 0) ++i;
    if (i < block.entries.size() && compareWith(key, block, i, bytes) == 0) return within(i);
    const int32_t child = i == 0 ? block.firstChild : block.entries[i - 1].child;
    // A child already seen, or too many visits, ends the search in the current block instead of
    // looping.
    if (visited.size() >= kMostVisits || !visited.insert(child).second) return within(i);
    v7::Block below;
    std::array<uint8_t, v7::kBlockSize> belowBytes{};
    if (!readBlock(child, below, belowBytes)) return within(i);
    number = child;
    // The bytes are copied into `bytes` and the block decoded again, because the keys of `below`
    // point into belowBytes, which goes out of scope.
    bytes = belowBytes;
    block = v7::decodeBlock(bytes.data());  // its keys point into `bytes`
  }
  // The leaf before first, then forward along the leaves (a walk of its own:
  // the leaf reached from above is met again on the way).
  visited.clear();
  visited.insert(number);
  if (block.backward > 0 && visited.insert(block.backward).second) {
    v7::Block before;
    std::array<uint8_t, v7::kBlockSize> beforeBytes{};
    if (readBlock(block.backward, before, beforeBytes) && before.leaf()) {
      number = block.backward;
      bytes = beforeBytes;
      block = v7::decodeBlock(bytes.data());
      visited = {number};
    }
  }
  for (;;) {
    size_t i = 0;
    while (i < block.entries.size() && compareWith(key, block, i, bytes) > 0) ++i;
    if (i < block.entries.size()) {
      // A name search returns the first entry not below the key, even when it differs. An address
      // search without an exact hit returns the entry before it: with 1:2/3 and 1:2/5 stored, a
      // search for 1:2/4 gives 1:2/3.
      if (compareWith(key, block, i, bytes) == 0 || !key.byAddress) return within(i);
      return within(i > 0 ? i - 1 : 0);
    }
    const int32_t forward = block.forward;
    // The key is above every entry in this leaf, so the walk follows the forward link; the end of
    // the chain, a repeated leaf or the visit limit yields the leaf's last entry.
    if (forward <= 0 || visited.size() >= kMostVisits || !visited.insert(forward).second) {
      return within(block.entries.size());
    }
    std::array<uint8_t, v7::kBlockSize> nextBytes{};
    v7::Block after;
    if (!readBlock(forward, after, nextBytes) || !after.leaf()) return within(block.entries.size());
    number = forward;
    bytes = nextBytes;
    block = v7::decodeBlock(bytes.data());
  }
}

// current_ set here also decides which index first, last, next, previous and read use until the
// next locate.
Version7Nodelist::Position Version7Nodelist::locate(std::string_view text,
                                                    const FidoAddress& mainAddress) {
  SearchKey key;
  if (isFullAddressText(text)) {
    current_ = Index::Address;
    FidoAddress wanted;
    parseAddress(wanted, text, mainAddress);
    key.byAddress = true;
    key.address = {wanted.zone, wanted.net, wanted.node, wanted.point};
  } else {
    current_ = Index::Sysop;
    key.name = v7::sysopKey(text);
  }
  return search(key);
}

Version7Nodelist::Position Version7Nodelist::first(const FidoAddress& mainAddress) {
  if (current_ == Index::Address) {
    // As the Part reads the text of two 0x01 bytes as an address: node 0 of
    // the main address's net.
    SearchKey key;
    key.byAddress = true;
    key.address = {mainAddress.zone, mainAddress.net, 0, 0};
    return search(key);
  }
  // This key is kept as it is because sysopKey would leave it unchanged; the search runs down to
  // the lowest-sorting entry of the sysop index.
  SearchKey key;
  key.name = "\x01\x01";
  return search(key);
}

Version7Nodelist::Position Version7Nodelist::last(const FidoAddress& mainAddress) {
  // In the address index, last gives the same position as first.
  if (current_ == Index::Address) return first(mainAddress);
  SearchKey key;
  key.name = "\xAD\xAD";
  return search(key);
}

bool Version7Nodelist::next(Position& at) {
  return step(at, true);
}

bool Version7Nodelist::previous(Position& at) {
  return step(at, false);
}

// Within a block this only moves the entry; past either end it follows the links and skips empty
// blocks, landing on the first entry going forward or the last going back. On failure `at` is left
// unchanged.
bool Version7Nodelist::step(Position& at, bool forward) {
  std::array<uint8_t, v7::kBlockSize> bytes{};
  v7::Block block;
  if (!at.valid() || !readBlock(at.block, block, bytes)) return false;
  if (forward ? static_cast<size_t>(at.entry) + 1 < block.entries.size() : at.entry > 0) {
    at.entry += forward ? 1 : -1;
    return true;
  }
  // Along the links to the next block that holds entries.
  std::set<int32_t> visited{at.block};
  int32_t number = forward ? block.forward : block.backward;
  while (number > 0 && visited.size() < kMostVisits && visited.insert(number).second) {
    if (!readBlock(number, block, bytes)) return false;
    if (!block.entries.empty()) {
      at = {number, forward ? 0 : static_cast<int>(block.entries.size() - 1)};
      return true;
    }
    number = forward ? block.forward : block.backward;
  }
  return false;
}

bool Version7Nodelist::read(const Position& at, const std::array<std::string, 16>& nodeTypeNames,
                            const std::array<std::string, 16>& nodeFlagNames,
                            NodelistEntry& entry) {
  entry = NodelistEntry();
  std::array<uint8_t, v7::kBlockSize> bytes{};
  v7::Block block;
  if (!at.valid() || !readBlock(at.block, block, bytes) || at.entry < 0 ||
      static_cast<size_t>(at.entry) >= block.entries.size() || data_ == nullptr) {
    return false;
  }
  // The entry's data word is the record's byte offset in the .dat file.
  const int32_t position = block.entries[static_cast<size_t>(at.entry)].data;
  if (position < 0) return false;
  uint8_t head[v7::kRecordHead];
  if (data_->readAt(position, head, sizeof head) != sizeof head) return false;
  const v7::RecordHead h = v7::decodeRecordHead(head);
  // The body holds the phone, the password and the packed text in that order; the password is read
  // only so it can be skipped.
  const size_t rest = size_t{h.phoneLength} + h.passwordLength + h.packedLength;
  std::string body(rest, '\0');
  if (data_->readAt(position + static_cast<int64_t>(v7::kRecordHead), body.data(), rest) != rest) {
    return false;
  }
  entry.address.zone = h.zone;
  entry.address.net = h.net;
  entry.address.node = h.node;
  // For a point, the hub word holds the point number.
  entry.address.point = (h.nodeFlags & v7::kPointFlag) != 0 ? h.hubNode : 0;
  entry.phone = body.substr(0, std::min<size_t>(h.phoneLength, NodelistEntry::kMaxText));
  const std::string text = v7::unpackText(
      reinterpret_cast<const uint8_t*>(body.data()) + h.phoneLength + h.passwordLength,
      h.packedLength);
  std::string_view unpacked(text);
  // Each call consumes the next piece; a packed text that is too short yields shorter or empty
  // pieces instead of failing.
  auto take = [&unpacked](size_t length) {
    std::string_view piece = unpacked.substr(0, length);
    unpacked.remove_prefix(piece.size());
    return piece;
  };
  entry.systemName = std::string(take(h.systemLength).substr(0, NodelistEntry::kMaxText));
  entry.sysopName = std::string(take(h.sysopLength).substr(0, NodelistEntry::kMaxSysopName));
  entry.location = std::string(take(h.locationLength).substr(0, NodelistEntry::kMaxText));
  char baud[16];
  // The speed byte counts units of 300, so 96 gives "28800".
  std::snprintf(baud, sizeof baud, "%u", static_cast<unsigned>(h.baud) * 300u);
  entry.baudText = baud;
  std::string flags;
  // Bit i adds names[i] when it is set and the name is not empty, with names joined by commas. The
  // modem byte uses the first eight node flag names, and the flag word uses all sixteen node type
  // names.
  auto addNames = [&flags](unsigned bits, const std::array<std::string, 16>& names, int count) {
    for (int bit = 0; bit < count; ++bit) {
      if ((bits & (1u << bit)) == 0 || names[static_cast<size_t>(bit)].empty()) continue;
      if (!flags.empty()) flags += ',';
      flags += names[static_cast<size_t>(bit)];
    }
  };
  addNames(h.modemType, nodeFlagNames, 8);
  addNames(h.nodeFlags, nodeTypeNames, 16);
  entry.flagsText = flags.substr(0, NodelistEntry::kMaxFlags);
  entry.hasDetails = true;
  // The eight characters after the location, when they are hex, give the record's offset in the
  // .dtp file.
  const std::string_view digits = take(kRawPositionDigits);
  if (hexDigits(digits) && rawLines_ != nullptr) {
    readRawLine(static_cast<uint32_t>(std::stoul(std::string(digits), nullptr, 16)), entry);
  }
  return true;
}

// At the offset plus 24 a 16-bit length of 1 to 199 precedes the line. Any failed read or bad
// length leaves the entry as read from the data record; otherwise its text fields are replaced
// while the address is kept. For example, the line "5,Alpha,Beta" passes "Alpha,Beta" on to
// fillFromNodelistLine.
void Version7Nodelist::readRawLine(uint32_t position, NodelistEntry& entry) {
  uint8_t size[2];
  const int64_t at = int64_t{position} + static_cast<int64_t>(kRawLineHead);
  if (rawLines_->readAt(at, size, sizeof size) != sizeof size) return;
  const size_t length = static_cast<size_t>(size[0] | (size[1] << 8));
  if (length < 1 || length > kMostRawLine) return;
  std::string line(length, '\0');
  if (rawLines_->readAt(at + 2, line.data(), length) != length) return;
  std::string_view rest(line);
  rest = rest.substr(0, rest.find_first_of("\r\n"));
  // The first field (the node's number) is passed over.
  while (!rest.empty() && rest.front() == ',') rest.remove_prefix(1);
  const size_t comma = rest.find(',');
  rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
  NodelistEntry fromLine;
  fillFromNodelistLine(rest, fromLine);
  entry.systemName = fromLine.systemName;
  entry.location = fromLine.location;
  entry.sysopName = fromLine.sysopName;
  entry.phone = fromLine.phone;
  entry.baudText = fromLine.baudText;
  entry.flagsText = fromLine.flagsText;
  entry.hasDetails = true;
}

}  // namespace vt
