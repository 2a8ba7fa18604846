/*
 * Checks the flag field and the fixed-size byte records that search entries and options round-trip
 * through. The flag field shows bits 0 to 7 as the letters B K F T S, a gap, then W C N, with '-'
 * for each clear bit.
 */
#include "search/search_entry.h"

#include <gtest/gtest.h>

namespace vt {
namespace {

TEST(SearchEntryTest, FlagFieldPutsEachLetterInItsPlace) {
  const struct {
    uint32_t flags;
    const char* field;
  } cases[] = {
      {0x00, "(----- ---)"}, {0x03, "(BK--- ---)"}, {0x1F, "(BKFTS ---)"},
      {0x20, "(----- W--)"}, {0xFF, "(BKFTS WCN)"}, {0x94, "(--F-S --N)"},
  };
  // 0x94 sets bits 2, 4 and 7, so only F, S and N show.
  for (const auto& c : cases) EXPECT_EQ(flagField(c.flags), c.field) << c.flags;
}

TEST(SearchEntryTest, RecordsRoundTripAndKeepTheirLimits) {
  SearchEntry entry{"meeting", 0x13};
  const auto record = entry.toRecord();
  EXPECT_EQ(record[7], 0);
  EXPECT_EQ(record[68], 0x13);
  const SearchEntry back = SearchEntry::fromRecord(record.data());
  EXPECT_EQ(back.text, "meeting");
  EXPECT_EQ(back.flags, 0x13u);

  // A record without a NUL in its text and with high flag bits set.
  std::array<uint8_t, SearchEntry::kRecordSize> raw{};
  raw.fill('x');
  raw[68] = 0x41;
  raw[69] = 0xFF;
  // With no NUL the text stops at kMaxText, and the byte at 69 does not reach the flags.
  const SearchEntry hostile = SearchEntry::fromRecord(raw.data());
  EXPECT_EQ(hostile.text.size(), SearchEntry::kMaxText);
  EXPECT_EQ(hostile.flags, 0x41u);

  SearchOptions options;
  options.scope = 2;
  options.backward = 1;
  options.action = 5;
  options.targetArea = -1;
  options.reserved = "note";
  const auto bytes = options.toRecord();
  // A target area of -1 is stored as 0xFF 0xFF at offsets 10 and 11.
  EXPECT_EQ(bytes[10], 0xFF);
  EXPECT_EQ(bytes[11], 0xFF);
  const SearchOptions read = SearchOptions::fromRecord(bytes.data());
  EXPECT_EQ(read.scope, 2);
  EXPECT_EQ(read.backward, 1);
  EXPECT_EQ(read.action, 5);
  EXPECT_EQ(read.matchMode, 2);
  EXPECT_EQ(read.targetArea, -1);
  EXPECT_EQ(read.reserved, "note");
}

}  // namespace
}  // namespace vt
