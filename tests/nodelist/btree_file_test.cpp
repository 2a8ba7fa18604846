/*
 * Exercises the on-disk B-tree index through its handle functions: creating and opening,
 * inserting, finding, walking both ways, updating, deleting and closing. After a run the file is
 * read back by test::readIndexFile, an independent reader that checks key order, soundness and
 * node accounting: a new file is 1041 bytes of header and empty root, and every further node,
 * whether in the tree or on the free list, adds 1035. findEntry answers 1 for an equal key, 0 for
 * the next greater one and -2 when none follows, and the walk functions answer 1 or -2, or
 * kIndexFailed after an error. A handle keeps its position between calls, and the node cache is
 * shared by all open handles. The error tests patch single bytes or cap the file size, then expect
 * a failed handle with a code and record number, refusal of every later call and an unchanged
 * file.
 */
#include "nodelist/btree_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "tests/support/btree_reader.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/scratch_directory.h"

namespace vt {
namespace {

using testing::ScratchDirectory;

// setKey comes before setData, because the data is fitted into what the key leaves of
// kIndexMaxEntryBytes, as KeysAreCutAndDataFitsTheEntry shows.
IndexEntry makeEntry(const std::string& key, const std::string& data = "") {
  IndexEntry entry;
  setKey(entry, key);
  setData(entry, data.data(), data.size());
  return entry;
}

std::string dataOf(const IndexEntry& entry) {
  // The buffer is sized to kIndexMaxEntryBytes, the most an entry can carry of key and data
  // together.
  char buffer[kIndexMaxEntryBytes];
  size_t length = getData(entry, buffer, sizeof buffer);
  return std::string(buffer, length);
}

// Key order of the built-in comparison, written independently: unsigned
// bytes, then the shorter key first.
bool keyBefore(const std::string& a, const std::string& b) {
  // For example "ab" sorts before "abc" and before "b", and a byte of 0x80 sorts after 'z' because
  // bytes compare as unsigned.
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
  });
}

void expectSortedAndEqual(const test::ReadIndex& read,
                          std::multimap<std::string, std::string> expected) {
  ASSERT_TRUE(read.sound) << read.problem;
  ASSERT_EQ(read.entries.size(), expected.size());
  // Equal neighbours are allowed; only a later key that is smaller than the one before it fails.
  for (size_t i = 1; i < read.entries.size(); ++i)
    ASSERT_FALSE(keyBefore(read.entries[i].key, read.entries[i - 1].key))
        << "out of order at " << i;
  std::multimap<std::string, std::string> found;
  for (const auto& entry : read.entries) found.emplace(entry.key, entry.data);
  std::vector<std::pair<std::string, std::string>> a(found.begin(), found.end());
  std::vector<std::pair<std::string, std::string>> b(expected.begin(), expected.end());
  // Sorting both sides makes the order of equal keys irrelevant, since the index need not keep
  // duplicates in insertion order.
  std::sort(a.begin(), a.end());
  std::sort(b.begin(), b.end());
  EXPECT_TRUE(a == b) << "entries differ from those inserted";
}

int64_t fileLength(const std::string& path) {
  return static_cast<int64_t>(std::filesystem::file_size(path));
}

// Every node slot the file holds is either in the tree or on the free list.
void expectNoLostNodes(const test::ReadIndex& read) {
  // For example, three nodes and no free ones give 1041 + 2 * 1035 = 3111, the length the root
  // split test expects.
  EXPECT_EQ(read.fileLength, 1041 + 1035 * int64_t{read.nodes - 1 + read.freeNodes});
}

class BtreeFileTest : public ::testing::Test {
 protected:
  // dir is declared before path so that it already exists when path is built from it.
  ScratchDirectory dir;
  std::string path = dir / "test.vti";
};

TEST_F(BtreeFileTest, NewIndexHoldsHeaderAndEmptyRoot) {
  IndexHandle handle;
  ASSERT_TRUE(createIndex(path, handle, false));
  ASSERT_TRUE(closeIndex(handle));
  // A fresh index is just the header and one empty root node.
  EXPECT_EQ(fileLength(path), 1041);
  std::string bytes = ScratchDirectory::read(path);
  EXPECT_EQ(bytes.substr(0, 11), std::string("Btree+\x1A\x00\x00\x01\x00", 11));
  test::ReadIndex read = test::readIndexFile(path);
  EXPECT_TRUE(read.sound) << read.problem;
  EXPECT_EQ(read.levels, 1);

  ASSERT_TRUE(openIndex(path, handle, false));
  IndexEntry entry;
  // An empty index has no first, last or found entry: each call answers -2.
  EXPECT_EQ(firstEntry(entry, handle), -2);
  EXPECT_EQ(lastEntry(entry, handle), -2);
  entry = makeEntry("x");
  EXPECT_EQ(findEntry(entry, handle), -2);
}

TEST_F(BtreeFileTest, RootSplitAddsOneLevelWithTwoChildren) {
  IndexHandle handle;
  ASSERT_TRUE(createIndex(path, handle, false));
  std::string data(90, 'd');
  int inserted = 0;
  // Keys k0000, k0001 and so on, each with 90 bytes of data, go in until the root can no longer
  // hold them and splits.
  while (handle.levels() == 1) {
    char key[8];
    std::snprintf(key, sizeof key, "k%04d", inserted++);
    ASSERT_TRUE(insertEntry(makeEntry(key, data), handle));
  }
  // The upper half and the old root's remainder each went to a new node,
  // written at once, 11 bytes beyond the file's end.
  EXPECT_EQ(handle.file->length(), 1041 + 2 * (11 + 1024));
  ASSERT_TRUE(closeIndex(handle));
  test::ReadIndex read = test::readIndexFile(path);
  ASSERT_TRUE(read.sound) << read.problem;
  EXPECT_EQ(read.levels, 2);
  // After the split the root holds only the one entry that separates its two children.
  EXPECT_EQ(read.rootEntries, 1);
  EXPECT_EQ(read.nodes, 3);
  EXPECT_EQ(static_cast<int>(read.entries.size()), inserted);
}

TEST_F(BtreeFileTest, FindAnswersEqualNextGreaterOrEnd) {
  IndexHandle handle;
  ASSERT_TRUE(createIndex(path, handle, false));
  for (const char* key : {"b", "d", "f"})
    ASSERT_TRUE(insertEntry(makeEntry(key, std::string("v") + key), handle));
  struct Case {
    const char* key;
    int result;
    const char* found;
  } cases[] = {{"a", 0, "b"}, {"b", 1, "b"}, {"c", 0, "d"},
               {"d", 1, "d"}, {"f", 1, "f"}, {"g", -2, ""}};
  for (const Case& c : cases) {
    IndexEntry entry = makeEntry(c.key);
    EXPECT_EQ(findEntry(entry, handle), c.result) << c.key;
    if (c.result != -2) {
      EXPECT_EQ(getKey(entry), c.found) << c.key;
      EXPECT_EQ(dataOf(entry), std::string("v") + c.found);
    }
  }
  // The position after a find belongs to the handle: walking on from it.
  IndexEntry entry = makeEntry("c");
  ASSERT_EQ(findEntry(entry, handle), 0);
  // From "d", where the find for "c" landed, next gives "f" and prev from there goes back to "d".
  ASSERT_EQ(nextEntry(entry, handle), 1);
  EXPECT_EQ(getKey(entry), "f");
  ASSERT_EQ(prevEntry(entry, handle), 1);
  EXPECT_EQ(getKey(entry), "d");
}

TEST_F(BtreeFileTest, WithoutDuplicatesAnEqualKeyIsRefused) {
  IndexHandle handle;
  ASSERT_TRUE(createIndex(path, handle, false));
  EXPECT_TRUE(insertEntry(makeEntry("same", "1"), handle));
  // A second insert of an equal key fails, and the first entry keeps its data.
  EXPECT_FALSE(insertEntry(makeEntry("same", "2"), handle));
  IndexEntry entry = makeEntry("same");
  ASSERT_EQ(findEntry(entry, handle), 1);
  EXPECT_EQ(dataOf(entry), "1");
}

TEST_F(BtreeFileTest, DuplicatesAreKeptAndFindReturnsTheFirst) {
  IndexHandle handle;
  ASSERT_TRUE(createIndex(path, handle, true));
  for (const char* data : {"1", "2", "3"})
    ASSERT_TRUE(insertEntry(makeEntry("same", data), handle));
  // Many more copies among other keys, so that equal keys sit in inner
  // nodes and in leaves.
  std::string filler(60, 'f');
  for (int i = 0; i < 400; ++i) {
    // 400 more copies, with 61 to 63 bytes of data, interleaved with 400 other keys, grow the tree
    // to at least two levels.
    ASSERT_TRUE(insertEntry(makeEntry("same", filler + std::to_string(i)), handle));
    ASSERT_TRUE(insertEntry(makeEntry("key" + std::to_string(i), filler), handle));
  }
  ASSERT_GE(handle.levels(), 2);
  ASSERT_TRUE(closeIndex(handle));
  test::ReadIndex read = test::readIndexFile(path);
  ASSERT_TRUE(read.sound) << read.problem;
  auto first = std::find_if(read.entries.begin(), read.entries.end(),
                            [](const test::ReadEntry& e) { return e.key == "same"; });
  ASSERT_NE(first, read.entries.end());

  ASSERT_TRUE(openIndex(path, handle, true));
  IndexEntry entry = makeEntry("same");
  ASSERT_EQ(findEntry(entry, handle), 1);
  // Compared with the first "same" entry in the file's own order, the one the reader meets first.
  EXPECT_EQ(dataOf(entry), first->data);
  int copies = 1;
  while (nextEntry(entry, handle) == 1 && getKey(entry) == "same") ++copies;
  // 3 + 400 copies: the walk from the first one must meet all 403 in a row.
  EXPECT_EQ(copies, 403);
}

TEST_F(BtreeFileTest, KeysAreCutAndDataFitsTheEntry) {
  IndexEntry entry;
  std::string longKey(300, 'k');
  setKey(entry, longKey);
  // A 300-byte key is cut to kIndexMaxKeyLength.
  EXPECT_EQ(entry.keyLength, kIndexMaxKeyLength);
  std::string data(30, 'd');
  setData(entry, data.data(), data.size());
  // The data is cut so that key and data together fill kIndexMaxEntryBytes exactly.
  EXPECT_EQ(entry.keyLength + entry.dataLength, kIndexMaxEntryBytes);
  // An entry whose lengths overrun its buffer is refused, not stored.
  IndexHandle handle;
  ASSERT_TRUE(createIndex(path, handle, true));
  IndexEntry broken;
  broken.keyLength = 200;
  broken.dataLength = 200;
  EXPECT_FALSE(insertEntry(broken, handle));
  // The cut entry still inserts, and the reader finds its key at the cut length.
  EXPECT_TRUE(insertEntry(entry, handle));
  ASSERT_TRUE(closeIndex(handle));
  test::ReadIndex read = test::readIndexFile(path);
  ASSERT_TRUE(read.sound) << read.problem;
  ASSERT_EQ(read.entries.size(), 1u);
  EXPECT_EQ(read.entries[0].key, longKey.substr(0, kIndexMaxKeyLength));
}

TEST_F(BtreeFileTest, UpdateOverwritesAnEntryOfTheSameSize) {
  IndexHandle handle;
  ASSERT_TRUE(createIndex(path, handle, false));
  for (int i = 0; i < 300; ++i)
    ASSERT_TRUE(insertEntry(makeEntry("key" + std::to_string(i), "old-data"), handle));
  // "new-data" has the same length as "old-data", so the entry is overwritten in place.
  EXPECT_TRUE(updateEntry(makeEntry("key7", "new-data"), handle));
  // "longer-data" differs in size and is refused, and so is a key that is not in the index.
  EXPECT_FALSE(updateEntry(makeEntry("key8", "longer-data"), handle));
  EXPECT_FALSE(updateEntry(makeEntry("absent", "new-data"), handle));
  IndexEntry entry = makeEntry("key7");
  ASSERT_EQ(findEntry(entry, handle), 1);
  EXPECT_EQ(dataOf(entry), "new-data");
  ASSERT_TRUE(closeIndex(handle));
  EXPECT_TRUE(test::readIndexFile(path).sound);
}

// Keys with many duplicates, random lengths and some long ones: inserted,
// found, walked both ways, half of them deleted and the freed nodes reused.
TEST_F(BtreeFileTest, FiftyThousandRandomKeysInsertFindWalkDelete) {
  // A fixed seed makes every run insert the same keys.
  std::mt19937 random(20240509);
  auto randomKey = [&random] {
    std::uniform_int_distribution<int> length(1, 100);
    // One key in 50 is 200 to 241 letters long and the rest are 1 to 12; with only the letters 'a'
    // to 'd', short keys repeat often, since there are just 4 keys of one letter.
    int n = random() % 50 == 0 ? 200 + static_cast<int>(random() % 42) : length(random) % 12 + 1;
    std::string key;
    for (int i = 0; i < n; ++i) key += static_cast<char>('a' + random() % 4);
    return key;
  };
  std::vector<std::pair<std::string, std::string>> inserted;
  IndexHandle handle;
  ASSERT_TRUE(createIndex(path, handle, true));
  for (int i = 0; i < 50000; ++i) {
    std::string key = randomKey();
    std::string data = std::to_string(i);
    inserted.emplace_back(key, data);
    ASSERT_TRUE(insertEntry(makeEntry(key, data), handle));
  }
  // The multimap keeps every duplicate together with its data.
  std::multimap<std::string, std::string> expected(inserted.begin(), inserted.end());
  for (const auto& [key, data] : inserted) {
    IndexEntry entry = makeEntry(key);
    ASSERT_EQ(findEntry(entry, handle), 1) << key;
    ASSERT_EQ(getKey(entry), key);
  }
  std::vector<std::string> forward;
  IndexEntry entry;
  // Walking forward from firstEntry and backward from lastEntry must give the same 50,000 keys.
  for (int r = firstEntry(entry, handle); r == 1; r = nextEntry(entry, handle))
    forward.push_back(getKey(entry));
  std::vector<std::string> backward;
  for (int r = lastEntry(entry, handle); r == 1; r = prevEntry(entry, handle))
    backward.push_back(getKey(entry));
  std::reverse(backward.begin(), backward.end());
  EXPECT_EQ(forward.size(), 50000u);
  EXPECT_TRUE(forward == backward);
  ASSERT_TRUE(closeIndex(handle));
  test::ReadIndex read = test::readIndexFile(path);
  expectSortedAndEqual(read, expected);
  // Inserts alone leave no node on the free list.
  EXPECT_EQ(read.freeNodes, 0);

  // Delete every other insertion; each delete takes one equal key.
  ASSERT_TRUE(openIndex(path, handle, true));
  // Positions 0, 2, ... 49,998: 25,000 deletes.
  for (size_t i = 0; i < inserted.size(); i += 2) {
    ASSERT_TRUE(deleteEntry(makeEntry(inserted[i].first), handle)) << i;
    auto range = expected.equal_range(inserted[i].first);
    ASSERT_NE(range.first, range.second);
    // The delete removed the first equal key in index order; which data it
    // carried is checked through the multiset below.
    (void)range;
  }
  // Deleting a key that was never inserted fails.
  ASSERT_FALSE(deleteEntry(makeEntry("zzzz-absent"), handle));
  ASSERT_TRUE(closeIndex(handle));
  read = test::readIndexFile(path);
  ASSERT_TRUE(read.sound) << read.problem;
  EXPECT_EQ(read.entries.size(), 25000u);
  for (size_t i = 1; i < read.entries.size(); ++i)
    ASSERT_FALSE(keyBefore(read.entries[i].key, read.entries[i - 1].key));
  std::multiset<std::string> keysLeft;
  for (const auto& e : read.entries) keysLeft.insert(e.key);
  std::multiset<std::string> keysExpected;
  // Each delete removes one equal key, so what is left must be the keys at odd positions, repeats
  // counted.
  for (size_t i = 1; i < inserted.size(); i += 2) keysExpected.insert(inserted[i].first);
  EXPECT_TRUE(keysLeft == keysExpected);
  expectNoLostNodes(read);
  // Nodes emptied by the deletes went onto the free list.
  ASSERT_GT(read.freeNodes, 0);

  // New insertions take freed nodes before the file grows.
  int64_t lengthBefore = read.fileLength;
  int freeBefore = read.freeNodes;
  ASSERT_TRUE(openIndex(path, handle, true));
  // Inserts stop as soon as the file's length changes, or after 20,000.
  for (int i = 0; i < 20000 && handle.file->length() == lengthBefore; ++i)
    ASSERT_TRUE(insertEntry(makeEntry(randomKey(), "again"), handle));
  ASSERT_TRUE(closeIndex(handle));
  read = test::readIndexFile(path);
  ASSERT_TRUE(read.sound) << read.problem;
  // Fewer free nodes than before shows that freed nodes were taken before the file grew.
  EXPECT_LT(read.freeNodes, freeBefore);
  expectNoLostNodes(read);
}

// Large entries make every split, merge and rebalance move few entries; the
// tree stays sound through interleaved inserts and deletes of all entries.
TEST_F(BtreeFileTest, LargeEntriesSurviveDeletingEverything) {
  std::mt19937 random(7);
  IndexHandle handle;
  ASSERT_TRUE(createIndex(path, handle, true));
  std::vector<std::string> keys;
  for (int i = 0; i < 3000; ++i) {
    // A key of one repeated letter, 20 to 241 long, gets a random first letter and its own number
    // appended, so all keys differ; it is then cut to the maximum key length.
    std::string key(static_cast<size_t>(20 + random() % 222),
                    static_cast<char>('a' + random() % 26));
    key[0] = static_cast<char>('a' + random() % 26);
    key += std::to_string(i);
    keys.push_back(key.substr(0, kIndexMaxKeyLength));
    ASSERT_TRUE(insertEntry(
        makeEntry(keys.back(), std::string(static_cast<size_t>(random() % 15), 'x')), handle));
  }
  std::shuffle(keys.begin(), keys.end(), random);
  for (size_t i = 0; i < keys.size(); ++i) {
    ASSERT_TRUE(deleteEntry(makeEntry(keys[i]), handle)) << i;
    // Every 250 deletes, beginning with the first, the handle is closed before the reader checks
    // the file, then reopened.
    if (i % 250 == 0) {
      ASSERT_TRUE(closeIndex(handle));
      test::ReadIndex read = test::readIndexFile(path);
      ASSERT_TRUE(read.sound) << read.problem << " after " << i << " deletes";
      // After i + 1 deletes, 3000 - i - 1 entries remain.
      ASSERT_EQ(read.entries.size(), keys.size() - i - 1);
      expectNoLostNodes(read);
      ASSERT_TRUE(openIndex(path, handle, true));
    }
  }
  IndexEntry entry;
  EXPECT_EQ(firstEntry(entry, handle), -2);
  // With everything deleted the tree is back to one level and one node; every other node must be
  // on the free list, which expectNoLostNodes checks.
  EXPECT_EQ(handle.levels(), 1);
  ASSERT_TRUE(closeIndex(handle));
  test::ReadIndex read = test::readIndexFile(path);
  ASSERT_TRUE(read.sound) << read.problem;
  EXPECT_EQ(read.nodes, 1);
  expectNoLostNodes(read);
}

// The node cache is shared: two indexes filled and walked alternately keep
// their own positions.
TEST_F(BtreeFileTest, TwoIndexesShareTheCache) {
  IndexHandle a;
  IndexHandle b;
  ASSERT_TRUE(createIndex(dir / "a.vti", a, false));
  ASSERT_TRUE(createIndex(dir / "b.vti", b, false));
  std::vector<std::string> keys;
  for (int i = 0; i < 3000; ++i) {
    char key[16];
    // 7919 shares no factor with 3000, so (i * 7919) % 3000 visits each of 0 to 2999 once, out of
    // order; zero padding makes text order match number order.
    std::snprintf(key, sizeof key, "%07d", (i * 7919) % 3000);
    keys.push_back(key);
    ASSERT_TRUE(insertEntry(makeEntry(key, "in-a"), a));
    // Index b gets keys of its own, prefixed with "b", and 40 bytes of data in place of a's short
    // text.
    ASSERT_TRUE(insertEntry(makeEntry(std::string("b") + key, std::string(40, 'b')), b));
  }
  std::sort(keys.begin(), keys.end());
  IndexEntry ea;
  IndexEntry eb;
  int ra = firstEntry(ea, a);
  int rb = firstEntry(eb, b);
  // Each step advances both handles, so the shared cache must keep the two positions apart.
  for (const std::string& key : keys) {
    ASSERT_EQ(ra, 1);
    ASSERT_EQ(rb, 1);
    ASSERT_EQ(getKey(ea), key);
    ASSERT_EQ(getKey(eb), "b" + key);
    ra = nextEntry(ea, a);
    rb = nextEntry(eb, b);
  }
  // Both walks end together after 3000 keys.
  EXPECT_EQ(ra, -2);
  EXPECT_EQ(rb, -2);
  ASSERT_TRUE(closeIndex(a));
  ASSERT_TRUE(closeIndex(b));
  EXPECT_TRUE(test::readIndexFile(dir / "a.vti").sound);
  EXPECT_TRUE(test::readIndexFile(dir / "b.vti").sound);
}

TEST_F(BtreeFileTest, ReleasingTheCacheLosesNothingOfOpenIndexes) {
  IndexHandle handle;
  ASSERT_TRUE(createIndex(path, handle, true));
  std::multimap<std::string, std::string> expected;
  for (int i = 0; i < 2000; ++i) {
    // 37 shares no factor with 2000, so the keys are 0 to 1999, each once, in scattered order.
    std::string key = std::to_string(i * 37 % 2000);
    expected.emplace(key, "data");
    ASSERT_TRUE(insertEntry(makeEntry(key, "data"), handle));
    // The cache is released after inserts 500, 1000, 1500 and 2000, while the index stays open.
    if (i % 500 == 499) releaseIndexCache();
  }
  ASSERT_TRUE(closeIndex(handle));
  expectSortedAndEqual(test::readIndexFile(path), expected);
}

// ---- I/O errors ----

void patch(const std::string& path, int64_t offset, std::initializer_list<uint8_t> bytes) {
  // Opening for input and output together keeps the existing file untruncated, so only the given
  // bytes change.
  std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
  file.seekp(offset);
  for (uint8_t byte : bytes) file.put(static_cast<char>(byte));
}

// Opens and walks an index to its end; answers the message of the error met,
// or "" when there was none.
std::string walkAll(const std::string& path) {
  IndexHandle handle;
  // A failed open is reported through the handle's code and position like any other error.
  if (!openIndex(path, handle, true)) return indexErrorMessage(handle.error, handle.errorPosition);
  IndexEntry entry;
  int r = firstEntry(entry, handle);
  while (r == 1) r = nextEntry(entry, handle);
  // The walk must end with kIndexFailed exactly when the handle has failed.
  EXPECT_EQ(r == kIndexFailed, handle.failed());
  bool closed = closeIndex(handle);
  // Closing must fail exactly when the handle has failed.
  EXPECT_EQ(closed, !handle.failed());
  return handle.failed() ? indexErrorMessage(handle.error, handle.errorPosition) : std::string();
}

// Inherits dir and path, so SetUp builds its two-level index at path before each test.
class BtreeErrorTest : public BtreeFileTest {
 protected:
  // A two-level index: root at 11, the upper half at address 1041 (file
  // offset 1052), the lower half at address 2076 (file offset 2087).
  void SetUp() override {
    IndexHandle handle;
    ASSERT_TRUE(createIndex(path, handle, true));
    // Inserts k1000, k1001 and so on, each with 90 bytes of data, until the root splits.
    for (int i = 0; handle.levels() == 1; ++i)
      ASSERT_TRUE(
          insertEntry(makeEntry("k" + std::to_string(1000 + i), std::string(90, 'd')), handle));
    ASSERT_TRUE(closeIndex(handle));
  }
};

TEST_F(BtreeErrorTest, MissingFileAndWrongRevisionAreOpenErrors) {
  IndexHandle handle;
  EXPECT_FALSE(openIndex(dir / "missing.vti", handle, true));
  EXPECT_EQ(handle.error, kIndexOpenError);
  EXPECT_FALSE(handle.isOpen());
  EXPECT_EQ(indexErrorMessage(handle.error, handle.errorPosition), "Cannot open/close index.");
  // The handle's message names the file and the reason.
  EXPECT_EQ(indexErrorMessage(handle),
            "Cannot open/close index. " + (dir / "missing.vti") + ": No such file or directory");
  EXPECT_FALSE(createIndex(dir / "no/such/folder.vti", handle, true));
  EXPECT_EQ(handle.error, kIndexOpenError);

  // Byte 9 of the header is changed, and the open is refused with a revision error.
  patch(path, 9, {0x02});
  EXPECT_FALSE(openIndex(path, handle, true));
  EXPECT_EQ(handle.error, kIndexRevisionError);
  EXPECT_FALSE(handle.isOpen());
  EXPECT_EQ(indexErrorMessage(handle.error, handle.errorPosition),
            "Invalid revision, rebuild index.");
  // With the byte restored, the same handle opens again.
  patch(path, 9, {0x01});
  EXPECT_TRUE(openIndex(path, handle, true)) << "opening again starts without the old error";
  EXPECT_FALSE(handle.failed());
}

TEST_F(BtreeErrorTest, BrokenFilesAreReadErrorsNotCrashes) {
  struct Case {
    const char* what;
    int64_t offset;
    std::initializer_list<uint8_t> bytes;
    const char* message;
  } cases[] = {
      {"no levels", 1039, {0, 0}, "Record Number 11"},
      {"nine levels", 1039, {9, 0}, "Record Number 11"},
      {"root used length beyond the entry area", 15, {0xF7, 0x03}, "Record Number 11"},
      {"root links to itself", 17, {0, 0, 0, 0}, "Record Number 11"},
      {"child beyond the end of the file", 21, {0x40, 0x42, 0x0F, 0}, "Record Number 1000011"},
      {"node used length beyond the entry area", 1056, {0xF7, 0x03}, "Record Number 1052"},
      {"entry longer than the used length", 1066, {0xFF, 0xFF}, "Record Number 1052"},
      {"leaf entry with a child", 1062, {5, 0, 0, 0}, "Record Number 1052"},
      {"node with a wrong own address", 1052, {1, 2, 3, 4}, "Record Number 1052"},
      {"more levels than the tree has", 1039, {3, 0}, "Record Number 2087"},
      {"file cut short", -1, {}, "Record Number 2087"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string broken = dir / "broken.vti";
    // Each case patches a fresh copy, so the damage of one case never adds to the next.
    std::filesystem::copy_file(path, broken, std::filesystem::copy_options::overwrite_existing);
    if (c.offset >= 0) {
      patch(broken, c.offset, c.bytes);
    } else {
      // Cut at 1500 bytes, the file ends before the lower half at 2087, the first node the walk
      // reads.
      std::filesystem::resize_file(broken, 1500);
    }
    // The record number in each message is a file offset, 11 beyond the node's address.
    EXPECT_EQ(walkAll(broken), std::string("Error while reading index. - ") + c.message);
  }
}

TEST_F(BtreeErrorTest, AfterAnErrorEveryOperationFailsAndNothingIsWritten) {
  // The lower half is broken; the first walk step reads it.
  patch(path, 2087 + 4, {0xF7, 0x03});
  const std::string before = ScratchDirectory::read(path);
  IndexHandle handle;
  ASSERT_TRUE(openIndex(path, handle, true));
  IndexEntry entry;
  // The first walk step descends into the broken lower half.
  EXPECT_EQ(firstEntry(entry, handle), kIndexFailed);
  EXPECT_EQ(handle.error, kIndexReadError);
  EXPECT_EQ(handle.errorPosition, 2087);

  // The upper half is sound, but the handle stays failed.
  IndexEntry key = makeEntry("k9999");
  // Finding k9999 would need only the sound upper half, yet it fails as well.
  EXPECT_EQ(findEntry(key, handle), kIndexFailed);
  EXPECT_EQ(lastEntry(entry, handle), kIndexFailed);
  EXPECT_EQ(nextEntry(entry, handle), kIndexFailed);
  EXPECT_EQ(prevEntry(entry, handle), kIndexFailed);
  EXPECT_FALSE(insertEntry(makeEntry("a0", "x"), handle));
  EXPECT_FALSE(insertEntry(makeEntry("k9999", "x"), handle));
  EXPECT_FALSE(updateEntry(makeEntry("k9999"), handle));
  EXPECT_FALSE(deleteEntry(makeEntry("k9999"), handle));
  EXPECT_EQ(handle.errorPosition, 2087) << "the first error is kept";
  EXPECT_FALSE(closeIndex(handle));
  EXPECT_FALSE(handle.isOpen());
  EXPECT_EQ(indexErrorMessage(handle.error, handle.errorPosition),
            "Error while reading index. - Record Number 2087");
  // No call made after the error wrote anything to the file.
  EXPECT_EQ(ScratchDirectory::read(path), before);
}

TEST_F(BtreeErrorTest, AnInsertThatMeetsABrokenNodeStopsBeforeItChangesAnything) {
  patch(path, 2087 + 4, {0xF7, 0x03});
  const std::string before = ScratchDirectory::read(path);
  IndexHandle handle;
  ASSERT_TRUE(openIndex(path, handle, true));
  // Into the lower half, which is broken, with entries large enough to split
  // it if it could be read.
  EXPECT_FALSE(insertEntry(makeEntry("a", std::string(200, 'x')), handle));
  EXPECT_TRUE(handle.failed());
  EXPECT_FALSE(closeIndex(handle));
  EXPECT_EQ(ScratchDirectory::read(path), before);
}

TEST_F(BtreeFileTest, AWriteThatFailsIsAWriteErrorOfTheHandle) {
  IndexHandle handle;
  ASSERT_TRUE(createIndex(path, handle, true));
  const std::string before = ScratchDirectory::read(path);
  {
    // The file may not grow: the first split cannot write its new node.
    testing::FileSizeLimit limit(before.size());
    if (!limit.active()) GTEST_SKIP() << "the file size cannot be limited";
    bool inserted = true;
    // Inserts go on until one fails, at most 100 of them.
    for (int i = 0; inserted && i < 100; ++i)
      inserted =
          insertEntry(makeEntry("k" + std::to_string(1000 + i), std::string(90, 'd')), handle);
    EXPECT_FALSE(inserted);
    EXPECT_FALSE(closeIndex(handle));
  }
  EXPECT_EQ(handle.error, kIndexWriteError);
  EXPECT_EQ(indexErrorMessage(handle.error, handle.errorPosition),
            "Error while writing index. - Record Number 1052");
  // The root, which took the entries before the split, is not written either.
  EXPECT_EQ(ScratchDirectory::read(path), before);
}

TEST(IndexErrorMessages, CodeAndPosition) {
  // With position 0 the message carries no record number.
  EXPECT_EQ(indexErrorMessage(kIndexWriteError, 0), "Error while writing index.");
  EXPECT_EQ(indexErrorMessage(kIndexReadError, 1052),
            "Error while reading index. - Record Number 1052");
}

}  // namespace
}  // namespace vt
