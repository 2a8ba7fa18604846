// Translating texts and messages with hand-made maps: the pair rules of both
// levels, two-character replacements with and without a limit, the choice of
// map by name and level when reading and writing, and the kludge value.
#include "charset/translate.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/charset/map_fixture.h"

namespace vt {
namespace {

using testing::fillHeader;
using testing::makeMap;
using testing::mapsOf;

// 0x80 -> 'A'; 0x81 (1,'?') no translation; 0x82 (1,'B') -> 'B';
// 0x83 -> "ae"; 0x84 (5,'x') left alone; 0x85 (0,0x01) -> 0x01.
CharsetMap sampleLevel2() {
  return makeMap(2, "SAMPLE", "SAMPLE",
                 {{0x80, 0, 'A'},
                  {0x81, 1, '?'},
                  {0x82, 1, 'B'},
                  {0x83, 'a', 'e'},
                  {0x84, 5, 'x'},
                  {0x85, 0, 0x01}});
}

TEST(TranslateText, AppliesEachKindOfPair) {
  struct Case {
    const char* name;
    std::string text;
    size_t limit;
    std::string expected;
  };
  const std::string n31(31, 'n');
  const std::string n34(34, 'n');
  const Case cases[] = {
      {"single replacements", "x\x80\x81\x82\x84y", 0,
       "xA\x81"
       "B\x84y"},
      {"a replacement may be any byte", "\x85", 0, "\x01"},
      {"ascii stays at level 2", "abc\x01\n", 0, "abc\x01\n"},
      {"expansion without limit grows", "\x83\x80\x83", 0, "aeAae"},
      {"expansion within the limit", "\x83z", 35, "aez"},
      // 35 characters already: the expansion and everything after it stay.
      {"full name stops at the expansion", "\x80" + n31 + "\x83\x80\x80", 35,
       "A" + n31 + "\x83\x80\x80"},
      // 34 characters: the first expansion fills the name to 35, the second
      // and all that follows stay.
      {"the limit stops the second expansion", n31 + "\x83\x83\x80", 35, n31 + "ae\x83\x80"},
      {"singles before the limit are done", "\x80" + n34, 35, "A" + n34},
      {"empty text", "", 35, ""},
  };
  const CharsetMap map = sampleLevel2();
  for (const Case& c : cases) {
    std::string text = c.text;
    translateText(map, text, c.limit);
    EXPECT_EQ(text, c.expected) << c.name;
    if (c.limit != 0 && c.text.size() <= c.limit) {
      EXPECT_LE(text.size(), c.limit) << c.name;
    }
  }
}

TEST(TranslateText, Level1ReplacesOnlyTheLowerHalf) {
  CharsetMap map = makeMap(1, "SEVEN", "IBMPC", {{'[', 0, 0x8E}, {'{', 7, 0x84}});
  std::string text = "a[b{\x8E\xFF";
  translateText(map, text, 35);
  EXPECT_EQ(text,
            "a\x8E"
            "b\x84\x8E\xFF");
}

// Read maps named LATIN-1 at both levels, told apart by what they do: the
// level-2 map turns 0xE4 into 0x84, the level-1 map 'x' into 'y'.
std::vector<CharsetMap> latinReadMaps(bool withLevel1 = true, bool withLevel2 = true) {
  std::vector<CharsetMap> maps;
  if (withLevel1) maps.push_back(makeMap(1, "LATIN-1", "IBMPC", {{'x', 0, 'y'}}));
  if (withLevel2) maps.push_back(makeMap(2, "LATIN-1", "IBMPC", {{0xE4, 0, 0x84}}));
  return maps;
}

TEST(TranslateMessage, ReadingChoosesTheMapByNameAndLevel) {
  struct Case {
    const char* charset;
    bool level1, level2;
    bool result;
    const char* expected;  // the text "x\xE4" after reading
  };
  const Case cases[] = {
      {"LATIN-1 2", true, true, true, "x\x84"},
      {"LATIN-1 1", true, true, true, "y\xE4"},
      {"LATIN-1", true, true, true, "x\x84"},
      {"latin-1 2", true, true, true, "x\x84"},
      {"LATIN-1\t1", true, true, true, "y\xE4"},
      {"LATIN-1 1", false, true, true, "x\x84"},  // no level-1 map: level 2
      {"LATIN-1 2", true, false, true, "y\xE4"},  // no level-2 map: level 1
      {"LATIN-1", true, false, true, "y\xE4"},
      {"LATIN-1 3", true, true, false, "x\xE4"},  // no such level
      {"LATIN-1 0", true, true, false, "x\xE4"},
      {"KOI8-R 2", true, true, false, "x\xE4"},  // no map of that name
      {"LATIN-1X 2", true, true, false, "x\xE4"},
      {"IBMPC 2", true, true, true, "x\xE4"},  // needs no map
      {"ibmpc", true, true, true, "x\xE4"},
      {"IBMPCX", true, true, true, "x\xE4"},
      {"", true, true, false, "x\xE4"},
  };
  for (const Case& c : cases) {
    CharsetMaps maps = mapsOf(latinReadMaps(c.level1, c.level2), {});
    MessageHeader h;
    fillHeader(h, c.charset, "x\xE4", "x\xE4", "x\xE4", {"x\xE4"});
    EXPECT_EQ(translateMessage(maps, h, CharsetDirection::Read), c.result) << c.charset;
    EXPECT_EQ(h.fromName, c.expected) << c.charset;
    EXPECT_EQ(h.toName, c.expected) << c.charset;
    EXPECT_EQ(h.subject, c.expected) << c.charset;
    EXPECT_EQ(h.bodyLines.first()->text, std::string(c.expected) + "\n") << c.charset;
    EXPECT_EQ(h.charset, c.charset) << "reading leaves the charset text";
  }
}

TEST(TranslateMessage, ReadingTranslatesNamesSubjectAndTextButNoKludgeLines) {
  CharsetMaps maps = mapsOf({makeMap(2, "SAMPLE", "IBMPC", {{0x83, 'a', 'e'}})}, {});
  const std::string fullName = std::string(34, 'n') + "\x83";  // 35 characters
  MessageHeader h;
  fillHeader(h, "SAMPLE 2", fullName, "B\x83r", "S\x83\x83",
             {
                 "\x01"
                 "CHRS: SAMPLE 2",
                 "T\x83xt \x83nd more",
                 "",
                 "SEEN-BY: 1/2",
             });
  ASSERT_TRUE(translateMessage(maps, h, CharsetDirection::Read));
  EXPECT_EQ(h.fromName, fullName) << "a full name keeps the character it has no room for";
  EXPECT_EQ(h.toName, "Baer");
  EXPECT_EQ(h.subject, "Saeae");
  EXPECT_EQ(testing::bodyOf(h),
            (std::vector<std::string>{"\x01"
                                      "CHRS: SAMPLE 2\n",
                                      "Taext aend more\n", "\n", "SEEN-BY: 1/2\n"}));
}

TEST(TranslateMessage, ReadingKeepsTheLineFeedOfEveryLine) {
  // A hostile map that would turn line feeds into something else.
  CharsetMaps maps = mapsOf({makeMap(1, "ODD", "IBMPC", {{'\n', 0, 'Z'}, {'a', 0, 'b'}})}, {});
  MessageHeader h;
  fillHeader(h, "ODD 1", "", "", "", {"a", "aa"});
  ASSERT_TRUE(translateMessage(maps, h, CharsetDirection::Read));
  EXPECT_EQ(testing::bodyOf(h), (std::vector<std::string>{"b\n", "bb\n"}));
}

TEST(TranslateMessage, WritingChoosesTheMapAndWritesTheKludgeValue) {
  std::vector<CharsetMap> writeMaps = {
      makeMap(2, "IBMPC", "LATIN-1", {{0x84, 0, 0xE4}}),
      makeMap(2, "IBMPC", "SWEDISH", {{0x84, 0, '{'}}),
      makeMap(1, "IBMPC", "SEVEN", {{'x', 0, 'y'}}),
      makeMap(2, "IBMPC", "CYRILLIC", {{0x84, 0, 'c'}}),
      makeMap(2, "IBMPC", "TWO", {{0x84, 0, '2'}}),
      makeMap(1, "IBMPC", "TWO", {{'x', 0, '1'}}),
  };
  struct Case {
    const char* profileCharset;
    bool result;
    const char* kludge;
    const char* text;  // "x\x84" after writing
  };
  const Case cases[] = {
      {"LATIN-1", true, "LATIN-1 2", "x\xE4"},
      {"latin-1", true, "LATIN-1 2", "x\xE4"},   // the map's name, the fixed level
      {"SWEDISH", true, "SWEDISH 1", "x{"},      // the fixed table beats the map's level
      {"SEVEN", true, "SEVEN 1", "y\x84"},       // only a level-1 map: its level
      {"TWO", true, "TWO 2", "x2"},              // level 2 first
      {"ISO-8859-5", true, "CYRILLIC 2", "xc"},  // found by its long name
      {"IBMPC", true, "IBMPC 2", "x\x84"},
      {"ibmpc 2", true, "IBMPC 2", "x\x84"},
      {"KOI8-R", false, "KOI8-R", "x\x84"},  // no map: nothing changes
  };
  for (const Case& c : cases) {
    CharsetMaps maps = mapsOf({}, writeMaps);
    MessageHeader h;
    fillHeader(h, c.profileCharset, "x\x84", "x\x84", "x\x84", {"x\x84", "\x01PID: x\x84"});
    EXPECT_EQ(translateMessage(maps, h, CharsetDirection::Write), c.result) << c.profileCharset;
    EXPECT_EQ(h.charset, c.kludge) << c.profileCharset;
    EXPECT_EQ(h.fromName, c.text) << c.profileCharset;
    EXPECT_EQ(h.subject, c.text) << c.profileCharset;
    EXPECT_EQ(testing::bodyOf(h),
              (std::vector<std::string>{std::string(c.text) + "\n", "\x01PID: x\x84\n"}))
        << c.profileCharset;
  }
}

TEST(TranslateMessage, KnownLevelsIgnoreCase) {
  struct Case {
    const char* name;
    int level;
  };
  const Case cases[] = {{"ASCII", 1},   {"latin-1", 2},   {"Mac", 2},
                        {"swedish", 1}, {"VT100", 1},     {"GERMAN", 1},
                        {"CP866", 0},   {"LATIN-1 2", 0}, {"", 0}};
  for (const Case& c : cases) EXPECT_EQ(knownCharsetLevel(c.name), c.level) << c.name;
}

TEST(FindMap, ComparesTheFirstEightCharactersInFileOrder) {
  CharsetMaps maps = mapsOf({makeMap(2, "ABCDEFGH", "IBMPC", {{0x80, 0, '1'}}),
                             makeMap(2, "abcdefgh", "IBMPC"), makeMap(2, "LATIN-1", "IBMPC")},
                            {makeMap(2, "IBMPC", "KOI8-R")});
  const CharsetMap* longName = maps.findMap("abcdefghij", CharsetDirection::Read, 2);
  ASSERT_NE(longName, nullptr);
  EXPECT_EQ(longName->second(0x80), '1') << "the first of two equal names";
  EXPECT_NE(maps.findMap("LATIN-1 ", CharsetDirection::Read, 2), nullptr);
  EXPECT_EQ(maps.findMap("LATIN-", CharsetDirection::Read, 2), nullptr);
  EXPECT_EQ(maps.findMap("LATIN-1", CharsetDirection::Read, 1), nullptr);
  EXPECT_EQ(maps.findMap("LATIN-1", CharsetDirection::Read, 3), nullptr);
  EXPECT_EQ(maps.findMap("LATIN-1", CharsetDirection::Write, 2), nullptr)
      << "write maps go by their target name";
  EXPECT_NE(maps.findMap("koi8-r", CharsetDirection::Write, 2), nullptr);
  EXPECT_EQ(maps.findMap("IBMPC", CharsetDirection::Write, 2), nullptr);
}

}  // namespace
}  // namespace vt
