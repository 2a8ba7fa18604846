#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "base/keyword_crc.h"
#include "config/keywords.h"

namespace vt {
namespace {

TEST(KeywordCrc, MatchesPublishedCheckAndIgnoresCase) {
  struct Case {
    const char* text;
    uint16_t crc;
  };
  const Case cases[] = {
      {"123456789", 0x29B1},  // the published check value of CRC-16/CCITT-FALSE
      {"ADDRESS", 0x3FE8},   {"address", 0x3FE8}, {"AreaDef", 0x5ED6}, {"INCLUDE", 0x5F1E},
      {"W32", 0x5115},       {"LINUX", 0x3ABF},   {"unix", 0x27BB},    {"", 0xFFFF},
  };
  for (const Case& c : cases) EXPECT_EQ(keywordCrc(c.text), c.crc) << c.text;
}

TEST(Keywords, EveryDocumentedNameSelectsItsOwnEntry) {
  size_t count = 0;
  const KeywordEntry* table = keywordTable(&count);
  std::set<std::pair<char, uint16_t>> seen;
  for (size_t i = 0; i < count; ++i) {
    const KeywordEntry& e = table[i];
    EXPECT_TRUE(seen.insert({e.letter, e.crc}).second) << e.name << " repeats an entry";
    EXPECT_EQ(findKeyword(e.name), e.id) << e.name;
    EXPECT_EQ(e.name[0], e.letter) << e.name;
  }
  EXPECT_EQ(count, 133u);
}

TEST(Keywords, AnyTextWithTheSameLetterAndCrcIsAccepted) {
  // "AREAPATH" is no name of ours; find a text with ADDRESS's letter and CRC
  // by brute force over a small alphabet and check it is taken as ADDRESS.
  std::string found;
  const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  for (char a : alphabet) {
    for (char b : alphabet) {
      for (char c : alphabet) {
        for (char d : alphabet) {
          std::string text = std::string("A") + a + b + c + d;
          if (text.size() == 5 && keywordCrc(text) == 0x3FE8) found = text;
          if (!found.empty()) break;
        }
        if (!found.empty()) break;
      }
      if (!found.empty()) break;
    }
    if (!found.empty()) break;
  }
  ASSERT_FALSE(found.empty());
  EXPECT_EQ(findKeyword(found), Keyword::Address);
  // The same CRC under another letter is no keyword.
  EXPECT_EQ(findKeyword("B" + found.substr(1)), Keyword::None);
  EXPECT_EQ(findKeyword("NOSUCHKEYWORD"), Keyword::None);
}

TEST(ValueWords, DocumentedNamesGiveTheirCrc) {
  size_t count = 0;
  const ValueWordEntry* table = valueWordTable(&count);
  for (size_t i = 0; i < count; ++i) {
    EXPECT_EQ(wordCrc(table[i].name), table[i].crc) << table[i].name;
  }
  EXPECT_EQ(wordCrc("echom"), word::kEcho);
  EXPECT_EQ(wordCrc("Netma"), word::kNet);
  EXPECT_EQ(wordCrc("whatever"), keywordCrc("whatever"));
}

}  // namespace
}  // namespace vt
