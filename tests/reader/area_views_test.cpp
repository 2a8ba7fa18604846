// The area list's view modes and its search by number and by text.
#include "reader/area_views.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/area_fixture.h"

namespace vt {
namespace {

using testing::makeAreaRecord;
using testing::makeSeparator;

// Two groups: N (NETMAIL, EMAIL) and E (FIDO.TEST, NET.DEV, LOCAL.NOTES).
class AreaViewsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    areas.records.push_back(makeSeparator('N', "Netmail"));
    add("NETMAIL", 'N');
    add("EMAIL", 'N');
    areas.records.push_back(makeSeparator('E', "Echomail"));
    add("FIDO.TEST", 'E');
    add("NET.DEV", 'E');
    add("LOCAL.NOTES", 'E');
  }
  void add(const std::string& tag, char group) {
    auto area = makeAreaRecord(tag, kBaseJam, kKindEchomail, tag, 0, group);
    area->number = static_cast<int16_t>(areas.count() + 1);
    areas.records.push_back(std::move(area));
  }
  void unread(int index) {
    areas.at(index).areaFlags |= kAreaCounted;
    areas.at(index).lastRead = 1;
    areas.at(index).highest = 3;
  }
  AreaList areas;
};

TEST_F(AreaViewsTest, ViewModesShowTheirAreasWithTheirSeparators) {
  areas.at(2).areaFlags |= kAreaTagged;
  areas.at(4).areaFlags |= kAreaTagged;
  unread(4);
  unread(5);
  // Unread needs the counted mark: this one has numbers but is not counted.
  areas.at(6).lastRead = 1;
  areas.at(6).highest = 3;
  EXPECT_EQ(areasInView(areas, kViewAll), (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(areasInView(areas, kViewTagged), (std::vector<int>{0, 2, 3, 4}));
  EXPECT_EQ(areasInView(areas, kViewUnread), (std::vector<int>{3, 4, 5}));
  EXPECT_EQ(areasInView(areas, kViewTaggedUnread), (std::vector<int>{3, 4}));
}

TEST_F(AreaViewsTest, AViewWithoutAreasIsEmpty) {
  EXPECT_TRUE(areasInView(areas, kViewTagged).empty());
  EXPECT_TRUE(areasInView(areas, kViewUnread).empty());
  areas.at(1).areaFlags |= kAreaTagged;
  EXPECT_TRUE(areasInView(areas, kViewTaggedUnread).empty());
}

TEST_F(AreaViewsTest, MatchRanks) {
  EXPECT_EQ(matchRank("FIDO.TEST", "FIDO"), 0);
  EXPECT_EQ(matchRank("FIDO.TEST", "TEST"), 5);
  EXPECT_EQ(matchRank("FIDO.TEST", "test"), kMatchRankNone) << "the search is case-sensitive";
  EXPECT_EQ(matchRank("FFX", "FQ"), kMatchRankNone - 2);
}

TEST_F(AreaViewsTest, TypedNumbersAndTextsFocusTheirAreas) {
  const std::vector<int> rows = areasInView(areas, kViewAll);
  struct Case {
    const char* search;
    int row;
  };
  // Area numbers: NETMAIL 2, EMAIL 3, FIDO.TEST 5, NET.DEV 6, LOCAL.NOTES 7.
  const Case cases[] = {
      {"5", 4},   {"7", 6},    {"4", -1},
      {"NET", 1}, {"TEST", 4}, {"DEV", 5},
      {"L", 6},   {"N", 1},    {"99", 1} /* past the count: read as text */,
  };
  for (const Case& c : cases) EXPECT_EQ(searchRow(areas, rows, c.search), c.row) << c.search;
}

TEST_F(AreaViewsTest, SortingByMatchRankPutsTheBestMatchFirst) {
  const std::vector<int> rows = areasInView(areas, kViewAll);
  for (auto& area : areas.records) area->matchRank = static_cast<int16_t>(kMatchRankNone);
  searchRow(areas, rows, "NET");
  sortAreasByMatchRank(areas);
  std::vector<std::string> tags;
  for (auto& area : areas.records) tags.push_back(area->isSeparator() ? "-" : area->tag);
  // NET.DEV and NETMAIL rank 0 and come first, by tag; the others share the
  // rank of no match and follow by tag; separators go last.
  EXPECT_EQ(tags, (std::vector<std::string>{"NET.DEV", "NETMAIL", "EMAIL", "FIDO.TEST",
                                            "LOCAL.NOTES", "-", "-"}));
}

}  // namespace
}  // namespace vt
