// A real area written by a Unix tosser, read through the base and compared
// with what an independent Squish reader found in it (expected.jsonl). The
// area lives outside the project and is only read.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "msgbase/squish_base.h"
#include "tests/support/scratch_directory.h"
#include "tests/support/squish_fixture.h"

namespace vt {
namespace {

// VT_SOURCE_DIR is a compile-time string macro, so the data path is fixed at build time and lies
// beside the project tree.
const std::string kRealDir = VT_SOURCE_DIR "/../shared/testdata/squish-real";
const std::string kRealArea = kRealDir + "/ru.linux.chainik";

// SHA-256, for the text digests of the expected values.
std::string sha256Hex(const std::string& data) {
  // These are the SHA-256 round constants, and h holds the initial hash words. The function
  // returns the 64-character lowercase hex digest, the form compared with textSha256.
  static const uint32_t k[64] = {
      0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4,
      0xab1c5ed5, 0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe,
      0x9bdc06a7, 0xc19bf174, 0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f,
      0x4a7484aa, 0x5cb0a9dc, 0x76f988da, 0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7,
      0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967, 0x27b70a85, 0x2e1b2138, 0x4d2c6dfc,
      0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85, 0xa2bfe8a1, 0xa81a664b,
      0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070, 0x19a4c116,
      0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
      0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7,
      0xc67178f2};
  uint32_t h[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                   0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
  // Padding appends a 0x80 byte, then zeros until the length is 56 modulo 64, then the bit length
  // as 8 big-endian bytes. A 55-byte input pads to one 64-byte block, while a 56-byte input has no
  // room left and becomes two blocks, 128 bytes.
  std::string m = data;
  uint64_t bits = static_cast<uint64_t>(data.size()) * 8;
  m += '\x80';
  while (m.size() % 64 != 56) m += '\0';
  for (int i = 7; i >= 0; --i) m += static_cast<char>((bits >> (8 * i)) & 0xFF);
  auto rotr = [](uint32_t x, int n) { return (x >> n) | (x << (32 - n)); };
  for (size_t chunk = 0; chunk < m.size(); chunk += 64) {
    uint32_t w[64];
    // The first 16 schedule words are read big-endian from the block; the remaining 48 are mixed
    // from earlier words.
    for (int i = 0; i < 16; ++i) {
      w[i] = 0;
      for (int j = 0; j < 4; ++j)
        w[i] = (w[i] << 8) | static_cast<unsigned char>(m[chunk + 4 * i + j]);
    }
    for (int i = 16; i < 64; ++i) {
      uint32_t s0 = rotr(w[i - 15], 7) ^ rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
      uint32_t s1 = rotr(w[i - 2], 17) ^ rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
      w[i] = w[i - 16] + s0 + w[i - 7] + s1;
    }
    // Sixty-four rounds run on working copies, and their result is added back into h, so each
    // block chains onto the one before.
    uint32_t a = h[0], b = h[1], c = h[2], d = h[3], e = h[4], f = h[5], g = h[6], hh = h[7];
    for (int i = 0; i < 64; ++i) {
      uint32_t s1 = rotr(e, 6) ^ rotr(e, 11) ^ rotr(e, 25);
      uint32_t ch = (e & f) ^ (~e & g);
      uint32_t t1 = hh + s1 + ch + k[i] + w[i];
      uint32_t s0 = rotr(a, 2) ^ rotr(a, 13) ^ rotr(a, 22);
      uint32_t maj = (a & b) ^ (a & c) ^ (b & c);
      uint32_t t2 = s0 + maj;
      hh = g;
      g = f;
      f = e;
      e = d + t1;
      d = c;
      c = b;
      b = a;
      a = t1 + t2;
    }
    h[0] += a;
    h[1] += b;
    h[2] += c;
    h[3] += d;
    h[4] += e;
    h[5] += f;
    h[6] += g;
    h[7] += hh;
  }
  char out[65];
  // Each word prints as 8 hex digits. The size 9 lets snprintf place its NUL, which the next word
  // overwrites; the last NUL lands in out[64], outside the 64 characters returned.
  for (int i = 0; i < 8; ++i) std::snprintf(out + 8 * i, 9, "%08x", h[i]);
  return std::string(out, 64);
}

// One line of expected.jsonl: a flat object whose values are strings, whole
// numbers, booleans or arrays of those. Strings hold one code point per byte.
struct JsonValue {
  // text is set for strings; numbers, true (as 1) and false (left at 0) go to number; arrays fill
  // items.
  std::string text;
  long long number = 0;
  std::vector<JsonValue> items;
};

// A hand parser for one flat object. It keeps a reference to the line, so the line must outlive
// it, and only spaces and tabs count as whitespace.
class JsonLine {
 public:
  explicit JsonLine(const std::string& line) : s_(line) {}

  // Returns false on any syntax error, possibly after some keys are already filled, and a repeated
  // key keeps its last value. Missing keys are no error: the test's want[...] then yields an empty
  // value with number 0.
  bool parse(std::map<std::string, JsonValue>& out) {
    skip();
    if (!eat('{')) return false;
    skip();
    if (eat('}')) return true;
    for (;;) {
      JsonValue key;
      if (!string(key.text)) return false;
      skip();
      if (!eat(':')) return false;
      JsonValue value;
      if (!this->value(value)) return false;
      out[key.text] = std::move(value);
      skip();
      if (eat('}')) return true;
      if (!eat(',')) return false;
      skip();
    }
  }

 private:
  void skip() {
    while (p_ < s_.size() && (s_[p_] == ' ' || s_[p_] == '\t')) ++p_;
  }
  bool eat(char c) {
    if (p_ < s_.size() && s_[p_] == c) {
      ++p_;
      return true;
    }
    return false;
  }
  // Only whole numbers are accepted. For 1.5 the digit 1 is taken and parsing fails at the '.'
  // where the caller expects ',' or '}'.
  bool value(JsonValue& v) {
    skip();
    if (p_ >= s_.size()) return false;
    char c = s_[p_];
    if (c == '"') return string(v.text);
    if (c == '[') {
      ++p_;
      skip();
      if (eat(']')) return true;
      for (;;) {
        JsonValue item;
        if (!value(item)) return false;
        v.items.push_back(std::move(item));
        skip();
        if (eat(']')) return true;
        if (!eat(',')) return false;
      }
    }
    if (s_.compare(p_, 4, "true") == 0) {
      p_ += 4;
      v.number = 1;
      return true;
    }
    if (s_.compare(p_, 5, "false") == 0) {
      p_ += 5;
      return true;
    }
    // A minus sign not followed by a digit fails.
    bool negative = eat('-');
    if (p_ >= s_.size() || s_[p_] < '0' || s_[p_] > '9') return false;
    while (p_ < s_.size() && s_[p_] >= '0' && s_[p_] <= '9')
      v.number = v.number * 10 + (s_[p_++] - '0');
    if (negative) v.number = -v.number;
    return true;
  }
  bool string(std::string& out) {
    if (!eat('"')) return false;
    while (p_ < s_.size()) {
      unsigned char c = static_cast<unsigned char>(s_[p_++]);
      if (c == '"') return true;
      if (c != '\\') {
        if (c >= 0x80) return false;  // the file escapes every byte above 0x7F
        out += static_cast<char>(c);
        continue;
      }
      if (p_ >= s_.size()) return false;
      char e = s_[p_++];
      switch (e) {
        case '"':
          out += '"';
          break;
        case '\\':
          out += '\\';
          break;
        case '/':
          out += '/';
          break;
        case 'b':
          out += '\b';
          break;
        case 'f':
          out += '\f';
          break;
        case 'n':
          out += '\n';
          break;
        case 'r':
          out += '\r';
          break;
        case 't':
          out += '\t';
          break;
        case 'u': {
          if (p_ + 4 > s_.size()) return false;
          unsigned code = static_cast<unsigned>(std::stoul(s_.substr(p_, 4), nullptr, 16));
          p_ += 4;
          if (code > 0xFF) return false;
          out += static_cast<char>(code);
          break;
        }
        default:
          return false;
      }
    }
    return false;
  }

  const std::string& s_;
  size_t p_ = 0;
};

std::string formatStamp(const BrokenDownTime& t) {
  // Two-digit window: years from 80 up count from 1900 and lower ones from 2000, so 124 gives 2024
  // and 5 gives 2005. The month is stored from 0 and printed from 1.
  int year = t.year >= 80 ? 1900 + t.year : 2000 + t.year;
  char text[96];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", year, t.month + 1, t.day,
                t.hour, t.minute, t.second);
  return text;
}

std::string address4D(const FidoAddress& a) {
  std::string text =
      std::to_string(a.zone) + ":" + std::to_string(a.net) + "/" + std::to_string(a.node);
  // A point of 0 is left out, giving 2:240/5 rather than 2:240/5.0.
  if (a.point != 0) text += "." + std::to_string(a.point);
  return text;
}

// The attribute set the stored word stands for, by this test's own table.
AttributeSet expectedAttributes(uint32_t word) {
  // Bit 0x400, and any bit not listed here, adds no attribute.
  static const std::pair<uint32_t, AttributeSet> table[] = {
      {0x1, attr::kPrivate},          {0x2, attr::kCrash},
      {0x4, attr::kReceived},         {0x8, attr::kSent},
      {0x10, attr::kFileAttach},      {0x20, attr::kForward},
      {0x40, attr::kOrphan},          {0x80, attr::kKillSent},
      {0x100, attr::kLocal},          {0x200, attr::kHold},
      {0x800, attr::kFileRequest},    {0x1000, attr::kReturnReceiptReq},
      {0x2000, attr::kReturnReceipt}, {0x4000, attr::kAuditRequest},
      {0x8000, attr::kUpdateRequest}, {0x10000, attr::kScanned},
      {0x40000000, attr::kLocked}};
  AttributeSet set = 0;
  for (const auto& [bit, member] : table) {
    if (word & bit) set |= member;
  }
  // Unsent is derived for a local message with neither 0x4 nor 0x8 set. So 0x101 yields Private,
  // Local and Unsent, while 0x109 yields Private, Sent and Local.
  if ((word & 0x100) && !(word & 0xC)) set |= attr::kUnsent;
  return set;
}

// The text lines the stored bytes stand for: a carriage return ends a line,
// line feeds go, the first NUL ends the text.
std::string expectedTextLines(const std::string& stored) {
  std::string out;
  std::string line;
  // For "a\r\nb\0c" the result is "a\nb\n": the line feed is dropped, the NUL ends the text, and
  // the unfinished last line still gets a newline.
  for (char c : stored) {
    if (c == '\0') break;
    if (c == '\n') continue;
    if (c == '\r') {
      out += line + "\n";
      line.clear();
    } else {
      line += c;
    }
  }
  if (!line.empty()) out += line + "\n";
  return out;
}

TEST(SquishRealArea, EveryMessageReadsAsTheIndependentReaderFoundIt) {
  if (!std::filesystem::exists(kRealArea + ".sqd") ||
      !std::filesystem::exists(kRealDir + "/expected.jsonl")) {
    GTEST_SKIP()
        << "the real Squish area (an echo of a Russian FidoNet node, kept outside the repository "
           "in shared/testdata/squish-real beside the project) is not present at "
        << kRealDir;
  }
  // Both files and the .sqd timestamp are taken before the base opens, so the end of the test can
  // show that reading wrote nothing.
  std::string sqd = testing::ScratchDirectory::read(kRealArea + ".sqd");
  std::string sqi = testing::ScratchDirectory::read(kRealArea + ".sqi");
  auto stamp = std::filesystem::last_write_time(kRealArea + ".sqd");

  // User 0 is the user whose last-read entry is checked after the loop.
  SquishBase base(kRealArea, 0);
  ASSERT_TRUE(base.open()) << base.error();
  std::ifstream expected(kRealDir + "/expected.jsonl");
  std::string line;
  uint32_t checked = 0;
  uint32_t softReturnMessages = 0;
  while (std::getline(expected, line)) {
    std::map<std::string, JsonValue> want;
    ASSERT_TRUE(JsonLine(line).parse(want)) << line.substr(0, 80);
    // index is 1-based: it selects the message, and its .sqi record sits at (index - 1) * 12.
    uint32_t index = static_cast<uint32_t>(want["index"].number);
    SCOPED_TRACE(index);
    ASSERT_TRUE(base.selectMessage(index));
    ASSERT_TRUE(base.readMessage(kReadText)) << base.error();
    const MessageHeader& h = base.header();
    EXPECT_EQ(h.number, static_cast<uint32_t>(want["umsgid"].number));
    EXPECT_EQ(base.indexToNumber(index), h.number);
    EXPECT_EQ(base.numberToIndex(h.number), index);
    // The expected names and subject are cut to 35 and 71 bytes, the lengths the base's header
    // gives back.
    EXPECT_EQ(h.fromName, want["from"].text.substr(0, 35));
    EXPECT_EQ(h.toName, want["to"].text.substr(0, 35));
    EXPECT_EQ(h.subject, want["subject"].text.substr(0, 71));
    EXPECT_EQ(address4D(h.origAddress), want["orig"].text);
    EXPECT_EQ(address4D(h.destAddress), want["dest"].text);
    EXPECT_EQ(formatStamp(h.dateWritten), want["written"].text);
    EXPECT_EQ(formatStamp(h.dateArrived), want["arrived"].text);
    uint32_t word = static_cast<uint32_t>(want["attr"].number);
    EXPECT_EQ(h.attributes, expectedAttributes(word));
    // timesRead is 1 when any bit of 0x80080400 is set in the stored word, and 0 otherwise.
    EXPECT_EQ(h.timesRead, (word & 0x80080400u) ? 1 : 0);
    EXPECT_EQ(h.replyTo, static_cast<uint32_t>(want["replyTo"].number));
    size_t r = 0;
    for (const JsonValue& reply : want["replies"].items) {
      EXPECT_EQ(h.replies[r++], static_cast<uint32_t>(reply.number));
    }
    // The slot after the listed replies must be 0, so a line without replies demands an empty
    // list.
    EXPECT_EQ(h.replies[r], 0u);

    // Control lines first, then the text lines, byte for byte.
    std::string lines;
    for (const TextLine& textLine : h.bodyLines) lines += textLine.text;
    std::string control;
    size_t controlBytes = 0;
    // The base gives each control line as \x01, the text and a line feed, while controlBytes
    // counts only \x01 plus the text, matching the stored control block.
    for (const JsonValue& c : want["control"].items) {
      control += "\x01" + c.text + "\n";
      controlBytes += 1 + c.text.size();
    }
    ASSERT_GE(lines.size(), control.size());
    EXPECT_EQ(lines.substr(0, control.size()), control);

    // The stored text, found by the test's own decoder, has the expected
    // digest; the base's lines are exactly the lines of those bytes.
    testing::DecodedFrame frame;
    // The frame offset comes straight from the index record, and the test's own decoder reads the
    // frame apart from the base.
    uint32_t offset = testing::getLe(sqi, (index - 1) * 12, 4);
    ASSERT_TRUE(testing::decodeFrame(sqd, offset, frame));
    EXPECT_EQ(frame.control.size(), controlBytes);
    EXPECT_EQ(frame.text.size(), static_cast<size_t>(want["textBytes"].number));
    EXPECT_EQ(sha256Hex(frame.text), want["textSha256"].text);
    EXPECT_EQ(lines.substr(control.size()), expectedTextLines(frame.text));
    // textSize counts the stored control and text bytes, not the rebuilt lines.
    EXPECT_EQ(h.textSize, controlBytes + frame.text.size());
    // Soft returns, the byte 0x8D, are counted in the base's lines; 235 messages contain at least
    // one.
    long long softReturns = std::count(lines.begin(), lines.end(), '\x8D');
    EXPECT_EQ(softReturns, want["textSoftReturns"].number);
    if (softReturns > 0) ++softReturnMessages;
    base.releaseMessage();
    ++checked;
  }
  // The number of expected lines must equal the area's message count.
  EXPECT_EQ(checked, 1834u);
  EXPECT_EQ(checked, base.messageCount());
  EXPECT_EQ(softReturnMessages, 235u);
  // User 0 of the last-read file points at UMSGID 965.
  EXPECT_EQ(base.lastRead(), base.numberToIndex(965));
  // The second check keeps the equality above from passing when the last-read position is 0.
  EXPECT_NE(base.lastRead(), 0u);
  base.close();
  // Reading changed nothing.
  EXPECT_EQ(testing::ScratchDirectory::read(kRealArea + ".sqd"), sqd);
  EXPECT_EQ(testing::ScratchDirectory::read(kRealArea + ".sqi"), sqi);
  EXPECT_EQ(std::filesystem::last_write_time(kRealArea + ".sqd"), stamp);
}

}  // namespace
}  // namespace vt
