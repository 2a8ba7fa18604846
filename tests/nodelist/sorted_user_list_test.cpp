#include "nodelist/sorted_user_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/scratch_directory.h"

namespace vt {
namespace {

using testing::ScratchDirectory;

// Records of 40 bytes: name, blanks, address, CR LF.
std::string record(const std::string& name, const std::string& address) {
  std::string line = name;
  line.resize(38 - address.size() - 1, ' ');
  return line + " " + address + "\r\n";
}

class SortedUserListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string text;
    for (auto [name, address] :
         std::vector<std::pair<std::string, std::string>>{{"Abel, Anna", "2:240/1"},
                                                          {"Smith, Jane", "2:240/7"},
                                                          {"Smith, John", "2:240/5"},
                                                          {"smith, john", "1:1/2.3"},
                                                          {"Zulu, Zack", "240/9"}}) {
      text += record(name, address);
    }
    std::string problem;
    ASSERT_TRUE(list_.open(dir_.write("users.lst", text), problem)) << problem;
    main_.zone = 2;
    main_.net = 240;
    main_.node = 1;
  }

  std::string at(uint32_t n) {
    NodelistEntry e;
    EXPECT_TRUE(list_.read(n, main_, e));
    return formatAddress4D(e.address) + " " + e.sysopName;
  }

  ScratchDirectory dir_;
  SortedUserList list_;
  FidoAddress main_;
};

TEST_F(SortedUserListTest, FindsTheFirstRecordThatStartsWithTheTurnedText) {
  EXPECT_EQ(list_.count(), 5u);
  struct Case {
    const char* search;
    uint32_t record;
  };
  const Case cases[] = {
      {"smith", 1},       // the first of three that start so
      {"John Smith", 2},  // "Smith, John", any case: the first of two
      {"ABEL", 0},        //
      {"Zulu", 4},        //
      {"Miller", 1},      // nothing matches: the last record looked at
      {"", 0},            // an empty text matches every record
  };
  for (const Case& c : cases) EXPECT_EQ(list_.locate(c.search), c.record) << c.search;
  // Names come turned back, as mail writes them.
  EXPECT_EQ(at(2), "2:240/5 John Smith");
  EXPECT_EQ(at(3), "1:1/2.3 john smith");
  EXPECT_EQ(at(4), "2:240/9 Zack Zulu");  // the main address fills what is missing
  NodelistEntry e;
  ASSERT_TRUE(list_.read(0, main_, e));
  EXPECT_EQ(e.phone, "n/a");
  EXPECT_FALSE(e.hasDetails);
  EXPECT_FALSE(list_.read(5, main_, e));
}

TEST(SortedUserList, TheFirstLineDecidesWhetherTheListIsUsable) {
  struct Case {
    size_t firstLine;  // bytes, CR LF included
    bool usable;
  };
  const Case cases[] = {{9, false}, {10, true}, {98, true}, {99, false}};
  for (const Case& c : cases) {
    ScratchDirectory dir;
    std::string line = record("Smith, John", "2:240/5");
    std::string first = std::string(c.firstLine - 2, 'x') + "\r\n";
    SortedUserList list;
    std::string problem;
    EXPECT_EQ(list.open(dir.write("users.lst", first + line), problem), c.usable) << c.firstLine;
    EXPECT_EQ(problem.empty(), c.usable) << c.firstLine;
  }
  SortedUserList none;
  std::string problem;
  EXPECT_FALSE(none.open("/nonexistent/users.lst", problem));
  EXPECT_EQ(none.locate("smith"), 0u);
}

}  // namespace
}  // namespace vt
