// UTF-8 beside the maps: well-formed and malformed sequences, decoding into
// the IBM PC set and encoding from it, and whole messages marked UTF-8.
#include "charset/utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "charset/translate.h"
#include "tests/charset/map_fixture.h"

namespace vt {
namespace {

// Code page 866's upper half, as the CP866 side's map files carry it.
UnicodeTable cp866Table() {
  // Indexed by byte minus 0x80; the zero fill leaves bytes 0xF2..0xFF without a code point in this
  // table.
  std::array<char32_t, 128> upper{};
  // Bytes 0x80..0xAF run from U+0410 on: 32 capitals, then 16 small letters, so 0x8F is U+041F
  // (П).
  for (int i = 0; i < 48; ++i) upper[i] = 0x0410 + i;         // А..Я, а..п
  // Bytes 0xE0..0xEF are U+0440..U+044F, so 0xE0 is р.
  for (int i = 0; i < 16; ++i) upper[0x60 + i] = 0x0440 + i;  // р..я
  const char32_t box[48] = {0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
                            0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
                            0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
                            0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
                            0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
                            0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580};
  // Bytes 0xB0..0xDF are shades and box drawing; 0xDA is box[42], U+250C (┌), the same byte as in
  // CP437.
  for (int i = 0; i < 48; ++i) upper[0x30 + i] = box[i];
  upper[0x70] = 0x0401;  // Ё
  upper[0x71] = 0x0451;  // ё
  return UnicodeTable(upper);
}

// On success nextUtf8 moves the position past the sequence and sets the code point; on failure the
// position stays at 0. Encoding the decoded code point again with appendUtf8 must give back the
// very same bytes. The failing cases are overlong forms, surrogates, values above U+10FFFF, leads
// from F5 up and sequences cut short.
TEST(Utf8, ReadsOnlyWellFormedCharacters) {
  struct Case {
    const char* name;
    std::string text;
    bool ok;
    char32_t codePoint;
    size_t length;
  };
  const Case cases[] = {
      {"ascii", "A", true, 'A', 1},
      {"two bytes", "\xC3\xA4", true, 0xE4, 2},
      {"three bytes", "\xE2\x94\x8C", true, 0x250C, 3},
      {"four bytes", "\xF0\x9F\x98\x80", true, 0x1F600, 4},
      {"highest", "\xF4\x8F\xBF\xBF", true, 0x10FFFF, 4},
      {"stray continuation", "\x80", false, 0, 0},
      {"overlong two", "\xC0\x80", false, 0, 0},
      {"overlong two, C1", "\xC1\xBF", false, 0, 0},
      {"overlong three", "\xE0\x80\xAF", false, 0, 0},
      {"overlong four", "\xF0\x80\x80\xAF", false, 0, 0},
      {"surrogate", "\xED\xA0\x80", false, 0, 0},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", false, 0, 0},
      {"no lead F5", "\xF5\x80\x80\x80", false, 0, 0},
      {"cut short at the end", "\xE2\x94", false, 0, 0},
      {"cut short by ascii", "\xE2\x94x", false, 0, 0},
  };
  for (const Case& c : cases) {
    size_t position = 0;
    char32_t codePoint = 0;
    EXPECT_EQ(nextUtf8(c.text, position, codePoint), c.ok) << c.name;
    if (c.ok) {
      EXPECT_EQ(codePoint, c.codePoint) << c.name;
      EXPECT_EQ(position, c.length) << c.name;
      std::string again;
      appendUtf8(again, codePoint);
      EXPECT_EQ(again, c.text) << c.name;
    } else {
      EXPECT_EQ(position, 0u) << c.name;
    }
  }
}

// Each well-formed character becomes the side's byte for it, or '?' when the side has no such
// character; malformed bytes pass through unchanged. In "stray continuation then valid", 0x80
// stays, then ä becomes 0x84 in CP437 but '?' in CP866, which has no ä.
TEST(Utf8, DecodesIntoTheIbmPcSet) {
  struct Case {
    const char* name;
    std::string utf8;
    std::string cp437;
    std::string cp866;
  };
  const Case cases[] = {
      {"latin-1 letters", "K\xC3\xA4se \xC3\xA9t\xC3\xA9", "K\x84se \x82t\x82", "K?se ?t?"},
      {"cyrillic", "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82 \xD0\x81", "?????? ?",
       "\x8F\xE0\xA8\xA2\xA5\xE2 \xF0"},
      {"box drawing", "\xE2\x94\x8C\xE2\x94\x80\xE2\x95\x97", "\xDA\xC4\xBB", "\xDA\xC4\xBB"},
      {"outside the sets", "\xF0\x9F\x98\x80!", "?!", "?!"},
      {"controls stay", "\x01\t\x7F", "\x01\t\x7F", "\x01\t\x7F"},
      // Malformed bytes are taken one by one as IBM PC bytes.
      {"cut short at the end of a line", "ab\xD0", "ab\xD0", "ab\xD0"},
      {"cut short three-byte", "x\xE2\x94", "x\xE2\x94", "x\xE2\x94"},
      {"overlong slash", "\xC0\xAF", "\xC0\xAF", "\xC0\xAF"},
      {"stray continuation then valid", "\x80\xC3\xA4", "\x80\x84", "\x80?"},
      {"cp866 text that is no utf-8", "\xAF\xA0\xAC\xEF\xE2\xEC", "\xAF\xA0\xAC\xEF\xE2\xEC",
       "\xAF\xA0\xAC\xEF\xE2\xEC"},
      {"empty", "", "", ""},
  };
  const UnicodeTable cp866 = cp866Table();
  for (const Case& c : cases) {
    EXPECT_EQ(decodeUtf8(c.utf8, cp437Table()), c.cp437) << c.name;
    EXPECT_EQ(decodeUtf8(c.utf8, cp866), c.cp866) << c.name;
  }
}

// A limit of 0 means none. Otherwise encoding stops before the first character whose UTF-8 bytes
// would take the text past the limit: 33 plus 2 bytes makes 35 and fits, while 34 plus 2 makes 36,
// so that ä and all after it stay.
TEST(Utf8, EncodesFromTheIbmPcSetWithinALimit) {
  struct Case {
    const char* name;
    std::string text;
    size_t limit;
    std::string expected;
  };
  const std::string a33(33, 'a');
  const Case cases[] = {
      {"no limit", "K\x84se \xDA\xC4\xBF", 0, "K\xC3\xA4se \xE2\x94\x8C\xE2\x94\x80\xE2\x94\x90"},
      {"fits", a33 + "\x84", 35, a33 + "\xC3\xA4"},
      // 34 characters: the two bytes of ä would make 36; it and all after it stay.
      {"stops at the limit", a33 + "a\x84\x84", 35, a33 + "a\x84\x84"},
      {"ascii only", "plain", 5, "plain"},
  };
  for (const Case& c : cases) {
    std::string text = c.text;
    encodeUtf8(text, cp437Table(), c.limit);
    EXPECT_EQ(text, c.expected) << c.name;
  }
}

// For each side a map file holding only the side's Unicode table record is added in both
// directions. Writing as "utf-8" encodes names, subject and text but leaves the kludge line as it
// was, and sets the charset to "UTF-8 4"; reading the same header then restores the IBM PC bytes.
TEST(Utf8Message, WritingEncodesAndMarksUtf8AndReadingGivesTheBytesBack) {
  struct Side {
    const char* name;
    UnicodeTable table;
    std::string ibmPc;     // the text in the side's IBM PC set
    std::string expected;  // its UTF-8 form
  };
  const Side sides[] = {
      {"cp437", cp437Table(), "K\x84se \xC9\xCD\xBB \xDA\xC4\xBF",
       "K\xC3\xA4se \xE2\x95\x94\xE2\x95\x90\xE2\x95\x97 \xE2\x94\x8C\xE2\x94\x80\xE2\x94\x90"},
      {"cp866", cp866Table(), "\x8F\xE0\xA8\xA2\xA5\xE2 \xF0\xF1 \xC9\xCD\xBB",
       "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82 \xD0\x81\xD1\x91 "
       "\xE2\x95\x94\xE2\x95\x90\xE2\x95\x97"},
  };
  for (const Side& side : sides) {
    std::array<char32_t, 128> upper{};
    // Copies the code point of each byte 0x80..0xFF into the record.
    for (int i = 0; i < 128; ++i) upper[i] = side.table.codePoint(static_cast<uint8_t>(0x80 + i));
    std::string tableFile = testing::mapFileBytes({UnicodeTable(upper).toRecord()});
    CharsetMaps maps;
    maps.addFileBytes(CharsetDirection::Read, tableFile);
    maps.addFileBytes(CharsetDirection::Write, tableFile);

    MessageHeader h;
    testing::fillHeader(h, "utf-8", side.ibmPc, "All", side.ibmPc,
                        {side.ibmPc,
                         "\x01"
                         "PID: " +
                             side.ibmPc});
    ASSERT_TRUE(translateMessage(maps, h, CharsetDirection::Write)) << side.name;
    EXPECT_EQ(h.charset, "UTF-8 4") << side.name;
    EXPECT_EQ(h.fromName, side.expected) << side.name;
    EXPECT_EQ(h.subject, side.expected) << side.name;
    EXPECT_EQ(testing::bodyOf(h), (std::vector<std::string>{side.expected + "\n",
                                                            "\x01"
                                                            "PID: " +
                                                                side.ibmPc + "\n"}))
        << side.name;

    // Reading goes by the charset that the writing step just set.
    ASSERT_TRUE(translateMessage(maps, h, CharsetDirection::Read)) << side.name;
    EXPECT_EQ(h.fromName, side.ibmPc) << side.name;
    EXPECT_EQ(h.subject, side.ibmPc) << side.name;
    EXPECT_EQ(h.bodyLines.first()->text, side.ibmPc + "\n") << side.name;
  }
}

// With no maps loaded at all, text still decodes into CP437: ü (U+00FC) becomes 0x81 and ─ becomes
// 0xC4. The name may be spelled without the hyphen, and any level after it is accepted.
TEST(Utf8Message, ReadingAcceptsTheUsualSpellings) {
  for (const char* charset : {"UTF-8 4", "utf-8", "UTF8 4", "UTF-8\t2"}) {
    MessageHeader h;
    testing::fillHeader(h, charset, "J\xC3\xBCrgen", "", "", {"\xE2\x94\x80"});
    EXPECT_TRUE(translateMessage(CharsetMaps(), h, CharsetDirection::Read)) << charset;
    EXPECT_EQ(h.fromName, "J\x81rgen") << charset;
    EXPECT_EQ(h.bodyLines.first()->text, "\xC4\n") << charset;
  }
}

}  // namespace
}  // namespace vt
