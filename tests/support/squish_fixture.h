// Test helpers for Squish areas, written from the file format alone and
// sharing no code with the base: a builder that lays out `.sqd` and `.sqi`
// bytes frame by frame, and a decoder that reads them back, walking both frame
// chains and checking their back links.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace vt::testing {

// Writes `value` as `bytes` little-endian bytes starting at `at`, overwriting in place. The string
// must already reach `at + bytes`, because nothing is appended. Example: 256 with 2 bytes becomes
// 0x00 then 0x01.
inline void putLe(std::string& out, size_t at, uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// Reads `bytes` little-endian bytes into a 32-bit value; callers use 2 or 4. Each char goes
// through unsigned char first so bytes of 0x80 and above do not sign-extend.
inline uint32_t getLe(const std::string& in, size_t at, int bytes) {
  uint32_t value = 0;
  for (int i = 0; i < bytes; ++i) {
    value |= static_cast<uint32_t>(static_cast<unsigned char>(in[at + i])) << (8 * i);
  }
  return value;
}

// The Squish hash, computed the long way.
inline uint32_t referenceSquishHash(const std::string& name) {
  // Only ASCII A–Z are folded to lower case, so "ALL" and "all" hash alike. Example: "A" becomes
  // 'a' (97) and gives 97, since no top nibble is ever set.
  uint32_t h = 0;
  for (unsigned char c : name) {
    if (c >= 'A' && c <= 'Z') c = static_cast<unsigned char>(c + 32);
    h = (h << 4) + c;
    // Once bits 28–31 are set, the top nibble is ORed down into bits 4–7 and also kept. The final
    // mask clears bit 31, which the index uses as a separate flag.
    uint32_t g = h & 0xF0000000u;
    if (g != 0) h = h | (g >> 24) | g;
  }
  return h & 0x7FFFFFFFu;
}

// Date and time words from calendar values.
inline uint16_t dateWord(int year, int month, int day) {
  // Packs day into bits 0–4, month into 5–8 and years since 1980 into 9–15. Example: 19 April 2012
  // gives 19 | 128 | 16384 = 16531.
  return static_cast<uint16_t>(day | (month << 5) | ((year - 1980) << 9));
}
inline uint16_t timeWord(int hour, int minute, int second) {
  // Seconds are stored halved, so an odd second is lost. Example: 19:51:02 gives 1 | 1632 | 38912
  // = 40545.
  return static_cast<uint16_t>((second / 2) | (minute << 5) | (hour << 11));
}

// A message's field values, turned into bytes by SquishAreaBuilder::build().
struct FixtureMessage {
  uint32_t attributes = 0x00020000;  // UMSGID valid
  std::string from = "Sender";
  std::string to = "All";
  std::string subject = "Subject";
  // Four 16-bit words each, written at header offsets 148 (orig) and 156 (dest).
  std::array<uint16_t, 4> orig{2, 5020, 1, 0};
  std::array<uint16_t, 4> dest{2, 5020, 2, 0};
  uint16_t writtenDate = dateWord(2012, 4, 19);
  uint16_t writtenTime = timeWord(19, 51, 2);
  uint16_t arrivedDate = dateWord(2012, 4, 20);
  uint16_t arrivedTime = timeWord(0, 1, 28);
  uint16_t utcOffset = 0;
  uint32_t replyTo = 0;
  std::array<uint32_t, 9> replies{};
  uint32_t umsgid = 0;           // 0: the builder numbers messages 1, 2, ...
  std::string control;           // raw control information bytes
  std::string text = "Hello\r";  // raw text bytes
  uint32_t slack = 0;            // room in the frame beyond the message
  std::optional<uint32_t> hash;  // index hash; default: hash of `to`, read bit from attributes

  // The stored message is the fixed 238-byte header plus the control and text bytes. Slack is not
  // counted here; it only widens the frame.
  uint32_t messageLength() const {
    return static_cast<uint32_t>(238 + control.size() + text.size());
  }

  // From, to and subject are cut at 36, 36 and 72 bytes. At full length they have no NUL, and the
  // decoder then reads the whole field. Bytes 218–237 stay zero.
  std::string headerBytes(uint32_t id) const {
    std::string out(238, '\0');
    putLe(out, 0, attributes, 4);
    std::memcpy(out.data() + 4, from.data(), std::min<size_t>(from.size(), 36));
    std::memcpy(out.data() + 40, to.data(), std::min<size_t>(to.size(), 36));
    std::memcpy(out.data() + 76, subject.data(), std::min<size_t>(subject.size(), 72));
    for (int i = 0; i < 4; ++i) putLe(out, 148 + 2 * i, orig[i], 2);
    for (int i = 0; i < 4; ++i) putLe(out, 156 + 2 * i, dest[i], 2);
    putLe(out, 164, writtenDate, 2);
    putLe(out, 166, writtenTime, 2);
    putLe(out, 168, arrivedDate, 2);
    putLe(out, 170, arrivedTime, 2);
    putLe(out, 172, utcOffset, 2);
    putLe(out, 174, replyTo, 4);
    for (int i = 0; i < 9; ++i) putLe(out, 178 + 4 * i, replies[i], 4);
    putLe(out, 214, id, 4);
    return out;
  }
};

// Lays out an area: frames in the order they are added (messages and free
// frames mixed), the message chain in message order, the free chain in the
// order free frames were added.
class SquishAreaBuilder {
 public:
  // Items keep their insertion order, which becomes their order in the file.
  SquishAreaBuilder& add(FixtureMessage message) {
    items_.push_back({true, std::move(message), 0});
    return *this;
  }
  // `room` is the free frame's size after its 28-byte frame header.
  SquishAreaBuilder& addFree(uint32_t room) {
    items_.push_back({false, {}, room});
    return *this;
  }

  // These three values are copied unchanged into header offsets 124, 12 and 16.
  uint32_t maxMessages = 0;
  uint32_t skip = 0;
  uint32_t highWater = 0;
  std::optional<uint32_t> nextUmsgid;  // default: one above the highest

  // Frame offsets within `sqd`, in chain order, so tests can locate or corrupt particular frames.
  struct Built {
    std::string sqd;
    std::string sqi;
    std::vector<uint32_t> messageOffsets;
    std::vector<uint32_t> freeOffsets;
  };

  Built build() const {
    Built out;
    // The 256-byte area header is reserved first and filled last, because it needs the chain ends
    // and the final file size.
    out.sqd.assign(256, '\0');
    std::vector<uint32_t> umsgids;
    uint32_t numbered = 0;
    for (const Item& item : items_) {
      uint32_t offset = static_cast<uint32_t>(out.sqd.size());
      if (item.isMessage) {
        // An explicit umsgid is used as is and raises the counter. Example: umsgids 0, 7, 0 become
        // 1, 7, 8, and the default next umsgid is 9.
        uint32_t id = item.message.umsgid != 0 ? item.message.umsgid : ++numbered;
        numbered = std::max(numbered, id);
        umsgids.push_back(id);
        out.messageOffsets.push_back(offset);
        uint32_t room = item.message.messageLength() + item.message.slack;
        // Frame header layout: frame id at 0, next 4, prev 8, room 12, message length 16, control
        // length 20, type 24 (0 = message). Slack bytes stay zero after the body.
        std::string frame(28 + room, '\0');
        putLe(frame, 0, 0xAFAE4453u, 4);
        putLe(frame, 12, room, 4);
        putLe(frame, 16, item.message.messageLength(), 4);
        putLe(frame, 20, item.message.control.size(), 4);
        std::string body = item.message.headerBytes(id) + item.message.control + item.message.text;
        std::memcpy(frame.data() + 28, body.data(), body.size());
        out.sqd += frame;
      } else {
        out.freeOffsets.push_back(offset);
        std::string frame(28 + item.room, '\0');
        putLe(frame, 0, 0xAFAE4453u, 4);
        putLe(frame, 12, item.room, 4);
        // Type 1 marks the frame as free.
        putLe(frame, 24, 1, 2);
        out.sqd += frame;
      }
    }
    // Links can only be written once every frame has its offset.
    linkChain(out.sqd, out.messageOffsets);
    linkChain(out.sqd, out.freeOffsets);
    uint32_t count = static_cast<uint32_t>(out.messageOffsets.size());
    putLe(out.sqd, 0, 256, 2);
    // Both header fields hold the message count.
    putLe(out.sqd, 4, count, 4);
    putLe(out.sqd, 8, count, 4);
    putLe(out.sqd, 12, skip, 4);
    putLe(out.sqd, 16, highWater, 4);
    putLe(out.sqd, 20, nextUmsgid.value_or(numbered + 1), 4);
    std::memcpy(out.sqd.data() + 24, "fixture", 7);
    putLe(out.sqd, 104, out.messageOffsets.empty() ? 0 : out.messageOffsets.front(), 4);
    putLe(out.sqd, 108, out.messageOffsets.empty() ? 0 : out.messageOffsets.back(), 4);
    putLe(out.sqd, 112, out.freeOffsets.empty() ? 0 : out.freeOffsets.front(), 4);
    putLe(out.sqd, 116, out.freeOffsets.empty() ? 0 : out.freeOffsets.back(), 4);
    // The end of file is the size after every frame has been appended.
    putLe(out.sqd, 120, out.sqd.size(), 4);
    putLe(out.sqd, 124, maxMessages, 4);
    putLe(out.sqd, 130, 28, 2);
    // `m` pairs each message item with its offset and umsgid, in the same order. Each index record
    // is 12 bytes: offset, umsgid, hash.
    size_t m = 0;
    for (const Item& item : items_) {
      if (!item.isMessage) continue;
      std::string record(12, '\0');
      putLe(record, 0, out.messageOffsets[m], 4);
      putLe(record, 4, umsgids[m], 4);
      uint32_t hash =
          item.message.hash.value_or(referenceSquishHash(item.message.to) |
                                     ((item.message.attributes & 0x4) ? 0x80000000u : 0));
      putLe(record, 8, hash, 4);
      out.sqi += record;
      ++m;
    }
    return out;
  }

 private:
  struct Item {
    bool isMessage;
    FixtureMessage message;
    uint32_t room;
  };

  // The first frame gets prev 0 and the last gets next 0; an empty list writes nothing. Example:
  // offsets 256, 300, 400 give 300 next 400 and prev 256.
  static void linkChain(std::string& sqd, const std::vector<uint32_t>& offsets) {
    for (size_t i = 0; i < offsets.size(); ++i) {
      putLe(sqd, offsets[i] + 4, i + 1 < offsets.size() ? offsets[i + 1] : 0, 4);
      putLe(sqd, offsets[i] + 8, i > 0 ? offsets[i - 1] : 0, 4);
    }
  }

  std::vector<Item> items_;
};

// What the decoder reads from the files.
struct DecodedFrame {
  uint32_t offset = 0;
  uint32_t next = 0;
  uint32_t prev = 0;
  uint32_t frameLength = 0;
  uint32_t messageLength = 0;
  uint32_t controlLength = 0;
  uint16_t type = 0;
  // Message frames only.
  uint32_t attributes = 0;
  std::string from, to, subject;
  std::array<uint16_t, 4> orig{}, dest{};
  uint16_t writtenDate = 0, writtenTime = 0, arrivedDate = 0, arrivedTime = 0;
  uint16_t utcOffset = 0;
  uint32_t replyTo = 0;
  std::array<uint32_t, 9> replies{};
  uint32_t umsgid = 0;
  std::string control;
  std::string text;
};

struct DecodedIndex {
  uint32_t offset = 0;
  uint32_t umsgid = 0;
  uint32_t hash = 0;
};

struct DecodedArea {
  uint16_t headerLength = 0;
  uint32_t count = 0, highest = 0, skip = 0, highWater = 0, nextUmsgid = 0;
  std::string baseName;
  uint32_t firstFrame = 0, lastFrame = 0, firstFree = 0, lastFree = 0, endOfFile = 0;
  uint32_t maxMessages = 0;
  uint16_t frameHeaderLength = 0;
  std::vector<DecodedFrame> messages;    // along the message chain
  std::vector<DecodedFrame> freeFrames;  // along the free chain
  std::vector<DecodedIndex> index;
  std::string problem;  // empty when both chains and the index agree
};

// substr clamps at the end of `bytes`. When no NUL is found, npos keeps the whole field.
inline std::string fieldText(const std::string& bytes, size_t at, size_t size) {
  std::string field = bytes.substr(at, size);
  return field.substr(0, field.find('\0'));
}

// Header fields are stored before the id check, so `frame` may be partly filled when false is
// returned. Frames of nonzero type stop after their 28-byte header.
inline bool decodeFrame(const std::string& sqd, uint32_t offset, DecodedFrame& frame) {
  if (offset < 256 || static_cast<size_t>(offset) + 28 > sqd.size()) return false;
  frame.offset = offset;
  frame.next = getLe(sqd, offset + 4, 4);
  frame.prev = getLe(sqd, offset + 8, 4);
  frame.frameLength = getLe(sqd, offset + 12, 4);
  frame.messageLength = getLe(sqd, offset + 16, 4);
  frame.controlLength = getLe(sqd, offset + 20, 4);
  frame.type = static_cast<uint16_t>(getLe(sqd, offset + 24, 2));
  if (getLe(sqd, offset, 4) != 0xAFAE4453u) return false;
  if (frame.type != 0) return true;
  size_t body = offset + 28;
  // The `messageLength < 238` test comes first, so `messageLength - 238` cannot wrap below zero.
  if (frame.messageLength < 238 || body + frame.messageLength > sqd.size() ||
      frame.controlLength > frame.messageLength - 238) {
    return false;
  }
  frame.attributes = getLe(sqd, body, 4);
  frame.from = fieldText(sqd, body + 4, 36);
  frame.to = fieldText(sqd, body + 40, 36);
  frame.subject = fieldText(sqd, body + 76, 72);
  for (int i = 0; i < 4; ++i)
    frame.orig[i] = static_cast<uint16_t>(getLe(sqd, body + 148 + 2 * i, 2));
  for (int i = 0; i < 4; ++i)
    frame.dest[i] = static_cast<uint16_t>(getLe(sqd, body + 156 + 2 * i, 2));
  frame.writtenDate = static_cast<uint16_t>(getLe(sqd, body + 164, 2));
  frame.writtenTime = static_cast<uint16_t>(getLe(sqd, body + 166, 2));
  frame.arrivedDate = static_cast<uint16_t>(getLe(sqd, body + 168, 2));
  frame.arrivedTime = static_cast<uint16_t>(getLe(sqd, body + 170, 2));
  frame.utcOffset = static_cast<uint16_t>(getLe(sqd, body + 172, 2));
  frame.replyTo = getLe(sqd, body + 174, 4);
  for (int i = 0; i < 9; ++i) frame.replies[i] = getLe(sqd, body + 178 + 4 * i, 4);
  frame.umsgid = getLe(sqd, body + 214, 4);
  frame.control = sqd.substr(body + 238, frame.controlLength);
  frame.text =
      sqd.substr(body + 238 + frame.controlLength, frame.messageLength - 238 - frame.controlLength);
  return true;
}

// Walks one chain from `first`, checking that every frame points back at the
// one before and that the walk ends at `last`.
inline bool walkChain(const std::string& sqd, uint32_t first, uint32_t last, uint16_t type,
                      std::vector<DecodedFrame>& out, std::string& problem) {
  // `seen` stops cyclic next links. `previous` starts at 0, so the first frame must have prev 0.
  std::set<uint32_t> seen;
  uint32_t previous = 0;
  // An empty chain (`first` 0) walks nothing and passes only if `last` is also 0.
  for (uint32_t at = first; at != 0;) {
    if (!seen.insert(at).second) {
      problem = "loop in a frame chain";
      return false;
    }
    DecodedFrame frame;
    if (!decodeFrame(sqd, at, frame)) {
      problem = "bad frame at " + std::to_string(at);
      return false;
    }
    // The type check catches a message frame linked into the free chain, or the reverse.
    if (frame.prev != previous || frame.type != type) {
      problem = "frame " + std::to_string(at) + " has a wrong back link or type";
      return false;
    }
    out.push_back(frame);
    previous = at;
    at = frame.next;
  }
  if (previous != last) {
    problem = "chain does not end at its last frame";
    return false;
  }
  return true;
}

// Checks run in order and stop at the first failure, recording it in `problem`. Header fields and
// index records are filled even then.
inline DecodedArea decodeSquishArea(const std::string& sqd, const std::string& sqi) {
  DecodedArea area;
  if (sqd.size() < 256) {
    area.problem = "short .sqd";
    return area;
  }
  area.headerLength = static_cast<uint16_t>(getLe(sqd, 0, 2));
  area.count = getLe(sqd, 4, 4);
  area.highest = getLe(sqd, 8, 4);
  area.skip = getLe(sqd, 12, 4);
  area.highWater = getLe(sqd, 16, 4);
  area.nextUmsgid = getLe(sqd, 20, 4);
  area.baseName = fieldText(sqd, 24, 80);
  area.firstFrame = getLe(sqd, 104, 4);
  area.lastFrame = getLe(sqd, 108, 4);
  area.firstFree = getLe(sqd, 112, 4);
  area.lastFree = getLe(sqd, 116, 4);
  area.endOfFile = getLe(sqd, 120, 4);
  area.maxMessages = getLe(sqd, 124, 4);
  area.frameHeaderLength = static_cast<uint16_t>(getLe(sqd, 130, 2));
  // Trailing bytes short of a whole 12-byte record are ignored.
  for (size_t at = 0; at + 12 <= sqi.size(); at += 12) {
    area.index.push_back({getLe(sqi, at, 4), getLe(sqi, at + 4, 4), getLe(sqi, at + 8, 4)});
  }
  if (!walkChain(sqd, area.firstFrame, area.lastFrame, 0, area.messages, area.problem)) return area;
  if (!walkChain(sqd, area.firstFree, area.lastFree, 1, area.freeFrames, area.problem)) return area;
  // Header count, index length and message-chain length must all be equal.
  if (area.index.size() != area.count || area.messages.size() != area.count) {
    area.problem = "count, index and message chain disagree";
    return area;
  }
  for (size_t i = 0; i < area.index.size(); ++i) {
    const DecodedFrame& frame = area.messages[i];
    // Index record i must match the i-th chain frame, and umsgids must strictly increase.
    if (area.index[i].offset != frame.offset || area.index[i].umsgid != frame.umsgid ||
        (i > 0 && area.index[i].umsgid <= area.index[i - 1].umsgid)) {
      area.problem = "index record " + std::to_string(i + 1) + " disagrees with the chain";
      return area;
    }
    // Recomputes the hash the way the builder does by default, so a fixture with an explicit
    // `hash` fails here unless it equals this value.
    uint32_t hash = referenceSquishHash(frame.to) | ((frame.attributes & 0x4) ? 0x80000000u : 0);
    if (area.index[i].hash != hash) {
      area.problem = "index hash " + std::to_string(i + 1) + " is wrong";
      return area;
    }
  }
  // No two frames overlap, and none reaches past the end of file.
  std::vector<std::pair<uint32_t, uint32_t>> spans;
  // Each span covers [offset, offset + 28 + frame length). Frame starts below 256 were already
  // rejected by decodeFrame.
  for (const auto* chain : {&area.messages, &area.freeFrames}) {
    for (const DecodedFrame& frame : *chain) {
      spans.push_back({frame.offset, frame.offset + 28 + frame.frameLength});
    }
  }
  // After sorting by start, an overlap shows as a start before the previous end. Example: a frame
  // at 256 with length 300 ends at 584, so a frame at 560 fails. Touching frames pass.
  std::sort(spans.begin(), spans.end());
  for (size_t i = 0; i < spans.size(); ++i) {
    if (spans[i].second > area.endOfFile || (i > 0 && spans[i].first < spans[i - 1].second)) {
      area.problem = "frames overlap or pass the end of file";
      return area;
    }
  }
  return area;
}

}  // namespace vt::testing
