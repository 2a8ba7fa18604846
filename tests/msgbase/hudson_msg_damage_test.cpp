// Damaged Hudson bases and *.MSG areas: each file cut at several places,
// fields pointing beyond the files, links in cycles, repeated and unsorted
// index entries and impossible header values; then vtbase lists, shows,
// posts, deletes and relinks on each. Every message readable before stays
// readable with the same content, and every operation either truly succeeds
// or reports an error and writes nothing.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "config/area_record.h"
#include "msgbase/hudson_base.h"
#include "msgbase/msg_base.h"
#include "tests/msgbase/damage_matrix.h"
#include "tests/support/hudson_fixture.h"
#include "tests/support/msg_fixture.h"

namespace vt {
namespace {

using testing::AreaUnderTest;
using testing::DamageCase;
using testing::Expected;
using testing::FolderFiles;
using testing::putLe16;

// Path of the vtbase program built with the tests; each damage case and the full-base test run it
// as a separate process.
const std::string kVtbase = std::string(VT_BINARY_DIR) + "/bin/vtbase";

// ---- Hudson -------------------------------------------------------------

// Board 1 holds messages 1, 3 (two text blocks) and 4 (a reply to 1, the
// last text block); message 2 is on board 2.
AreaUnderTest healthyHudson() {
  // Messages 1 to 4 are built in header record order, so record r holds message r + 1. Fields left
  // unset keep the fixture's defaults, including board 1.
  std::vector<testing::HudsonMessage> messages(4);
  for (int i = 0; i < 4; ++i) messages[static_cast<size_t>(i)].number = i + 1;
  messages[0].text = "First message\r";
  messages[1].board = 2;
  messages[1].subject = "Elsewhere";
  messages[1].text = "Other board\r";
  messages[2].subject = "Long";
  // The 300 L's plus "\rend\r" make 305 text bytes, more than one 256-byte block holds. Message 3
  // therefore takes blocks 2 and 3, and message 4 starts at block 4.
  messages[2].text = std::string(300, 'L') + "\rend\r";
  messages[3].subject = "Re: Hello";
  // Only message 4 carries a link, back to message 1, so the link cases below have one real chain
  // to disturb.
  messages[3].previousReply = 1;
  messages[3].text = "Reply text\r";
  testing::HudsonFiles f = testing::buildHudson(messages);
  AreaUnderTest area;
  area.files = {{"msginfo.bbs", f.info},
                {"msgidx.bbs", f.index},
                {"msgtoidx.bbs", f.toIndex},
                {"msghdr.bbs", f.header},
                {"msgtxt.bbs", f.text}};
  // Each call gives a new base on board 1 as a local area, with an empty last-read folder and user
  // 0.
  area.makeBase = [](const std::string& folder) {
    auto base = std::make_unique<HudsonBase>(1, folder, "", 0);
    base->setAreaKind(kKindLocal);
    return base;
  };
  // Options that point vtbase at the same board; the operation and its own arguments come after
  // them.
  area.vtbaseArea = [](const std::string& folder) {
    return std::vector<std::string>{"--type", "hudson", "--path", folder, "--board", "1"};
  };
  return area;
}

// Size of one msghdr.bbs record. Field offsets below are record times kHeader plus a field offset,
// e.g. record 2's first-block word at 2 * 187 + 8 = 382.
constexpr size_t kHeader = 187;
// The text of message 4 ("Reply text\r") is block 4, the last of the file.
constexpr size_t kLastBlock = 4 * 256;

// Errors a post and a delete answer.
constexpr Expected kWrites{};
// Same values as kNoBase: the post answers a read error while the delete still succeeds.
constexpr Expected kDamaged{kErrorRead, 0};  // the text file lost blocks: no post
constexpr Expected kNoBase{kErrorRead, 0};   // the base does not open

// Truncates one file to size bytes; the sizes used fall at or between record and block boundaries.
DamageCase cut(const std::string& name, const std::string& file, size_t size,
               Expected expected = kWrites) {
  return {name, [file, size](AreaUnderTest& a) { a.files[file].resize(size); }, expected};
}

// Writes a 16-bit little-endian word at offset, so a negative value lands as its two's-complement
// pattern, e.g. -5 as 65531.
DamageCase word(const std::string& name, const std::string& file, size_t offset, int value,
                Expected expected = kWrites) {
  return {name, [file, offset, value](AreaUnderTest& a) { putLe16(a.files[file], offset, value); },
          expected};
}

TEST(HudsonMsgDamage, DamagedHudsonBases) {
  // For example, message 4's block starts at kLastBlock = 1024. A size of 1024 + 1 + 11 keeps its
  // length byte and all 11 bytes of "Reply text\r", while 1024 + 11 leaves it one byte short.
  // Cases without an Expected use kWrites, so both post and delete must work.
  const std::vector<DamageCase> cases = {
      {"healthy", [](AreaUnderTest&) {}},
      cut("text file empty", "msgtxt.bbs", 0, kDamaged),
      cut("text file of one byte", "msgtxt.bbs", 1, kDamaged),
      cut("text file cut inside the first block", "msgtxt.bbs", 100, kDamaged),
      cut("text file cut after the second block", "msgtxt.bbs", 512, kDamaged),
      cut("short last block holding its whole text", "msgtxt.bbs", kLastBlock + 1 + 11),
      cut("short last block one byte short of its text", "msgtxt.bbs", kLastBlock + 11),
      cut("last block gone", "msgtxt.bbs", kLastBlock, kDamaged),
      {"text file with bytes behind the last block",
       [](AreaUnderTest& a) { a.files["msgtxt.bbs"] += std::string(100, 'x'); }},
      cut("header file empty", "msghdr.bbs", 0),
      cut("header file cut inside the first record", "msghdr.bbs", 100),
      cut("header file of two records", "msghdr.bbs", 2 * kHeader),
      cut("header file one byte short", "msghdr.bbs", 4 * kHeader - 1),
      cut("index empty", "msgidx.bbs", 0),
      cut("index cut inside the second record", "msgidx.bbs", 4),
      cut("index of three records", "msgidx.bbs", 9),
      {"index with a stray byte", [](AreaUnderTest& a) { a.files["msgidx.bbs"] += '\x05'; }},
      {"index of names missing", [](AreaUnderTest& a) { a.files.erase("msgtoidx.bbs"); }},
      cut("index of names cut", "msgtoidx.bbs", 2 * 36 + 5),
      cut("information file empty", "msginfo.bbs", 0, kNoBase),
      cut("information file one byte short", "msginfo.bbs", 405, kNoBase),
      word("first block far behind the file", "msghdr.bbs", 2 * kHeader + 8, 60000, kDamaged),
      word("block count beyond the file", "msghdr.bbs", 0 * kHeader + 10, 1000, kDamaged),
      {"first block and count at the 16-bit limit",
       [](AreaUnderTest& a) {
         // Header record 0's first-block and block-count words both become 65535, so their sum
         // runs past the 16-bit range.
         putLe16(a.files["msghdr.bbs"], 8, 65535);
         putLe16(a.files["msghdr.bbs"], 10, 65535);
       },
       kDamaged},
      word("highest number at its limit", "msginfo.bbs", 2, 32767, {kErrorFull, 0}),
      word("highest number below the index", "msginfo.bbs", 2, 2),
      {"impossible counts",
       [](AreaUnderTest& a) {
         // The msginfo.bbs words at offsets 0, 4 and 6 get values four messages could never give;
         // offset 2, the highest number, stays as built.
         putLe16(a.files["msginfo.bbs"], 0, 500);
         putLe16(a.files["msginfo.bbs"], 4, 60000);
         putLe16(a.files["msginfo.bbs"], 6, 9999);
       }},
      {"links to itself",
       [](AreaUnderTest& a) {
         // Both of message 1's link words, at offsets 2 and 4, name message 1.
         putLe16(a.files["msghdr.bbs"], 2, 1);
         putLe16(a.files["msghdr.bbs"], 4, 1);
       }},
      {"links in a cycle",
       [](AreaUnderTest& a) {
         std::string& h = a.files["msghdr.bbs"];
         // The words at offset 4 make 1 → 3 → 4 → 1, and the words at offset 2 run the same ring
         // backwards; record 1 (message 2, board 2) stays out of it.
         putLe16(h, 0 * kHeader + 4, 3);
         putLe16(h, 2 * kHeader + 4, 4);
         putLe16(h, 3 * kHeader + 4, 1);
         putLe16(h, 0 * kHeader + 2, 4);
         putLe16(h, 2 * kHeader + 2, 1);
         putLe16(h, 3 * kHeader + 2, 3);
       }},
      {"links to numbers that do not exist",
       [](AreaUnderTest& a) {
         // 30000 lies far above the highest number, and -5 is stored as 65531.
         putLe16(a.files["msghdr.bbs"], 2, 30000);
         putLe16(a.files["msghdr.bbs"], 4, -5);
       }},
      word("the same number twice in the index", "msgidx.bbs", 2 * 3, 1),
      {"index numbers descending",
       [](AreaUnderTest& a) {
         // Swaps the first and last index numbers, leaving 4, 2, 3, 1.
         putLe16(a.files["msgidx.bbs"], 0, 4);
         putLe16(a.files["msgidx.bbs"], 9, 1);
       }},
      word("header number disagreeing with the index", "msghdr.bbs", 0, 99),
      {"boards out of range",
       [](AreaUnderTest& a) {
         // Message 2's index board byte becomes 201 and message 1's header board byte becomes 0;
         // HudsonBase refuses to open either board.
         a.files["msgidx.bbs"][1 * 3 + 2] = static_cast<char>(201);
         a.files["msghdr.bbs"][0 * kHeader + 26] = 0;
       }},
      {"length bytes of 255",
       [](AreaUnderTest& a) {
         // Header record 0's length bytes at these offsets, and the first name-index length byte,
         // all claim 255 characters, more than any of those fields holds.
         for (size_t offset : {27, 33, 42, 78, 114}) a.files["msghdr.bbs"][offset] = '\xFF';
         a.files["msgtoidx.bbs"][0] = '\xFF';
       }},
      {"date and time not digits",
       [](AreaUnderTest& a) {
         // Fifteen bytes from offset 27 of message 3's header, its time and date text, become
         // 0xFE.
         a.files["msghdr.bbs"].replace(2 * kHeader + 27, 15, std::string(15, '\xFE'));
       }},
      word("attribute word all ones", "msghdr.bbs", 3 * kHeader + 24, 0xFFFF),
      {"index numbers 0 and -2",
       [](AreaUnderTest& a) {
         putLe16(a.files["msgidx.bbs"], 0, 0);
         putLe16(a.files["msgidx.bbs"], 9, -2);
       }},
      {"text block length byte 0 inside a text",
       [](AreaUnderTest& a) { a.files["msgtxt.bbs"][2 * 256] = 0; }},
  };
  testing::runDamageMatrix(kVtbase, healthyHudson(), cases);
}

// ---- *.MSG --------------------------------------------------------------

std::string msgFile(const std::string& subject, const std::string& text, uint16_t replyTo = 0) {
  testing::RawMsg m;
  m.subject = subject;
  m.text = text + '\0';
  m.replyTo = replyTo;
  return m.bytes();
}

// Messages 2, 3 (a reply to 2 with a long text) and 4.
AreaUnderTest healthyMsg() {
  AreaUnderTest area;
  // The lastread file holds one little-endian word, 3.
  area.files = {{"2.msg", msgFile("Hello", "First\r")},
                {"3.msg", msgFile("Re: Hello", std::string(300, 'L') + "\rend\r", 2)},
                {"4.msg", msgFile("Other", "Third\r")},
                {"lastread", std::string("\x03\x00", 2)}};
  area.makeBase = [](const std::string& folder) {
    auto base = std::make_unique<MsgBase>(folder, "lastread", 0);
    base->setAreaKind(kKindLocal);
    return base;
  };
  area.vtbaseArea = [](const std::string& folder) {
    return std::vector<std::string>{"--type", "msg", "--path", folder};
  };
  return area;
}

DamageCase msgWord(const std::string& name, const std::string& file, size_t offset, int value) {
  return word(name, file, offset, value);
}

TEST(HudsonMsgDamage, DamagedMsgAreas) {
  // Size of the healthy 3.msg, used to cut off exactly its final NUL.
  const size_t third = healthyMsg().files["3.msg"].size();
  const std::vector<DamageCase> cases = {
      {"healthy", [](AreaUnderTest&) {}},
      cut("a message file empty", "3.msg", 0),
      cut("a message file one byte short of a header", "3.msg", 189),
      cut("a message file of a header alone", "3.msg", 190),
      cut("a message file cut inside its text", "3.msg", 250),
      cut("a message file without its NUL", "3.msg", third - 1),
      {"the highest file too short to be a message",
       [](AreaUnderTest& a) {
         // 4.msg, the highest number, keeps only 100 bytes and must stay exactly as written.
         a.files["4.msg"].resize(100);
         a.untouched.push_back("4.msg");
       }},
      {"links to itself",
       [](AreaUnderTest& a) {
         // Offsets 184 and 188 are the two link words; here both point message 2 at itself.
         putLe16(a.files["2.msg"], 184, 2);
         putLe16(a.files["2.msg"], 188, 2);
       }},
      {"links in a cycle",
       [](AreaUnderTest& a) {
         // Offset 188 links 2 → 3 → 4 → 2, and offset 184 of message 2 names 4.
         putLe16(a.files["2.msg"], 188, 3);
         putLe16(a.files["3.msg"], 188, 4);
         putLe16(a.files["4.msg"], 188, 2);
         putLe16(a.files["2.msg"], 184, 4);
       }},
      msgWord("links to numbers that do not exist", "2.msg", 184, 65535),
      {"the same number in two spellings",
       [](AreaUnderTest& a) { a.files["3.MSG"] = msgFile("Twin", "Other spelling\r"); }},
      {"names that are no message numbers",
       [](AreaUnderTest& a) {
         // A leading zero, zero, a number past 32 bits and a backup suffix; each of these files
         // must be left alone.
         for (const char* name : {"03.msg", "0.msg", "99999999999.msg", "5.msg.bak"}) {
           a.files[name] = msgFile("Not a message", "x\r");
           a.untouched.push_back(name);
         }
       }},
      {"names and subject without terminators",
       [](AreaUnderTest& a) { a.files["2.msg"].replace(0, 144, std::string(144, 'F')); }},
      {"date text garbage",
       [](AreaUnderTest& a) { a.files["3.msg"].replace(144, 20, std::string(20, '\xFF')); }},
      msgWord("attribute word all ones", "4.msg", 186, 0xFFFF),
      {"arrival words all ones",
       [](AreaUnderTest& a) {
         putLe16(a.files["4.msg"], 180, 0xFFFF);
         putLe16(a.files["4.msg"], 182, 0xFFFF);
       }},
      {"a temporary file of an interrupted post",
       [](AreaUnderTest& a) {
         // The first 250 bytes of a message image under a .tmp name, as an unfinished write would
         // leave it.
         a.files["vt0badf00.tmp"] = msgFile("Half", std::string(100, 'h')).substr(0, 250);
         a.untouched.push_back("vt0badf00.tmp");
       }},
      {"entries that are no files",
       [](AreaUnderTest& a) {
         // finish runs on the written folder. It adds a directory, a FIFO and a dangling symlink
         // named like messages 5 to 7.
         a.finish = [](const std::string& folder) {
           std::filesystem::create_directory(folder + "/5.msg");
           ::mkfifo((folder + "/6.msg").c_str(), 0644);
           std::filesystem::create_symlink(folder + "/nowhere", folder + "/7.msg");
         };
       }},
      {"highest number at its limit",
       [](AreaUnderTest& a) { a.files["4294967295.msg"] = msgFile("Last", "The end\r"); },
       {kErrorFull, 0}},
      {"a message locked by another editor",
       [](AreaUnderTest& a) {
         // With 2.msg read-only, the post still succeeds but the delete answers kErrorRead.
         a.finish = [](const std::string& folder) { ::chmod((folder + "/2.msg").c_str(), 0444); };
       },
       {0, kErrorRead}},
      cut("last-read file of one byte", "lastread", 1),
      {"last-read file garbage",
       [](AreaUnderTest& a) { a.files["lastread"] = std::string(7, '\xFF'); }},
  };
  testing::runDamageMatrix(kVtbase, healthyMsg(), cases);
}

// A base at one of its limits says so, names the file and the limit, and
// stays as it was.
TEST(HudsonMsgDamage, FullBasesSayWhichLimit) {
  // One case per limit: the area built at that limit, the file vtbase must name, and the limit
  // text.
  struct Case {
    const char* name;
    AreaUnderTest area;
    std::string file;
    std::string limit;
  };
  AreaUnderTest numbers = healthyHudson();
  // Highest number 32767, the largest signed 16-bit value.
  putLe16(numbers.files["msginfo.bbs"], 2, 32767);
  AreaUnderTest blocks = healthyHudson();
  // 65536 blocks of 256 bytes (16,777,216 bytes) uses every block number a 16-bit word can give.
  blocks.files["msgtxt.bbs"].resize(65536u * 256u);
  AreaUnderTest files = healthyMsg();
  files.files["4294967295.msg"] = msgFile("Last", "The end\r");
  const Case cases[] = {
      {"Hudson numbers", numbers, "msginfo.bbs", "message numbers have reached 32767"},
      {"Hudson text blocks", blocks, "msgtxt.bbs", "all 65536 text blocks are used"},
      {"*.MSG numbers", files, "4294967295.msg", "message numbers have reached 4294967295"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::ScratchDirectory dir;
    const std::string folder = dir / "area";
    testing::writeFolder(folder, c.area.files);
    std::vector<std::string> args = c.area.vtbaseArea(folder);
    // Program path first, then the area options, then the post command and its fields.
    args.insert(args.begin(), kVtbase);
    for (const char* more :
         {"post", "--from", "A", "--to", "B", "--subject", "C", "--orig", "2:240/5"}) {
      args.push_back(more);
    }
    // Standard input "text\n" is the message body.
    testing::ProgramResult r = testing::runProgram(args, "text\n");
    EXPECT_EQ(r.status, 1);
    // The error line joins the general full-base message (error 13) with the path of the file at
    // its limit and the limit itself.
    EXPECT_EQ(r.err,
              "vtbase: cannot write the message: the message base is full: pack or "
              "renumber it with its tosser (error 13): " +
                  folder + "/" + c.file + ": " + c.limit + "\n");
    // The folder must equal the written files byte for byte, so a refused post wrote nothing.
    EXPECT_TRUE(testing::readFolder(folder) == c.area.files);
  }
}

}  // namespace
}  // namespace vt
