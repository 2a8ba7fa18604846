/*
 * Checks how TCollection grows its capacity by a fixed step while keeping insertion order, how
 * setLimit treats requests below the count or above kMaxLimit, and that atRemove hands a
 * unique_ptr element back to the caller. TStringCollection keeps its strings in byte order. Its
 * third constructor argument decides whether equal strings may be added. search answers whether a
 * key is present and the index where it is or would be inserted, and tryInsert puts a string at
 * that same index.
 */
#include "ui/collection.h"

#include <gtest/gtest.h>

#include <memory>

namespace vt {
namespace {

TEST(Collection, GrowsByDeltaAndKeepsOrder) {
  TCollection<int> c(2, 3);
  EXPECT_EQ(c.limit(), 2);
  // Six inserts into a limit of 2 with step 3 grow the limit twice: the third insert needs a
  // sixth... no, a third slot and gets 5, and the sixth insert gets 8.
  for (int i = 0; i < 6; ++i) c.insert(i);
  EXPECT_EQ(c.count(), 6);
  EXPECT_EQ(c.limit(), 8);  // 2 -> 5 -> 8
  EXPECT_EQ(c.at(5), 5);
  EXPECT_EQ(c.atRemove(0), 0);
  EXPECT_EQ(c.count(), 5);
  EXPECT_EQ(c.at(0), 1);
}

TEST(Collection, SetLimitNeverDropsElementsAndIsCapped) {
  TCollection<int> c(0, 1);
  for (int i = 0; i < 4; ++i) c.insert(i);
  // A limit below the current count of 4 is raised to the count, so no element is lost.
  c.setLimit(1);
  EXPECT_EQ(c.limit(), 4);
  EXPECT_EQ(c.count(), 4);
  EXPECT_EQ(c.at(3), 3);
  TCollection<char> big(0, 1);
  // A request far above kMaxLimit is clamped to kMaxLimit rather than honoured.
  big.setLimit(0x7FFFFFFF);
  EXPECT_EQ(big.limit(), TCollection<char>::kMaxLimit);
}

TEST(Collection, ZeroDeltaStillGrows) {
  // With a step of 0 the second insert still has to grow past the limit of 1.
  TStringList history(1, 0);
  history.insert("a");
  history.insert("b");
  EXPECT_EQ(history.count(), 2);
}

TEST(Collection, RemovedOwnedItemGoesToTheCaller) {
  TCollection<std::unique_ptr<int>> c(0, 4);
  c.insert(std::make_unique<int>(7));
  std::unique_ptr<int> taken = c.atRemove(0);
  ASSERT_TRUE(taken);
  EXPECT_EQ(*taken, 7);
  EXPECT_EQ(c.count(), 0);
}

TEST(StringCollection, SortedInsertWithAndWithoutDuplicates) {
  // Duplicates are off here, so the second "apple" is rejected and five inserts leave four
  // strings.
  TStringCollection unique(0, 4, false);
  for (const char* s : {"pear", "apple", "fig", "apple", "Zebra"}) unique.insert(s);
  ASSERT_EQ(unique.count(), 4);
  EXPECT_EQ(unique.at(0), "Zebra");  // byte order: upper case first
  EXPECT_EQ(unique.at(1), "apple");
  EXPECT_EQ(unique.at(3), "pear");

  std::string again = "fig";
  int32_t index = -1;
  // A string already present makes tryInsert answer false without moving from the argument.
  EXPECT_FALSE(unique.tryInsert(again, index));
  EXPECT_EQ(again, "fig");  // not taken: the caller keeps it
  EXPECT_EQ(unique.count(), 4);

  // With duplicates allowed, all three "b" entries stay, giving a count of 5.
  TStringCollection dups(0, 4, true);
  for (const char* s : {"b", "a", "b", "c", "b"}) dups.insert(s);
  ASSERT_EQ(dups.count(), 5);
  int32_t at = -1;
  EXPECT_TRUE(dups.search("b", at));
  std::string b = "b";
  int32_t insertedAt = -1;
  ASSERT_TRUE(dups.tryInsert(b, insertedAt));
  EXPECT_EQ(insertedAt, at);  // inserted where search answered
  EXPECT_EQ(dups.count(), 6);
  for (int32_t i = 1; i < dups.count(); ++i) EXPECT_LE(dups.at(i - 1), dups.at(i));
}

TEST(StringCollection, SearchPositions) {
  TStringCollection c(0, 4, false);
  for (const char* s : {"b", "d", "f"}) c.insert(s);
  struct Case {
    const char* key;
    bool found;
    int32_t index;
  } cases[] = {{"a", false, 0}, {"b", true, 0}, {"c", false, 1}, {"f", true, 2}, {"g", false, 3}};
  for (const Case& k : cases) {
    int32_t index = -1;
    EXPECT_EQ(c.search(k.key, index), k.found) << k.key;
    EXPECT_EQ(index, k.index) << k.key;
  }
  // On an empty collection every key is absent and the insertion point is 0.
  TStringCollection empty(0, 4, false);
  int32_t index = -1;
  EXPECT_FALSE(empty.search("x", index));
  EXPECT_EQ(index, 0);
}

}  // namespace
}  // namespace vt
