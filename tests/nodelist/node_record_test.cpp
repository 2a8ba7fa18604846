/*
 * Tests the binary NodeRecord layout and the comparators that order index keys: numeric address
 * order, and the user-name order both with and without prefix matching. It also tests turnName's
 * surname-first form and how nodelist lines split into fields.
 */
#include "nodelist/node_record.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "nodelist/nodelist_line.h"

namespace vt {
namespace {

// Encodes an address into a kSize-byte string. The list number and offset default to zero, which
// is enough for keys compared only by address.
std::string encoded(uint16_t zone, uint16_t net, uint16_t node, uint16_t point, uint16_t list = 0,
                    uint32_t offset = 0) {
  NodeRecord record{zone, net, node, point, list, offset};
  std::string bytes(NodeRecord::kSize, '\0');
  encodeNodeRecord(record, reinterpret_cast<uint8_t*>(bytes.data()));
  return bytes;
}

// Wraps the strings' bytes as an EntryView without copying, so the strings must outlive the view.
// The data half carries the record that user-name comparisons use to break ties.
EntryView keyView(const std::string& key, const std::string& data = "") {
  return EntryView{reinterpret_cast<const uint8_t*>(key.data()), key.size(),
                   reinterpret_cast<const uint8_t*>(data.data()), data.size()};
}

// The comparators promise only a sign, so results are reduced to -1, 0 or 1 before comparing.
int sign(int value) {
  return (value > 0) - (value < 0);
}

TEST(NodeRecordTest, WordsAreStoredByteSwapped) {
  // The decode must return every field, including the full 32-bit offset.
  std::string bytes = encoded(2, 240, 5, 7, 3, 0x12345678);
  EXPECT_EQ(bytes, std::string("\x00\x02\x00\xF0\x00\x05\x00\x07\x00\x03\x56\x78\x12\x34", 14));
  NodeRecord back = decodeNodeRecord(reinterpret_cast<const uint8_t*>(bytes.data()));
  EXPECT_EQ(back.zone, 2);
  EXPECT_EQ(back.net, 240);
  EXPECT_EQ(back.node, 5);
  EXPECT_EQ(back.point, 7);
  EXPECT_EQ(back.listNumber, 3);
  EXPECT_EQ(back.fileOffset, 0x12345678u);
}

// These pairs would order differently under a bytewise comparison. Zone is compared first, then
// net, node and point.
TEST(NodeRecordTest, AddressKeysCompareNumerically) {
  struct Case {
    std::string a, b;
    int expected;
  } cases[] = {
      {encoded(2, 240, 5, 0), encoded(2, 240, 256, 0), -1},
      {encoded(2, 255, 1, 0), encoded(2, 256, 0, 0), -1},
      {encoded(1, 999, 0, 0), encoded(2, 1, 0, 0), -1},
      {encoded(2, 240, 5, 300), encoded(2, 240, 5, 2), 1},
      // The list number and offset are not part of the order.
      {encoded(2, 240, 5, 0, 1, 99), encoded(2, 240, 5, 0, 0, 5), 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(sign(compareNodeAddress(keyView(c.a), keyView(c.b))), c.expected);
  // The editor's lookup ignores the point.
  EXPECT_EQ(compareNodeNoPoint(keyView(encoded(2, 240, 5, 7)), keyView(encoded(2, 240, 5, 0))), 0);
}

TEST(NodeRecordTest, NamesTurnRoundAtTheLastSpace) {
  struct Case {
    const char* name;
    const char* turned;
  } cases[] = {{"John Doe Smith", "Smith, John Doe"},
               {"Jane Doe", "Doe, Jane"},
               {"Sysop", "Sysop"},
               {"", ""}};
  // turnName moves the last word to the front after a comma. A single word or an empty name comes
  // back unchanged.
  for (const Case& c : cases) EXPECT_EQ(turnName(c.name), c.turned);
}

// The insertion order is total: a name that is a prefix of another sorts
// first, equal names (without case) by address.
TEST(NodeRecordTest, UserNamesSortPrefixFirstThenByAddress) {
  struct Item {
    std::string name;
    std::string record;
  };
  std::vector<Item> items = {
      {"Smith, John", encoded(2, 240, 9, 0)}, {"Doe", encoded(2, 1, 1, 0)},
      {"smith, john", encoded(1, 100, 1, 0)}, {"Doe, Jane", encoded(2, 1, 2, 0)},
      {"Smith", encoded(3, 1, 1, 0)},         {"DOE, JANE", encoded(1, 1, 1, 0)},
  };
  // std::sort needs a strict order, which compareUserNames gives. "DOE, JANE" at 1:1/1 precedes
  // "Doe, Jane" at 2:1/2 because their case-blind names tie.
  std::sort(items.begin(), items.end(), [](const Item& x, const Item& y) {
    return compareUserNames(keyView(x.name, x.record), keyView(y.name, y.record)) < 0;
  });
  std::vector<std::string> order;
  for (const Item& item : items) order.push_back(item.name);
  EXPECT_EQ(order, (std::vector<std::string>{"Doe", "DOE, JANE", "Doe, Jane", "Smith",
                                             "smith, john", "Smith, John"}));
}

TEST(NodeRecordTest, PrefixSearchKeyMatchesNamesThatStartWithIt) {
  struct Case {
    const char* key;
    const char* stored;
    int expected;
  } cases[] = {
      {"smi", "Smith, John", 0}, {"SMITH, J", "Smith, John", 0},
      {"smi", "Sma", 1},         {"smi", "sm", 1},
      {"smi", "Snow", -1},       {"", "Anyone", 0},
  };
  // A key that is a prefix of the stored name compares equal. "smi" against "Sma" gives 1 because
  // 'i' > 'a', and against "sm" it gives 1 because the key is longer.
  for (const Case& c : cases)
    EXPECT_EQ(sign(compareUserNamePrefix(keyView(c.key), keyView(c.stored, encoded(2, 1, 1, 0)))),
              c.expected)
        << c.key << " / " << c.stored;
}

TEST(NodelistLineTest, FieldsKeepTheirPositions) {
  struct Case {
    const char* line;
    size_t maxFields;
    std::vector<std::string> fields;
  } cases[] = {
      {",12,,Town,Sysop_Name,-Unpublished-,300,XA",
       6,
       {"", "12", "", "Town", "Sysop_Name", "-Unpublished-,300,XA"}},
      {"Host,240,Net_240,Town", 6, {"Host", "240", "Net_240", "Town"}},
      {"", 3, {""}},
      {"a,b,c", 1, {"a,b,c"}},
  };
  for (const Case& c : cases) {
    // maxFields caps the split, so the last field keeps its remaining commas. An empty line still
    // yields one empty field.
    std::vector<std::string_view> fields = splitNodelistFields(c.line, c.maxFields);
    EXPECT_EQ(std::vector<std::string>(fields.begin(), fields.end()), c.fields) << c.line;
  }
  // Every underscore becomes a space, including a trailing one.
  EXPECT_EQ(underscoresToSpaces("John_Doe_"), "John Doe ");
}

}  // namespace
}  // namespace vt
