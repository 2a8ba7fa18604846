#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "nodelist/version7_format.h"
#include "nodelist/version7_nodelist.h"
#include "tests/support/nodelist_generator.h"
#include "tests/support/scratch_directory.h"
#include "tools/version7_writer.h"

namespace vt {
namespace {

using testing::ScratchDirectory;

TEST(Version7Format, PackedWordsNamesAndKeys) {
  const uint8_t one[] = {0x01, 0x00};
  const uint8_t zero[] = {0x00, 0x00};
  const uint8_t high[] = {0xFF, 0xFF};
  EXPECT_EQ(v7::unpackText(one, 2), "  E");
  EXPECT_EQ(v7::unpackText(zero, 2), "   ");
  EXPECT_EQ(v7::unpackText(high, 2).front(), '?');  // beyond the alphabet
  EXPECT_EQ(v7::unpackText(one, 1), "");            // an odd byte is left
  const std::vector<uint8_t> packed = v7::packText("O'BRIEN 42");
  EXPECT_EQ(v7::unpackText(packed.data(), packed.size()), "O'BRIEN 42  ");

  struct Case {
    const char* text;
    const char* key;
  };
  const Case keys[] = {{"john smith", "Smith, John"},
                       {"mary-ann o'brien", "O'Brien, Mary-Ann"},
                       {"SYSOP", "Sysop"},
                       {"\x01\x01", "\x01\x01"},
                       {"\xAD\xAD", "\xAD\xAD"}};
  for (const Case& c : keys) EXPECT_EQ(v7::sysopKey(c.text), c.key) << c.text;
  EXPECT_LT(v7::compareNames("smith", "Smith, John"), 0);  // a key it begins sorts after
  EXPECT_EQ(v7::compareNames("SMITH, JOHN", "Smith, John"), 0);
  EXPECT_GT(v7::compareNames("Smith, John", "Smith"), 0);
}

// A nodelist of one net with many nodes (so that the indexes have several
// leaves and an index block), a hub, and two points of 2:240/5.
std::string sampleNodelist() {
  std::string text =
      "Zone,2,Zone_Two,Europe,Zed_Coordinator,49-1,9600,CM\r\n"
      "Host,240,Net_240,Berlin,Net_Coordinator,49-2,9600,CM\r\n"
      "Hub,5,Smith_Hub,Berlin,John_Smith,49-30-1,33600,CM,XA\r\n"
      "Point,3,Point_Three,Berlin,Paul_Three,-Unpublished-,9600,\r\n"
      "Point,9,Point_Nine,Berlin,Paula_Nine,-Unpublished-,9600,\r\n";
  for (int n = 10; n < 90; ++n) {
    text += "," + std::to_string(n) + ",System_" + std::to_string(n) + ",Town,Sysop_" +
            std::string(1, static_cast<char>('A' + n % 26)) + std::to_string(n) + ",49-0-" +
            std::to_string(n) + ",9600,\r\n";
  }
  return text;
}

class Version7Test : public ::testing::Test {
 protected:
  void SetUp() override { write(sampleNodelist(), "SYSOP"); }

  void write(const std::string& nodelist, const std::string& sysopName) {
    ASSERT_TRUE(buildVersion7(nodelist, files_, problem_)) << problem_;
    dir_.write("NODEX.dat", files_.data);
    dir_.write("NODEX.ndx", files_.addresses);
    dir_.write("NODEX.dtp", files_.rawLines);
    dir_.write(sysopName.find('.') == std::string::npos ? sysopName + ".ndx" : sysopName,
               files_.sysops);
    ASSERT_TRUE(list_.open(dir_.path(), "NODEX", sysopName, problem_)) << problem_;
    main_.zone = 2;
    main_.net = 240;
    main_.node = 1;
  }

  std::string at(const Version7Nodelist::Position& p) {
    NodelistEntry e;
    if (!list_.read(p, types_, flags_, e)) return "unreadable";
    return formatAddress4D(e.address) + " " + e.sysopName;
  }

  ScratchDirectory dir_;
  Version7Files files_;
  Version7Nodelist list_;
  std::string problem_;
  FidoAddress main_;
  std::array<std::string, 16> types_{"Hub", "Host", "Region", "Zone", "CM"};
  std::array<std::string, 16> flags_{};
};

TEST_F(Version7Test, TheIndexesHaveSeveralLeaves) {
  EXPECT_GT(files_.sysops.size(), 3 * v7::kBlockSize);
  EXPECT_GT(files_.addresses.size(), 3 * v7::kBlockSize);
}

TEST_F(Version7Test, SearchesByNameAndByAddress) {
  struct Case {
    const char* search;
    const char* found;
  };
  const Case cases[] = {
      {"john smith", "2:240/5 John Smith"},   // turned and capitalised: "Smith, John"
      {"Sysop K10", "2:240/10 Sysop K10"},    // an exact key ("K10, Sysop")
      {"K11", "2:240/36 Sysop K36"},          // between keys: the greater
      {"K10", "2:240/10 Sysop K10"},          // a key it begins sorts after it
      {"Sysop", "2:240/19 Sysop T19"},        // the name after "Smith, John"
      {"Three", "2:240/5.3 Paul Three"},      // "Three": before "Three, Paul"
      {"2:240/5", "2:240/5 John Smith"},      // an exact address
      {"2:240/5.3", "2:240/5.3 Paul Three"},  // a point
      {"2:240/5.7", "2:240/5.3 Paul Three"},  // between keys: the smaller
      {"2:240/11", "2:240/11 Sysop L11"},     //
      {"2:240/95", "2:240/89 Sysop L89"},     // beyond every key: the last
      {"1:1/1", "2:2/0 Zed Coordinator"},     // before every key: the first
  };
  for (const Case& c : cases) {
    Version7Nodelist::Position p = list_.locate(c.search, main_);
    ASSERT_TRUE(p.valid()) << c.search;
    EXPECT_EQ(at(p), c.found) << c.search;
  }
}

TEST_F(Version7Test, EntriesPageAcrossLeavesBothWays) {
  Version7Nodelist::Position p = list_.locate("1:1/1", main_);
  std::vector<std::string> walked;
  do walked.push_back(at(p));
  while (list_.next(p));
  ASSERT_EQ(walked.size(), 85u);
  EXPECT_EQ(walked[2], "2:240/5 John Smith");
  EXPECT_EQ(walked.back(), "2:240/89 Sysop L89");
  size_t back = 1;
  while (list_.previous(p)) ++back;
  EXPECT_EQ(back, walked.size());
  EXPECT_EQ(at(p), "2:2/0 Zed Coordinator");

  // Home and End over the sysop index.
  ASSERT_TRUE(list_.locate("smith", main_).valid());
  Version7Nodelist::Position first = list_.first(main_);
  Version7Nodelist::Position last = list_.last(main_);
  EXPECT_EQ(at(first), "2:240/26 Sysop A26");  // "A26, Sysop"
  EXPECT_EQ(at(last), "2:240/77 Sysop Z77");
}

TEST_F(Version7Test, EntriesCarryTheirFlagsAndRawLine) {
  Version7Nodelist::Position p = list_.locate("2:240/5", main_);
  NodelistEntry e;
  ASSERT_TRUE(list_.read(p, types_, flags_, e));
  EXPECT_TRUE(e.hasDetails);
  EXPECT_EQ(e.systemName, "Smith Hub");  // from the raw line
  EXPECT_EQ(e.location, "Berlin");
  EXPECT_EQ(e.phone, "49-30-1");
  EXPECT_EQ(e.baudText, "33600,");
  EXPECT_EQ(e.flagsText, "CM,XA");

  // Without the raw-line file: the record's own texts, and the flag names of
  // its bits (Hub and CM, bits 0 and 4).
  std::filesystem::remove(dir_ / "NODEX.dtp");
  std::string data = files_.data;
  size_t position = 0;
  Version7Nodelist::Position hub = list_.locate("2:240/5", main_);
  {
    Version7Nodelist fresh;
    ASSERT_TRUE(fresh.open(dir_.path(), "NODEX", "SYSOP", problem_));
    hub = fresh.locate("2:240/5", main_);
    ASSERT_TRUE(fresh.read(hub, types_, flags_, e));
    EXPECT_EQ(e.systemName, "SMITH HUB");  // the packed alphabet has capitals only
    EXPECT_EQ(e.sysopName, "JOHN SMITH");
    EXPECT_EQ(e.baudText, "33600");
    EXPECT_EQ(e.flagsText, "Hub");
  }
  // Set CM (bit 4) beside Hub in the record of 2:240/5.
  while ((position = data.find(std::string("\x02\x00\xF0\x00\x05\x00", 6), position)) !=
         std::string::npos) {
    data[position + 12] = static_cast<char>(data[position + 12] | 0x10);
    break;
  }
  dir_.write("NODEX.dat", data);
  Version7Nodelist patched;
  ASSERT_TRUE(patched.open(dir_.path(), "NODEX", "SYSOP", problem_));
  ASSERT_TRUE(patched.read(patched.locate("2:240/5", main_), types_, flags_, e));
  EXPECT_EQ(e.flagsText, "Hub,CM");
}

TEST_F(Version7Test, ASysopIndexNamedWithAnExtensionIsUsedAsWritten) {
  ScratchDirectory other;
  other.write("NODEX.dat", files_.data);
  other.write("NODEX.ndx", files_.addresses);
  other.write("SYSOP.IDX", files_.sysops);
  Version7Nodelist named;
  EXPECT_TRUE(named.open(other.path(), "NODEX", "SYSOP.IDX", problem_)) << problem_;
  Version7Nodelist missing;
  EXPECT_FALSE(missing.open(other.path(), "NODEX", "SYSOP", problem_));
  EXPECT_NE(problem_.find("SYSOP.ndx"), std::string::npos) << problem_;
}

TEST_F(Version7Test, ASingleLeafHasHomeAndEnd) {
  ScratchDirectory one;
  Version7Files small;
  ASSERT_TRUE(
      buildVersion7("Zone,2,Z,Europe,Zed_Zone,1,9600,\r\n"
                    "Host,240,N,Berlin,Anna_Host,1,9600,\r\n"
                    ",5,S,Berlin,Moe_Node,1,9600,\r\n",
                    small, problem_));
  one.write("V7.dat", small.data);
  one.write("V7.ndx", small.addresses);
  one.write("SYS.ndx", small.sysops);
  Version7Nodelist list;
  ASSERT_TRUE(list.open(one.path(), "V7", "SYS", problem_));
  ASSERT_TRUE(list.locate("node", main_).valid());
  NodelistEntry e;
  ASSERT_TRUE(list.read(list.first(main_), types_, flags_, e));
  EXPECT_EQ(e.sysopName, "ANNA HOST");
  ASSERT_TRUE(list.read(list.last(main_), types_, flags_, e));
  EXPECT_EQ(e.sysopName, "ZED ZONE");
}

TEST_F(Version7Test, LinkCyclesAndCutIndexesEndTheWalk) {
  // Every leaf's forward link points back at leaf 1: a search past the last
  // name and a walk forward end instead of going round.
  std::string cycled = files_.sysops;
  const size_t blocks = cycled.size() / v7::kBlockSize;
  for (size_t b = 1; b < blocks; ++b) {
    const size_t at = b * v7::kBlockSize;
    if (static_cast<uint8_t>(cycled[at]) == 0xFF) {  // a leaf
      cycled[at + 8] = 1;
      cycled[at + 9] = cycled[at + 10] = cycled[at + 11] = 0;
    }
  }
  dir_.write("SYSOP.ndx", cycled);
  Version7Nodelist looped;
  ASSERT_TRUE(looped.open(dir_.path(), "NODEX", "SYSOP", problem_));
  Version7Nodelist::Position p = looped.locate("zzzz", main_);
  EXPECT_TRUE(p.valid());
  size_t steps = 0;
  while (looped.next(p) && steps < 10000) ++steps;
  EXPECT_LT(steps, 10000u);

  // An index cut in the middle of its blocks: searches end at what is there.
  dir_.write("SYSOP.ndx", files_.sysops.substr(0, files_.sysops.size() / 2 + 100));
  Version7Nodelist cut;
  ASSERT_TRUE(cut.open(dir_.path(), "NODEX", "SYSOP", problem_));
  for (const char* search : {"a", "smith", "zzzz"}) {
    Version7Nodelist::Position q = cut.locate(search, main_);
    NodelistEntry e;
    if (q.valid()) cut.read(q, types_, flags_, e);
    while (cut.next(q)) {
    }
  }
  dir_.write("SYSOP.ndx", std::string(3, '\0'));
  Version7Nodelist empty;
  ASSERT_TRUE(empty.open(dir_.path(), "NODEX", "SYSOP", problem_));
  EXPECT_FALSE(empty.locate("smith", main_).valid());
}

// A generated nodelist of 20,000 entries needs three levels of index blocks:
// every node is found by its address, and a walk from the first entry to
// the last meets every entry once, in order.
TEST_F(Version7Test, ALargeListHasSeveralIndexLevels) {
  const bench::GeneratedLists lists = bench::generateNodelists(20000, 3);
  write(lists.nodelist, "SYSOP");
  // The root is the last block; below it an index block, not a leaf.
  auto word32 = [this](size_t at) {
    uint32_t v = 0;
    for (size_t i = 0; i < 4; ++i)
      v |= uint32_t{static_cast<uint8_t>(files_.addresses[at + i])} << (8 * i);
    return static_cast<int32_t>(v);
  };
  const size_t root = static_cast<uint8_t>(files_.addresses[2]) |
                      size_t{static_cast<uint8_t>(files_.addresses[3])} << 8;
  EXPECT_EQ((root + 1) * v7::kBlockSize, files_.addresses.size());
  const int32_t child = word32(root * v7::kBlockSize);
  ASSERT_GT(child, 0);
  EXPECT_GT(word32(static_cast<size_t>(child) * v7::kBlockSize), 0) << "three levels";
  // The address index from its smallest address on.
  Version7Nodelist::Position p = list_.locate("1:1/0", main_);
  ASSERT_TRUE(p.valid());
  size_t count = 1;
  NodelistEntry previous;
  ASSERT_TRUE(list_.read(p, types_, flags_, previous));
  std::vector<FidoAddress> all{previous.address};
  while (list_.next(p)) {
    NodelistEntry e;
    ASSERT_TRUE(list_.read(p, types_, flags_, e));
    EXPECT_LT(
        v7::compareAddresses({previous.address.zone, previous.address.net, previous.address.node,
                              previous.address.point},
                             {e.address.zone, e.address.net, e.address.node, e.address.point}),
        0)
        << formatAddress4D(previous.address) << " then " << formatAddress4D(e.address);
    all.push_back(e.address);
    previous = e;
    ++count;
  }
  EXPECT_EQ(count, lists.nodeEntries);
  for (size_t i = 0; i < all.size(); i += 97) {
    NodelistEntry e;
    ASSERT_TRUE(list_.read(list_.locate(formatAddress4D(all[i]), main_), types_, flags_, e));
    EXPECT_EQ(formatAddress4D(e.address), formatAddress4D(all[i]));
  }
}

}  // namespace
}  // namespace vt
