// Test helpers for Hudson bases, written from the file layout alone and kept
// apart from the product code: a generator that writes a base byte for byte
// from a table of messages, and a reader that decodes what is on disk.
#pragma once

#include <array>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace vt::testing {

// ---- generator ----------------------------------------------------------

struct HudsonMessage {
  // Written to both index and header; a deleted message gets -1 in the index but keeps its number
  // in the header.
  int number = 1;
  // Only boards 1 to 200 add to the per-board counts in msginfo.bbs.
  int board = 1;
  std::string to = "All";
  std::string from = "Joe Sender";
  std::string subject = "Hello";
  std::string time = "13:07";
  std::string date = "01-05-99";
  std::string text = "Hello there\r";  // stored bytes, split into 255-byte blocks
  uint16_t attributes = 0;             // message attribute | net attribute << 8
  int16_t previousReply = 0;
  int16_t nextReply = 0;
  int16_t timesRead = 0;
  int16_t cost = 0;
  // Written as 16-bit words at header offsets 12 to 18; the zones are single bytes at 20 and 21.
  int16_t destNet = 0, destNode = 0, origNet = 0, origNode = 0;
  uint8_t destZone = 0, origZone = 0;
  bool deleted = false;   // index number -1, "* Deleted *", deleted bit
  bool received = false;  // "* Received *" in the index of names
};

// Little-endian low 16 bits, so -1 becomes FF FF.
inline void putWord(std::string& out, size_t at, int value) {
  out[at] = static_cast<char>(value & 0xFF);
  out[at + 1] = static_cast<char>((value >> 8) & 0xFF);
}

// A length-prefixed field: length byte, the text, zeros.
inline std::string counted(const std::string& text, size_t fieldSize) {
  // counted("All", 36) gives 0x03, "All", then 32 zero bytes.
  std::string out(fieldSize, '\0');
  out[0] = static_cast<char>(text.size());
  out.replace(1, text.size(), text);
  return out.substr(0, fieldSize);
}

inline void writeBytes(const std::string& path, const std::string& bytes) {
  // Truncates any earlier file of that name.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // A missing file reads as an empty string.
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct HudsonFiles {
  std::string info, index, toIndex, header, text;
};

// The five files of a base holding the messages in table order. msginfo.bbs
// gets the counts and the lowest number of the active messages and the
// highest number of all.
inline HudsonFiles buildHudson(const std::vector<HudsonMessage>& messages) {
  HudsonFiles f;
  // 406 bytes: lowest, highest and total as words, then one word per board for 200 boards.
  f.info.assign(406, '\0');
  int lowest = 0, highest = 0, total = 0;
  std::array<int, 200> active{};
  for (const HudsonMessage& m : messages) {
    std::string idx(3, '\0');
    putWord(idx, 0, m.deleted ? -1 : m.number);
    idx[2] = static_cast<char>(m.board);
    f.index += idx;
    // Deleted wins over received; each name record is 36 bytes.
    f.toIndex += counted(m.deleted ? "* Deleted *" : m.received ? "* Received *" : m.to, 36);

    // Text blocks are 256 bytes, so the size divided by 256 is the next free block. A 300-byte
    // first text takes blocks 0 and 1 (255 + 45 bytes), and the next message starts at block 2.
    size_t firstBlock = f.text.size() / 256;
    size_t blocks = 0;
    // An empty text takes no blocks, and its first block points past the current end.
    for (size_t at = 0; at < m.text.size(); at += 255, ++blocks) {
      f.text += counted(m.text.substr(at, 255), 256);
    }
    // A 187-byte header; the counted fields are 6, 9, 36, 36 and 73 bytes wide.
    std::string h(187, '\0');
    putWord(h, 0, m.number);
    putWord(h, 2, m.previousReply);
    putWord(h, 4, m.nextReply);
    putWord(h, 6, m.timesRead);
    putWord(h, 8, static_cast<int>(firstBlock));
    putWord(h, 10, static_cast<int>(blocks));
    putWord(h, 12, m.destNet);
    putWord(h, 14, m.destNode);
    putWord(h, 16, m.origNet);
    putWord(h, 18, m.origNode);
    h[20] = static_cast<char>(m.destZone);
    h[21] = static_cast<char>(m.origZone);
    putWord(h, 22, m.cost);
    // Bit 0 of the attribute word marks a deleted message.
    putWord(h, 24, m.attributes | (m.deleted ? 1 : 0));
    h[26] = static_cast<char>(m.board);
    h.replace(27, 6, counted(m.time, 6));
    h.replace(33, 9, counted(m.date, 9));
    h.replace(42, 36, counted(m.to, 36));
    h.replace(78, 36, counted(m.from, 36));
    h.replace(114, 73, counted(m.subject, 73));
    f.header += h;

    // The highest number stays when that message is deleted again.
    if (m.number > highest) highest = m.number;
    // Deleted messages add nothing to lowest, total or the board counts.
    if (m.deleted) continue;
    // Zero means none yet, so a base without active messages keeps lowest at 0.
    if (lowest == 0 || m.number < lowest) lowest = m.number;
    ++total;
    // A board outside 1 to 200 still adds to total but has no slot of its own.
    if (m.board >= 1 && m.board <= 200) ++active[static_cast<size_t>(m.board - 1)];
  }
  putWord(f.info, 0, lowest);
  putWord(f.info, 2, highest);
  putWord(f.info, 4, total);
  for (size_t b = 0; b < 200; ++b) putWord(f.info, 6 + 2 * b, active[b]);
  return f;
}

inline void writeHudson(const std::string& dir, const HudsonFiles& f) {
  writeBytes(dir + "/msginfo.bbs", f.info);
  // lastread.bbs is left as it was; writeLastRead makes it.
  writeBytes(dir + "/msgidx.bbs", f.index);
  writeBytes(dir + "/msgtoidx.bbs", f.toIndex);
  writeBytes(dir + "/msghdr.bbs", f.header);
  writeBytes(dir + "/msgtxt.bbs", f.text);
}

inline void writeHudson(const std::string& dir, const std::vector<HudsonMessage>& messages) {
  writeHudson(dir, buildHudson(messages));
}

// lastread.bbs with the given user's record set for some boards.
inline void writeLastRead(const std::string& dir, int user,
                          const std::vector<std::pair<int, int>>& boardNumbers) {
  // 400-byte records, one 2-byte word for each of 200 boards, covering users 0 to user, with all
  // else zero. User 2, board 3 is written at 800 + 4 = 804.
  std::string bytes(static_cast<size_t>(user + 1) * 400, '\0');
  for (auto [board, number] : boardNumbers) {
    putWord(bytes, static_cast<size_t>(user) * 400 + 2 * static_cast<size_t>(board - 1), number);
  }
  writeBytes(dir + "/lastread.bbs", bytes);
}

// ---- reader -------------------------------------------------------------

inline int word(const std::string& bytes, size_t at) {
  // Unsigned 0 to 65535; signedWord reads the same two bytes as int16, so FF FF gives -1.
  return static_cast<unsigned char>(bytes[at]) | (static_cast<unsigned char>(bytes[at + 1]) << 8);
}
inline int signedWord(const std::string& bytes, size_t at) {
  return static_cast<int16_t>(static_cast<uint16_t>(word(bytes, at)));
}
inline std::string countedAt(const std::string& bytes, size_t at) {
  // Takes as many bytes as the length byte says; substr stops at the end of the string.
  return bytes.substr(at + 1, static_cast<unsigned char>(bytes[at]));
}

struct DecodedInfo {
  int lowest = 0, highest = 0, total = 0;
  std::array<int, 200> active{};
};

inline DecodedInfo decodeInfoFile(const std::string& dir) {
  std::string b = readBytes(dir + "/msginfo.bbs");
  DecodedInfo info;
  // A file shorter than 406 bytes leaves every field zero.
  if (b.size() < 406) return info;
  info.lowest = signedWord(b, 0);
  info.highest = signedWord(b, 2);
  info.total = word(b, 4);
  for (size_t i = 0; i < 200; ++i) info.active[i] = word(b, 6 + 2 * i);
  return info;
}

// Record k of the three index files and the text it points at.
struct DecodedRecord {
  int indexNumber = 0, indexBoard = 0;
  std::string toIndexName;
  int number = 0, previousReply = 0, nextReply = 0, timesRead = 0;
  int firstBlock = 0, blockCount = 0;
  int destNet = 0, destNode = 0, origNet = 0, origNode = 0, destZone = 0, origZone = 0;
  int cost = 0, attributes = 0, board = 0;
  std::string time, date, to, from, subject;
  std::string text;  // the block texts joined
};

inline int recordCount(const std::string& dir) {
  // A trailing part record of fewer than 3 bytes is not counted.
  return static_cast<int>(readBytes(dir + "/msgidx.bbs").size() / 3);
}

// k counts from 0, and the four files are read again on each call. Fields whose record lies past a
// file's end stay zero or empty; a short header file returns before any text is read.
inline DecodedRecord decodeRecord(const std::string& dir, int k) {
  std::string idx = readBytes(dir + "/msgidx.bbs");
  std::string toIdx = readBytes(dir + "/msgtoidx.bbs");
  std::string hdr = readBytes(dir + "/msghdr.bbs");
  std::string txt = readBytes(dir + "/msgtxt.bbs");
  DecodedRecord r;
  // Record sizes: 3 bytes in the index, 36 in the name index, 187 in the header file.
  size_t k3 = static_cast<size_t>(k) * 3, k36 = static_cast<size_t>(k) * 36;
  size_t h = static_cast<size_t>(k) * 187;
  if (idx.size() >= k3 + 3) {
    r.indexNumber = signedWord(idx, k3);
    r.indexBoard = static_cast<unsigned char>(idx[k3 + 2]);
  }
  if (toIdx.size() >= k36 + 36) r.toIndexName = countedAt(toIdx, k36);
  if (hdr.size() < h + 187) return r;
  r.number = signedWord(hdr, h);
  r.previousReply = signedWord(hdr, h + 2);
  r.nextReply = signedWord(hdr, h + 4);
  r.timesRead = signedWord(hdr, h + 6);
  r.firstBlock = word(hdr, h + 8);
  r.blockCount = word(hdr, h + 10);
  r.destNet = signedWord(hdr, h + 12);
  r.destNode = signedWord(hdr, h + 14);
  r.origNet = signedWord(hdr, h + 16);
  r.origNode = signedWord(hdr, h + 18);
  r.destZone = static_cast<unsigned char>(hdr[h + 20]);
  r.origZone = static_cast<unsigned char>(hdr[h + 21]);
  r.cost = signedWord(hdr, h + 22);
  r.attributes = word(hdr, h + 24);
  r.board = static_cast<unsigned char>(hdr[h + 26]);
  r.time = countedAt(hdr, h + 27);
  r.date = countedAt(hdr, h + 33);
  r.to = countedAt(hdr, h + 42);
  r.from = countedAt(hdr, h + 78);
  r.subject = countedAt(hdr, h + 114);
  // Joins the block texts in order and stops at the first block past the end of msgtxt.bbs.
  for (int b = 0; b < r.blockCount; ++b) {
    size_t at = static_cast<size_t>(r.firstBlock + b) * 256;
    if (txt.size() < at + 256) break;
    r.text += countedAt(txt, at);
  }
  return r;
}

}  // namespace vt::testing
