// The corruption matrix for Squish and JAM areas: a healthy area of a few
// messages, damaged in each way that matters (files cut at several places,
// lengths and offsets beyond the files, chains and reply links in cycles and
// to themselves, repeated and unsorted index entries, impossible header
// values), then list, show, post, delete and relink on it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "config/area_record.h"
#include "msgbase/jam_base.h"
#include "msgbase/squish_base.h"
#include "tests/msgbase/damage_matrix_sj.h"
#include "tests/support/jam_fixture.h"
#include "tests/support/squish_fixture.h"

namespace vt {
namespace {

using testing::damage::cuts;
using testing::damage::Damage;
using testing::damage::Files;
using testing::damage::getLe;
using testing::damage::setField;

// When VT_DAMAGE_SEEDS names a folder, every damaged area is also written
// there as an input of the format's fuzz target (tests/fuzz), so the fuzz
// corpora can start from the matrix.
void writeSeeds(const char* target, const Files& healthy, const std::vector<Damage>& damages,
                const std::function<std::string(const Files&)>& encode) {
  // Seeds are optional: without the variable set, the function writes nothing, so ordinary test
  // runs leave no files behind.
  const char* folder = std::getenv("VT_DAMAGE_SEEDS");
  if (folder == nullptr) return;
  // Each format gets its own subfolder named by target, created with any missing parents, so both
  // tests can share one VT_DAMAGE_SEEDS folder.
  std::filesystem::path dir = std::filesystem::path(folder) / target;
  std::filesystem::create_directories(dir);
  for (const Damage& d : damages) {
    // Each damage is applied to its own copy of the healthy files, so damages never stack on one
    // another.
    Files damaged = healthy;
    d.apply(damaged);
    std::string name = "matrix-";
    // The file name is the damage name with spaces and slashes turned into dashes, dots dropped
    // and runs of dashes collapsed to one. For example, "end of file 0" becomes
    // matrix-end-of-file-0. Because the name already ends in a dash, a leading space in a damage
    // name adds nothing.
    for (char c : d.name) {
      if (c == ' ' || c == '/') c = '-';
      if (c != '.') name += name.back() == '-' && c == '-' ? std::string() : std::string(1, c);
    }
    // One seed is written per damage, holding the bytes the format's encoder builds from the
    // damaged files. A damage whose name maps to the same file name as an earlier one overwrites
    // that seed.
    std::ofstream(dir / name, std::ios::binary) << encode(damaged);
  }
}

// Returns value as size bytes, written by putLe at offset 0 of a zeroed string, ready to splice
// into a file image.
std::string le(uint64_t value, int size) {
  std::string out(static_cast<size_t>(size), '\0');
  testing::damage::putLe(out, 0, value, size);
  return out;
}

// --- Squish -----------------------------------------------------------------

struct SquishArea {
  // One image per area file, keyed by extension.
  Files files;
  std::vector<uint32_t> messages;  // frame offsets
  // Offset of the frame added by addFree; the free-chain damages write into its chain fields.
  uint32_t free = 0;
};

// The answer's REPLY kludge carries the parent's MSGID, the third message has a 300-byte text and
// 50 bytes of slack, and a 100-byte free frame follows the parent in add order. Together these
// give the damages a reply pair, a long frame and a free frame to hit.
SquishArea healthySquish() {
  testing::FixtureMessage parent;
  parent.from = "Ann";
  parent.subject = "Hello";
  parent.control = "\x01MSGID: 2:240/5 00000001";
  parent.text = "First text\r";
  testing::FixtureMessage answer;
  answer.from = "Bob";
  answer.to = "Ann";
  answer.subject = "Re: Hello";
  answer.control = "\x01REPLY: 2:240/5 00000001";
  answer.text = "Second\rtext\r";
  testing::FixtureMessage other;
  other.from = "Cid";
  other.subject = "Other";
  other.text = std::string(300, 'c') + "\r";
  other.slack = 50;
  testing::SquishAreaBuilder::Built built =
      testing::SquishAreaBuilder().add(parent).addFree(100).add(answer).add(other).build();
  SquishArea area;
  // The .sql image is two 4-byte words, 1 and 3, so user 1, the user the matrix base is opened
  // for, has an entry after the first.
  area.files = {{".sqd", built.sqd}, {".sqi", built.sqi}, {".sql", le(1, 4) + le(3, 4)}};
  area.messages = built.messageOffsets;
  area.free = built.freeOffsets[0];
  return area;
}

// All offsets here come from the healthy build, so each setField lands on the intended message,
// frame or record whatever sizes the builder produces.
std::vector<Damage> squishDamages(const SquishArea& area) {
  const size_t end = area.files.at(".sqd").size();
  const uint32_t m0 = area.messages[0], m1 = area.messages[1], m2 = area.messages[2];
  const uint32_t f0 = area.free;
  // Message header fields are addressed as frame offset plus this 28 plus the field's place. For
  // example, the answer's reply field is at m1 + 28 + 174, and writing 2 there makes message 2
  // answer itself.
  const uint32_t h = 28;  // frame header length
  // The optional last argument of setField is the width written. Index records are 12 bytes with
  // the frame offset at 0 and the UMSGID at 4, so .sqi offset 16 is the second record's UMSGID and
  // 24 is the third record's frame offset.
  std::vector<Damage> out = {
      // Base header values that disagree with the files or each other.
      setField("end of file inside the last frame", ".sqd", 120, m2 + 100),
      setField("end of file past the file", ".sqd", 120, end + 1000),
      setField("end of file 0", ".sqd", 120, 0),
      setField("end of file at the base header", ".sqd", 120, 256),
      setField("count above the highest number", ".sqd", 4, 4),
      setField("next UMSGID 0", ".sqd", 20, 0),
      setField("first frame past the file", ".sqd", 104, end + 10),
      setField("last frame is the first", ".sqd", 108, m0),
      setField("first free frame past the file", ".sqd", 112, end + 10),
      setField("base header length 2000", ".sqd", 0, 2000, 2),
      setField("frame header length 1000", ".sqd", 130, 1000, 2),
      setField("high-water mark all ones", ".sqd", 16, 0xFFFFFFFF),
      // Frame headers.
      setField("frame identifier wrong", ".sqd", m1, 0),
      setField("free frame reaching over a message", ".sqd", f0 + 12, 1000),
      setField("frame length all ones", ".sqd", m2 + 12, 0x7FFFFFFF),
      setField("message longer than its frame", ".sqd", m1 + 16, 100000),
      setField("control length past the message", ".sqd", m1 + 20, 300),
      setField("frame type 7", ".sqd", m1 + 24, 7, 2),
      setField("frame being rewritten", ".sqd", m1 + 24, 3, 2),
      // Frame chains.
      setField("message chain next to itself", ".sqd", m1 + 4, m1),
      setField("message chain back to the first", ".sqd", m2 + 4, m0),
      setField("message chain previous to itself", ".sqd", m1 + 8, m1),
      setField("free chain to itself", ".sqd", f0 + 4, f0),
      setField("free chain into a message", ".sqd", f0 + 4, m1),
      // Reply links.
      setField("answers itself", ".sqd", m1 + h + 174, 2),
      setField("lists itself as an answer", ".sqd", m0 + h + 178, 1),
      {"reply links in a cycle",
       [=](Files& f) {
         // Message 1 now claims to answer 2 while 2 answers 1, a two-step cycle, unlike the
         // self-links just above.
         testing::damage::putLe(f[".sqd"], m0 + h + 174, 2);
         testing::damage::putLe(f[".sqd"], m1 + h + 174, 1);
       }},
      // Index records.
      setField("repeated UMSGID", ".sqi", 16, 1),
      setField("UMSGID out of order", ".sqi", 16, 9),
      setField("UMSGID 0", ".sqi", 4, 0),
      {"repeated index record",
       [](Files& f) { f[".sqi"].replace(12, 12, f[".sqi"].substr(0, 12)); }},
      setField("two records on one frame", ".sqi", 12, m0),
      setField("index record past the file", ".sqi", 24, end + 10),
      setField("index record at the free frame", ".sqi", 12, f0),
      setField("index record inside a frame", ".sqi", 12, m0 + 40),
  };
  // Cut points: 0 empties the file, 100 and 255 stop before offset 256, m0 + 10 falls inside the
  // first frame header, m0 + h + 100 inside the first message header, and end - 1 drops only the
  // last byte.
  for (const Damage& d :
       cuts(area.files, ".sqd",
            {0, 100, 255, m0 + 10, m0 + h + 100, m1 + 50, m2 + h + 243, end - 1})) {
    out.push_back(d);
  }
  // Index cuts: 5 falls inside the first record, 12 lands right after it, and 30 and 35 fall
  // inside the third record, which spans bytes 24 to 35.
  for (const Damage& d : cuts(area.files, ".sqi", {0, 5, 12, 30, 35})) out.push_back(d);
  // Cutting at 2 keeps only half of the first 4-byte word.
  for (const Damage& d : cuts(area.files, ".sql", {2})) out.push_back(d);
  return out;
}

// Fuzz input layout: a flag byte, the .sqi size in two bytes, the .sql size in one byte, then
// .sqi, .sql and finally .sqd, whose size is whatever remains.
std::string squishFuzzInput(const Files& files) {
  // Flags: changes, a last-read file, user 1.
  const std::string& sqi = files.at(".sqi");
  const std::string& sql = files.at(".sql");
  return le(0x07, 1) + le(sqi.size(), 2) + le(sql.size(), 1) + sqi + sql + files.at(".sqd");
}

TEST(DamageMatrix, Squish) {
  SquishArea area = healthySquish();
  std::vector<Damage> damages = squishDamages(area);
  // The untouched area goes first, so the matrix also runs on the healthy files and a seed is
  // written for them too.
  damages.insert(damages.begin(), Damage{"healthy", [](Files&) {}});
  testing::damage::Format format{
      [](const std::string& path) { return std::make_unique<SquishBase>(path, 1); }};
  testing::damage::runMatrix(format, area.files, damages);
  writeSeeds("squish_fuzz", area.files, damages, squishFuzzInput);
}

// --- JAM --------------------------------------------------------------------

Files healthyJam() {
  // Four messages: a parent with its MSGID in subfield 4, an answer holding the same text in
  // subfield 5 with replyTo 1, a deleted third message, and a fourth with a 300-byte text. The
  // deleted-record damage relies on message 3 being deleted.
  testing::JamFixture f;
  testing::JamFixtureMessage parent =
      testing::JamFixtureMessage::simple("Ann", "All", "Hello", "First text\r");
  parent.subfields.push_back({4, "2:240/5 00000001"});
  testing::JamFixtureMessage answer =
      testing::JamFixtureMessage::simple("Bob", "Ann", "Re: Hello", "Second\rtext\r");
  answer.subfields.push_back({5, "2:240/5 00000001"});
  answer.replyTo = 1;
  testing::JamFixtureMessage gone =
      testing::JamFixtureMessage::simple("Dan", "All", "Deleted", "Gone\r");
  gone.deleted = true;
  testing::JamFixtureMessage other =
      testing::JamFixtureMessage::simple("Cid", "All", "Other", std::string(300, 'c') + "\r");
  f.messages = {parent, answer, gone, other};
  // This last-read record uses the same user key that is passed to JamBase in the test below.
  f.lastReads.push_back({0x754FADB6u, 0, 1, 4});
  return f.build();
}

std::vector<Damage> jamDamages(const Files& healthy) {
  const std::string& jdx = healthy.at(".jdx");
  const uint32_t h1 = getLe(jdx, 4), h2 = getLe(jdx, 12), h4 = getLe(jdx, 28);
  const size_t jhrEnd = healthy.at(".jhr").size();
  const size_t jdtEnd = healthy.at(".jdt").size();
  const uint32_t t2 = getLe(healthy.at(".jhr"), h2 + 60);
  std::vector<Damage> out = {
      // Base header.
      setField("base signature", ".jhr", 0, 'X', 1),
      setField("base number 0", ".jhr", 20, 0),
      setField("base number at the top", ".jhr", 20, 0xFFFFFFFE),
      setField("active messages all ones", ".jhr", 12, 0xFFFFFFFF),
      // Index records.
      setField("header offset past .jhr", ".jdx", 12, 0x7FFFFFFF),
      setField("header offset in the base header", ".jdx", 12, 24),
      setField("index record to another number's header", ".jdx", 28, h2),
      {"repeated index record", [](Files& f) { f[".jdx"].replace(8, 8, f[".jdx"].substr(0, 8)); }},
      setField("deleted record given a header", ".jdx", 20, h2),
      // Message headers.
      setField("header signature", ".jhr", h2, 'X', 1),
      setField("subfields past .jhr", ".jhr", h2 + 8, 100000),
      setField("last subfields past .jhr", ".jhr", h4 + 8, 100000),
      setField("subfield data past its block", ".jhr", h2 + 76 + 4, 100000),
      setField("text offset past .jdt", ".jhr", h2 + 60, 1000000),
      setField("text length all ones", ".jhr", h2 + 64, 0xFFFFFFF0),
      setField("last text past .jdt", ".jhr", h4 + 64, jdtEnd + 100),
      setField("stored number wrong", ".jhr", h2 + 48, 7),
      setField("deleted bit on an active message", ".jhr", h2 + 52, 0x80000001),
      setField("revision 99", ".jhr", h1 + 4, 99, 2),
      // Reply links.
      setField("answers itself", ".jhr", h2 + 24, 2),
      setField("first reply is itself", ".jhr", h1 + 28, 1),
      {"next-reply links in a cycle",
       [=](Files& f) {
         // Message 2's next reply becomes 4 and message 4's becomes 2, a two-message loop in the
         // next-reply chain.
         testing::damage::putLe(f[".jhr"], h2 + 32, 4);
         testing::damage::putLe(f[".jhr"], h4 + 32, 2);
       }},
      setField("next reply is itself", ".jhr", h2 + 32, 2),
  };
  // .jhr cuts: 0 empties the file, while h1 + 30, h2 + 40 and h4 + 80 cut into the data that
  // starts at the headers of messages 1, 2 and 4. Cutting at jhrEnd - 1 drops one byte.
  for (const Damage& d :
       cuts(healthy, ".jhr", {0, 500, 1023, h1 + 30, h2 + 40, h4 + 80, jhrEnd - 1})) {
    out.push_back(d);
  }
  // Cuts at 4, 8 and 12 stop in the middle of record 1, at its end, and in the middle of record 2.
  for (const Damage& d : cuts(healthy, ".jdx", {0, 4, 8, 12, jdx.size() - 1})) out.push_back(d);
  // Cutting at t2 + 3 leaves only three bytes of message 2's text.
  for (const Damage& d : cuts(healthy, ".jdt", {0, 5, t2 + 3, jdtEnd - 1})) out.push_back(d);
  // The last-read record holds a 4-byte key, so three bytes keep only part of it.
  for (const Damage& d : cuts(healthy, ".jlr", {3})) out.push_back(d);
  return out;
}

std::string jamFuzzInput(const Files& files) {
  // Flags: echomail area, writes, a last-read file.
  std::string out = le(0x01 | 0x08 | 0x10, 1);
  for (const char* extension : {".jhr", ".jdx", ".jlr"}) out += le(files.at(extension).size(), 4);
  for (const char* extension : {".jhr", ".jdx", ".jlr"}) out += files.at(extension);
  return out + files.at(".jdt");
}

TEST(DamageMatrix, Jam) {
  Files healthy = healthyJam();
  std::vector<Damage> damages = jamDamages(healthy);
  damages.insert(damages.begin(), Damage{"healthy", [](Files&) {}});
  testing::damage::Format format{[](const std::string& path) {
    // This is the same user key as the last-read record built in healthyJam. The echomail kind
    // matches the flag set in jamFuzzInput.
    auto base = std::make_unique<JamBase>(path, 0x754FADB6u);
    base->setAreaKind(kKindEchomail);
    base->setRereadPause(0);
    return base;
  }};
  testing::damage::runMatrix(format, healthy, damages);
  writeSeeds("jam_fuzz", healthy, damages, jamFuzzInput);
}

}  // namespace
}  // namespace vt
