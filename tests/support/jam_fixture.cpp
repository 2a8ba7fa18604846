/*
 * Builds the four files of a JAM base from a JamFixture, and reads such files back into a
 * JamDecoded that lists every check that fails. build() fills the .jhr with a 1024-byte base
 * header, then one fixed header plus its subfields per message. It fills the .jdt with the message
 * texts back to back, the .jdx with one 8-byte record per message and the .jlr with 16-byte
 * last-read records; writeTo() only saves that map to disk. decodeJam() walks the .jdx records in
 * order and follows each header offset into the .jhr. It then cross-checks offsets, lengths,
 * numbers and CRCs, adding one text to problems for each failure. Both directions use
 * little-endian integers and the same bitwise CRC.
 */
#include "tests/support/jam_fixture.h"

#include <fstream>
#include <iterator>

namespace vt::testing {

namespace {

// Appends the value as four bytes, lowest first, so 0x01020304 becomes 04 03 02 01.
void append32(std::string& out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// Same little-endian order for a 16-bit value: low byte, then high byte.
void append16(std::string& out, uint16_t value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>(value >> 8);
}

// Reverses append32 by starting at byte offset+3 and shifting each lower byte in, so 04 03 02 01
// reads as 0x01020304. There is no bounds check here; each caller in decodeJam first makes sure
// the four bytes lie inside bytes.
uint32_t read32(const std::string& bytes, size_t offset) {
  uint32_t value = 0;
  for (int i = 3; i >= 0; --i) {
    value = (value << 8) | static_cast<unsigned char>(bytes[offset + static_cast<size_t>(i)]);
  }
  return value;
}

// Two-byte counterpart of read32; callers keep offset+1 inside bytes.
uint16_t read16(const std::string& bytes, size_t offset) {
  return static_cast<uint16_t>(static_cast<unsigned char>(bytes[offset]) |
                               (static_cast<unsigned char>(bytes[offset + 1]) << 8));
}

// exists reports only whether the open succeeded. A missing file yields an empty string, so
// decodeJam's size checks still run on it.
std::string readFile(const std::string& path, bool& exists) {
  std::ifstream in(path, std::ios::binary);
  exists = static_cast<bool>(in);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Strips leading and trailing spaces, tabs, CR and LF. Empty or all-blank text returns early,
// which keeps npos out of the length arithmetic.
std::string trimmed(std::string text) {
  const char* blanks = " \t\r\n";
  size_t start = text.find_first_not_of(blanks);
  if (start == std::string::npos) return std::string();
  size_t end = text.find_last_not_of(blanks);
  return text.substr(start, end - start + 1);
}

}  // namespace

// Starts from all ones, xors each byte into the low bits, then shifts eight times, xoring the
// polynomial whenever a 1 falls off; no final inversion follows. With lower set, only ASCII A-Z
// are folded ('A' 65 + 32 = 'a' 97), and other bytes are hashed unchanged. Empty text returns
// 0xFFFFFFFF, the same value used for an absent MSGID or REPLY, so an empty subfield and a missing
// one give equal CRCs.
uint32_t jamCrcBitwise(std::string_view text, bool lower) {
  uint32_t crc = 0xFFFFFFFFu;
  for (char ch : text) {
    unsigned char byte = static_cast<unsigned char>(ch);
    if (lower && byte >= 'A' && byte <= 'Z') byte = static_cast<unsigned char>(byte + 32);
    crc ^= byte;
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ ((crc & 1) != 0 ? 0xEDB88320u : 0);
  }
  return crc;
}

// Fills subfield ids 0, 1, 2, 3 and 6 in that order, with from at 2 and to at 3. Id 3 is the one
// build() hashes for the index record. The date and attribute are fixed constants.
JamFixtureMessage JamFixtureMessage::simple(std::string from, std::string to, std::string subject,
                                            std::string text) {
  JamFixtureMessage m;
  m.subfields = {{0, "2:240/5"},
                 {1, "2:240/6"},
                 {2, std::move(from)},
                 {3, std::move(to)},
                 {6, std::move(subject)}};
  m.text = std::move(text);
  m.dateWritten = 946684800;
  m.attribute = 0x00000001 | 0x01000000;
  return m;
}

// Works in one pass over messages. The base header is 4 + 5*4 = 24 bytes plus 1000 zero bytes, so
// the first message header starts at offset 1024. Every message, noHeader and deleted included,
// takes exactly one 8-byte index record, which keeps index position and message number in step.
std::map<std::string, std::string> JamFixture::build() const {
  std::string jhr;
  std::string jdt;
  std::string jdx;
  std::string jlr;
  // Default active count: only messages that receive a live index record, so neither deleted nor
  // noHeader.
  uint32_t active = 0;
  for (const JamFixtureMessage& m : messages) {
    if (!m.deleted && !m.noHeader) ++active;
  }

  // substr(0, 4) cuts longer signatures to four bytes; a shorter one writes fewer bytes and moves
  // every later field.
  jhr += signature.substr(0, 4);
  append32(jhr, created);
  append32(jhr, modCounter);
  // A negative value keeps the computed count; any value of 0 or more is written as given.
  append32(jhr, activeMessages >= 0 ? static_cast<uint32_t>(activeMessages) : active);
  append32(jhr, passwordCrc);
  append32(jhr, baseNumber);
  jhr.append(1000, '\0');

  // The running number advances once per message, whatever kind of record it gets.
  uint32_t number = baseNumber;
  for (const JamFixtureMessage& m : messages) {
    // A noHeader message leaves only an all-ones index record and writes nothing to .jhr or .jdt.
    // The number still advances so the next message keeps its index position.
    if (m.noHeader) {
      append32(jdx, 0xFFFFFFFFu);
      append32(jdx, 0xFFFFFFFFu);
      ++number;
      continue;
    }
    // Subfields are serialized before the fixed header because that header records their total
    // length.
    std::string subfields;
    std::string receiver;
    uint32_t msgIdCrc = 0xFFFFFFFFu;
    uint32_t replyCrc = 0xFFFFFFFFu;
    bool haveId = false;
    bool haveReply = false;
    for (const JamFixtureSubfield& s : m.subfields) {
      // Only the first id 4 and first id 5 subfields feed the CRCs, trimmed of blanks. Without one
      // the CRC stays all ones, which is what decodeJam expects.
      if (s.id == 4 && !haveId) {
        msgIdCrc = jamCrcBitwise(trimmed(s.data), false);
        haveId = true;
      }
      if (s.id == 5 && !haveReply) {
        replyCrc = jamCrcBitwise(trimmed(s.data), false);
        haveReply = true;
      }
      // Each subfield is id and highId (two bytes each), a four-byte data length, then the data,
      // so a 7-byte name takes 15 bytes.
      append16(subfields, s.id);
      append16(subfields, s.highId);
      append32(subfields, static_cast<uint32_t>(s.data.size()));
      subfields += s.data;
      // The receiver is the first id 3 subfield with non-empty data.
      if (s.id == 3 && receiver.empty()) receiver = s.data;
    }
    // This is the sum of all earlier texts' lengths; deleted messages also add their text to .jdt.
    uint32_t textOffset = static_cast<uint32_t>(jdt.size());
    jdt += m.text;
    // Taken before anything is appended, so the index record points at this header's signature.
    uint32_t headerOffset = static_cast<uint32_t>(jhr.size());

    // The fixed part is 76 bytes: the signature, revision 1 and a zero word (8 bytes), then
    // seventeen 32-bit fields. decodeJam reads them at the same offsets.
    jhr += m.signature.substr(0, 4);
    append16(jhr, 1);
    append16(jhr, 0);
    // An override changes only the recorded length. The real subfield bytes are still appended
    // after the header.
    append32(jhr, m.subfieldLength >= 0 ? static_cast<uint32_t>(m.subfieldLength)
                                        : static_cast<uint32_t>(subfields.size()));
    append32(jhr, m.timesRead);
    append32(jhr, m.msgIdCrc >= 0 ? static_cast<uint32_t>(m.msgIdCrc) : msgIdCrc);
    append32(jhr, m.replyCrc >= 0 ? static_cast<uint32_t>(m.replyCrc) : replyCrc);
    append32(jhr, m.replyTo);
    append32(jhr, m.firstReply);
    append32(jhr, m.nextReply);
    append32(jhr, m.dateWritten);
    append32(jhr, m.dateReceived);
    append32(jhr, m.dateProcessed);
    append32(jhr, m.number >= 0 ? static_cast<uint32_t>(m.number) : number);
    // The top bit is set for deleted messages; decodeJam reports it on any header reached through
    // a live index record.
    append32(jhr, m.attribute | (m.deleted ? 0x80000000u : 0));
    append32(jhr, m.attribute2);
    append32(jhr, m.textOffset >= 0 ? static_cast<uint32_t>(m.textOffset) : textOffset);
    append32(jhr, m.textLength >= 0 ? static_cast<uint32_t>(m.textLength)
                                    : static_cast<uint32_t>(m.text.size()));
    // This slot is read back by decodeJam as passwordCrc.
    append32(jhr, 0xFFFFFFFFu);
    append32(jhr, m.cost);
    jhr += subfields;

    // A deleted message keeps its header in .jhr, but its all-ones index record means decodeJam
    // never reads that header.
    if (m.deleted) {
      append32(jdx, 0xFFFFFFFFu);
      append32(jdx, 0xFFFFFFFFu);
    } else {
      // The default is the lower-cased receiver's CRC; with no receiver it hashes empty text to
      // all ones.
      append32(jdx, m.toCrc >= 0 ? static_cast<uint32_t>(m.toCrc) : jamCrcBitwise(receiver, true));
      append32(jdx, m.headerOffset >= 0 ? static_cast<uint32_t>(m.headerOffset) : headerOffset);
    }
    ++number;
  }

  // Each last-read record is four 32-bit values, 16 bytes.
  for (const JamFixtureLastRead& r : lastReads) {
    append32(jlr, r.userCrc);
    append32(jlr, r.userId);
    append32(jlr, r.lastRead);
    append32(jlr, r.highestRead);
  }
  return {{".jhr", jhr}, {".jdt", jdt}, {".jdx", jdx}, {".jlr", jlr}};
}

// Truncates and rewrites base plus each extension; open or write failures are not reported.
void JamFixture::writeTo(const std::string& base) const {
  for (const auto& [extension, bytes] : build()) {
    std::ofstream out(base + extension, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
}

// Returns the first match only, and an empty string when no subfield has the id.
std::string JamDecodedMessage::field(uint16_t id) const {
  for (const JamDecodedSubfield& s : subfields) {
    if (s.id == id) return s.data;
  }
  return std::string();
}

std::vector<std::string> JamDecodedMessage::fields(uint16_t id) const {
  std::vector<std::string> out;
  for (const JamDecodedSubfield& s : subfields) {
    if (s.id == id) out.push_back(s.data);
  }
  return out;
}

// A linear search that skips deleted entries. A number whose index record is all ones yields null
// even though an entry for it exists.
const JamDecodedMessage* JamDecoded::message(uint32_t number) const {
  for (const JamDecodedMessage& m : messages) {
    if (m.number == number && !m.deleted) return &m;
  }
  return nullptr;
}

size_t JamDecoded::activeCount() const {
  size_t n = 0;
  for (const JamDecodedMessage& m : messages) n += m.deleted ? 0 : 1;
  return n;
}

// Each problem is followed by a newline; the result is empty when there are none.
std::string JamDecoded::problemText() const {
  std::string out;
  for (const std::string& p : problems) out += p + "\n";
  return out;
}

JamDecoded decodeJam(const std::string& base) {
  JamDecoded d;
  bool exists = false;
  // exists is overwritten by each read, so each check must follow its own read.
  std::string jhr = readFile(base + ".jhr", exists);
  if (!exists) d.problems.push_back(".jhr missing");
  std::string jdt = readFile(base + ".jdt", exists);
  if (!exists) d.problems.push_back(".jdt missing");
  std::string jdx = readFile(base + ".jdx", exists);
  if (!exists) d.problems.push_back(".jdx missing");
  std::string jlr = readFile(base + ".jlr", exists);
  if (!exists) d.problems.push_back(".jlr missing");
  if (jhr.size() < 1024) {
    d.problems.push_back(".jhr shorter than the base header");
    return d;
  }
  if (jhr.compare(0, 4, std::string("JAM\0", 4)) != 0) d.problems.push_back("base signature");
  d.created = read32(jhr, 4);
  d.modCounter = read32(jhr, 8);
  d.activeMessages = read32(jhr, 12);
  d.passwordCrc = read32(jhr, 16);
  d.baseNumber = read32(jhr, 20);
  d.reserved = jhr.substr(24, 1000);
  // Trailing partial records are reported; the loops below stop before them.
  if (jdx.size() % 8 != 0) d.problems.push_back(".jdx length not a multiple of 8");
  if (jlr.size() % 16 != 0) d.problems.push_back(".jlr length not a multiple of 16");

  for (size_t k = 0; k + 8 <= jdx.size(); k += 8) {
    JamDecodedMessage m;
    // The number comes from the index position, so the third record (k = 16) with baseNumber 1 is
    // message 3.
    m.number = d.baseNumber + static_cast<uint32_t>(k / 8);
    m.toCrc = read32(jdx, k);
    m.headerOffset = read32(jdx, k + 4);
    std::string where = "message " + std::to_string(m.number) + ": ";
    // A deleted record is kept with only its index fields; its toCrc must also be all ones.
    if (m.headerOffset == 0xFFFFFFFFu) {
      m.deleted = true;
      if (m.toCrc != 0xFFFFFFFFu) d.problems.push_back(where + "deleted record keeps its CRC");
      d.messages.push_back(std::move(m));
      continue;
    }
    // A live offset must point past the base header and leave room for the whole 76-byte fixed
    // header. Otherwise the message keeps only its index fields.
    if (m.headerOffset < 1024 || static_cast<size_t>(m.headerOffset) + 76 > jhr.size()) {
      d.problems.push_back(where + "header offset outside .jhr");
      d.messages.push_back(std::move(m));
      continue;
    }
    size_t h = m.headerOffset;
    if (jhr.compare(h, 4, std::string("JAM\0", 4)) != 0) d.problems.push_back(where + "signature");
    m.revision = read16(jhr, h + 4);
    if (m.revision != 1) d.problems.push_back(where + "revision");
    if (read16(jhr, h + 6) != 0) d.problems.push_back(where + "reserved word");
    m.subfieldLength = read32(jhr, h + 8);
    m.timesRead = read32(jhr, h + 12);
    m.msgIdCrc = read32(jhr, h + 16);
    m.replyCrc = read32(jhr, h + 20);
    m.replyTo = read32(jhr, h + 24);
    m.firstReply = read32(jhr, h + 28);
    m.nextReply = read32(jhr, h + 32);
    m.dateWritten = read32(jhr, h + 36);
    m.dateReceived = read32(jhr, h + 40);
    m.dateProcessed = read32(jhr, h + 44);
    m.storedNumber = read32(jhr, h + 48);
    m.attribute = read32(jhr, h + 52);
    m.attribute2 = read32(jhr, h + 56);
    m.textOffset = read32(jhr, h + 60);
    m.textLength = read32(jhr, h + 64);
    m.passwordCrc = read32(jhr, h + 68);
    m.cost = read32(jhr, h + 72);
    if (m.storedNumber != m.number) d.problems.push_back(where + "stored number differs");
    if ((m.attribute & 0x80000000u) != 0)
      d.problems.push_back(where + "active record, deleted header");
    size_t start = h + 76;
    // Checking the whole span once lets the walk below rely on end never passing jhr.size().
    if (start + m.subfieldLength > jhr.size()) {
      d.problems.push_back(where + "subfields run past .jhr");
    } else {
      size_t p = start;
      size_t end = start + m.subfieldLength;
      while (p < end) {
        // Each subfield needs its 8-byte header inside the declared length, so a remainder of 1-7
        // bytes ends the walk.
        if (end - p < 8) {
          d.problems.push_back(where + "subfield header cut");
          break;
        }
        JamDecodedSubfield s;
        s.id = read16(jhr, p);
        s.highId = read16(jhr, p + 2);
        uint32_t length = read32(jhr, p + 4);
        // end - p - 8 cannot underflow because end - p is at least 8 here. With 20 bytes left, a
        // length of up to 12 is accepted.
        if (length > end - p - 8) {
          d.problems.push_back(where + "subfield data past the subfield length");
          break;
        }
        // A non-zero highId is reported, but the subfield is still kept.
        if (s.highId != 0) d.problems.push_back(where + "high identifier not 0");
        s.data = jhr.substr(p + 8, length);
        m.subfields.push_back(std::move(s));
        p += 8 + length;
      }
    }
    // Widened to 64 bits so a large offset plus length cannot wrap past the check.
    if (static_cast<uint64_t>(m.textOffset) + m.textLength > jdt.size()) {
      d.problems.push_back(where + "text outside .jdt");
    } else {
      m.text = jdt.substr(m.textOffset, m.textLength);
    }
    // Compares against the first id 3 subfield, lower-cased. With none, field() gives empty text
    // and the expected value is all ones.
    if (m.toCrc != jamCrcBitwise(m.field(3), true)) d.problems.push_back(where + "addressee CRC");
    std::vector<std::string> ids = m.fields(4);
    uint32_t expectId = ids.empty() ? 0xFFFFFFFFu : jamCrcBitwise(trimmed(ids.front()), false);
    if (m.msgIdCrc != expectId) d.problems.push_back(where + "MSGID CRC");
    std::vector<std::string> replies = m.fields(5);
    uint32_t expectReply =
        replies.empty() ? 0xFFFFFFFFu : jamCrcBitwise(trimmed(replies.front()), false);
    if (m.replyCrc != expectReply) d.problems.push_back(where + "REPLY CRC");
    d.messages.push_back(std::move(m));
  }
  // Compares live index records with the base header's count; deleted and noHeader entries both
  // count as inactive.
  if (d.activeCount() != d.activeMessages) d.problems.push_back("active message count");

  for (size_t k = 0; k + 16 <= jlr.size(); k += 16) {
    JamFixtureLastRead r;
    r.userCrc = read32(jlr, k);
    r.userId = read32(jlr, k + 4);
    r.lastRead = read32(jlr, k + 8);
    r.highestRead = read32(jlr, k + 12);
    d.lastReads.push_back(r);
  }
  return d;
}

}  // namespace vt::testing
