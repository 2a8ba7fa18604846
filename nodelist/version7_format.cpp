/*
 * Converts between Version 7 nodelist bytes and plain values: little-endian words,
 * three-characters-per-word packed text, the node record head, index blocks and the two key
 * orders. Decoding reads only inside the buffer it is given, and a decoded Block keeps its keys as
 * views into that buffer, so the caller must keep those bytes alive and unchanged while the block
 * is in use.
 */
#include "nodelist/version7_format.h"

#include <algorithm>

#include "base/text_helpers.h"
#include "nodelist/node_record.h"

namespace vt::v7 {

namespace {

uint16_t get16(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
// The word is assembled unsigned and then cast, so the bytes FF FF FF FF read as -1, which is
// kNoBlock.
int32_t get32(const uint8_t* p) {
  return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                              (static_cast<uint32_t>(p[2]) << 16) |
                              (static_cast<uint32_t>(p[3]) << 24));
}
void put16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}

}  // namespace

// Each byte pair is one word split into three base-40 digits, highest first. For example, the
// bytes 0x90 0x06 are word 1680, which gives 1680 / 1600 = 1 ('E'), 1680 / 40 % 40 = 2 ('A') and
// 1680 % 40 = 0 (space).
std::string unpackText(const uint8_t* bytes, size_t size) {
  std::string text;
  text.reserve(size / 2 * 3);
  for (size_t i = 0; i + 1 < size; i += 2) {
    unsigned word = get16(bytes + i);
    const unsigned first = word / 1600;
    text += first < kAlphabet.size() ? kAlphabet[first] : '?';
    text += kAlphabet[(word / 40) % 40];
    text += kAlphabet[word % 40];
  }
  return text;
}

// Each group of three characters becomes one word with the first character highest, written low
// byte first, and a short last group is padded with code 0. For example, "EA" gives 1 * 1600 + 2 *
// 40 + 0 = 1680, the bytes 0x90 0x06.
std::vector<uint8_t> packText(std::string_view text) {
  std::vector<uint8_t> bytes;
  auto code = [](char c) {
    const size_t at = kAlphabet.find(asciiUpper(c));
    return at == std::string_view::npos ? 0u : static_cast<unsigned>(at);
  };
  for (size_t i = 0; i < text.size(); i += 3) {
    unsigned word = 0;
    for (size_t k = 0; k < 3; ++k) word = word * 40 + (i + k < text.size() ? code(text[i + k]) : 0);
    bytes.push_back(static_cast<uint8_t>(word));
    bytes.push_back(static_cast<uint8_t>(word >> 8));
  }
  return bytes;
}

RecordHead decodeRecordHead(const uint8_t* b) {
  RecordHead h;
  h.zone = static_cast<int16_t>(get16(b));
  h.net = static_cast<int16_t>(get16(b + 2));
  h.node = static_cast<int16_t>(get16(b + 4));
  h.hubNode = static_cast<int16_t>(get16(b + 6));
  h.nodeFlags = get16(b + 12);
  h.modemType = b[14];
  h.phoneLength = b[15];
  h.passwordLength = b[16];
  h.systemLength = b[17];
  h.sysopLength = b[18];
  h.locationLength = b[19];
  h.packedLength = b[20];
  h.baud = b[21];
  return h;
}

void encodeRecordHead(const RecordHead& h, uint8_t* b) {
  // Zeroing first leaves bytes 8 to 11, which decodeRecordHead never reads, as zero.
  std::fill(b, b + kRecordHead, 0);
  put16(b, static_cast<uint16_t>(h.zone));
  put16(b + 2, static_cast<uint16_t>(h.net));
  put16(b + 4, static_cast<uint16_t>(h.node));
  put16(b + 6, static_cast<uint16_t>(h.hubNode));
  put16(b + 12, h.nodeFlags);
  b[14] = h.modemType;
  b[15] = h.phoneLength;
  b[16] = h.passwordLength;
  b[17] = h.systemLength;
  b[18] = h.sysopLength;
  b[19] = h.locationLength;
  b[20] = h.packedLength;
  b[21] = h.baud;
}

// The count in bytes 12-13 is capped at what fits after the 16-byte head: 62 leaf entries or 41
// index entries. A key lying outside the 512 bytes drops its entry, so later entries move down one
// place.
Block decodeBlock(const uint8_t* b) {
  Block block;
  block.firstChild = get32(b);
  block.backward = get32(b + 4);
  block.forward = get32(b + 8);
  const size_t count = get16(b + 12);
  const size_t entrySize = block.leaf() ? kLeafEntrySize : kIndexEntrySize;
  const size_t room = (kBlockSize - kBlockHead) / entrySize;
  for (size_t i = 0; i < std::min(count, room); ++i) {
    const uint8_t* e = b + kBlockHead + i * entrySize;
    const size_t offset = get16(e);
    const size_t length = get16(e + 2);
    if (offset < kBlockHead || offset > kBlockSize || length > kBlockSize - offset) continue;
    BlockEntry entry;
    entry.key = std::string_view(reinterpret_cast<const char*>(b) + offset, length);
    entry.data = get32(e + 4);
    entry.child = block.leaf() ? kNoBlock : get32(e + 8);
    block.entries.push_back(entry);
  }
  return block;
}

// Letters after any byte from 32 to 64 (a space, comma, apostrophe or digit) become upper case and
// all other letters become lower case. For example, "O'BRIEN, john" becomes "O'Brien, John".
std::string sysopKey(std::string_view text) {
  if (!text.empty() && (text[0] == '\x01' || static_cast<unsigned char>(text[0]) == 0xAD)) {
    return std::string(text);
  }
  std::string key = turnName(text);
  bool startOfWord = true;
  for (char& c : key) {
    c = startOfWord ? asciiUpper(c) : asciiLower(c);
    const auto u = static_cast<unsigned char>(c);
    startOfWord = u >= 32 && u <= 64;
  }
  return key;
}

int compareNames(std::string_view search, std::string_view key) {
  return compareNoCase(search, key);
}

// Missing bytes read as 0. A key of 8 bytes or more carries its own point; a shorter key takes its
// point from pointBytes, so an empty pointBytes (as in leaf entries) gives point 0.
AddressKey addressKeyOf(std::string_view key, std::string_view pointBytes) {
  auto word = [](std::string_view bytes, size_t at) -> int16_t {
    if (at + 2 > bytes.size()) return 0;
    return static_cast<int16_t>(static_cast<uint8_t>(bytes[at]) |
                                (static_cast<uint8_t>(bytes[at + 1]) << 8));
  };
  AddressKey a;
  a.zone = word(key, 0);
  a.net = word(key, 2);
  a.node = word(key, 4);
  a.point = key.size() >= 8 ? word(key, 6) : word(pointBytes, 0);
  return a;
}

int compareAddresses(const AddressKey& s, const AddressKey& k) {
  for (auto [a, b] :
       {std::pair{s.zone, k.zone}, {s.net, k.net}, {s.node, k.node}, {s.point, k.point}}) {
    if (a != b) return a < b ? -1 : 1;
  }
  return 0;
}

std::string encodeAddressKey(const AddressKey& key, bool withPoint) {
  std::string bytes;
  for (int16_t v : {key.zone, key.net, key.node, key.point}) {
    bytes += static_cast<char>(static_cast<uint16_t>(v) & 0xFF);
    bytes += static_cast<char>(static_cast<uint16_t>(v) >> 8);
  }
  if (!withPoint) bytes.resize(6);
  return bytes;
}

}  // namespace vt::v7
