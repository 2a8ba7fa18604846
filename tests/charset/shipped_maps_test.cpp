// The map files the build ships, for both IBM PC sides (CP437 beside the
// programs, CP866 in maps-cp866/): every character two sets share survives a
// round trip, no map makes control characters out of text, and the stand-ins
// and kludge values come out as documented.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "charset/translate.h"
#include "tests/charset/map_fixture.h"
#include "tools/charset_maps/charset_tables.h"

namespace vt {
namespace {

// The code page tables and sets.txt are read from the source tree, while the maps under test are
// the built ones in the binary directory named by kSides.
const std::string kData = std::string(VT_SOURCE_DIR) + "/data/charset";

// One IBM PC side: a name for failure messages, the folder whose map files are loaded, and the
// table file of that side's IBM PC set. Cases below pick a side by its index in kSides: 0 is
// CP437, 1 is CP866.
struct Side {
  const char* name;
  std::string directory;
  std::string table;
};

const Side kSides[] = {
    {"cp437", std::string(VT_BINARY_DIR) + "/bin", "cp437.txt"},
    {"cp866", std::string(VT_BINARY_DIR) + "/bin/maps-cp866", "cp866.txt"},
};

// A failed read is a non-fatal failure with the reader's message, and the table is returned as it
// stands so the test goes on.
CodePageTable tableOf(const std::string& file) {
  CodePageTable table;
  std::string error;
  EXPECT_TRUE(readCodePageTable(kData + "/" + file, table, error)) << error;
  return table;
}

// Loads every map file of the side's folder; on failure the message names the folder and what load
// reported as bad.
CharsetMaps mapsOf(const Side& side) {
  CharsetMaps maps;
  std::string bad;
  EXPECT_TRUE(maps.load(side.directory, &bad)) << side.directory << ": " << bad;
  return maps;
}

// Each entry gives a set's name, the table file describing it and the level that the read map is
// looked up at.
std::vector<SetEntry> shippedSets() {
  std::vector<SetEntry> sets;
  std::string error;
  EXPECT_TRUE(readSetList(kData + "/sets.txt", sets, error)) << error;
  return sets;
}

// One character through a map, as the reader and the writer translate text.
std::string through(const CharsetMap& map, uint8_t c) {
  std::string text(1, static_cast<char>(c));
  translateText(map, text, 0);
  return text;
}

// Bytes below the space, plus DEL.
bool isControl(uint8_t c) {
  return c < 0x20 || c == 0x7F;
}

TEST(ShippedMaps, EverySharedCharacterSurvivesARoundTrip) {
  for (const Side& side : kSides) {
    const CodePageTable ibmPc = tableOf(side.table);
    const CharsetMaps maps = mapsOf(side);
    for (const SetEntry& set : shippedSets()) {
      SCOPED_TRACE(std::string(side.name) + " / " + set.name);
      const CodePageTable foreign = tableOf(set.tableFile);
      // The read map is looked up at the set's own level, but a write map is required at level 2
      // for every set.
      const CharsetMap* read = maps.findMap(set.name, CharsetDirection::Read, set.level);
      const CharsetMap* write = maps.findMap(set.name, CharsetDirection::Write, 2);
      ASSERT_NE(read, nullptr);
      ASSERT_NE(write, nullptr);
      int shared = 0;
      // Control bytes are skipped here; the next test checks what maps do with them.
      for (int b = 0; b < 256; ++b) {
        auto c = static_cast<uint8_t>(b);
        if (isControl(c)) continue;
        // IBM PC -> set -> IBM PC, for each IBM PC character the set has.
        if (foreign.byteOf(ibmPc.codePoints[b])) {
          std::string out = through(*write, c);
          ASSERT_EQ(out.size(), 1u) << "IBM PC byte " << b;
          EXPECT_EQ(through(*read, static_cast<uint8_t>(out[0])), std::string(1, c))
              << "IBM PC byte " << b;
          ++shared;
        }
        // set -> IBM PC -> set, for each character of the set IBM PC has.
        if (foreign.codePoints[b] != kNoCharacter && ibmPc.byteOf(foreign.codePoints[b])) {
          std::string in = through(*read, c);
          ASSERT_EQ(in.size(), 1u) << set.name << " byte " << b;
          EXPECT_EQ(through(*write, static_cast<uint8_t>(in[0])), std::string(1, c))
              << set.name << " byte " << b;
        }
      }
      // Printable ASCII alone is 95 characters (0x20..0x7E). A level-1 set gives some of those
      // positions to national letters, so fewer round trips are demanded of it.
      EXPECT_GE(shared, set.level == 1 ? 80 : 95) << "about the printable ASCII characters";
    }
  }
}

// Every map of every side, direction and level is run over all 256 bytes. A control byte may
// appear in the output only when the byte was left as it was, as a line feed staying a line feed.
TEST(ShippedMaps, NoMapTurnsTextIntoControlCharacters) {
  for (const Side& side : kSides) {
    const CharsetMaps maps = mapsOf(side);
    for (CharsetDirection direction : {CharsetDirection::Read, CharsetDirection::Write}) {
      for (int level : {1, 2}) {
        for (const CharsetMap& map : maps.maps(direction, level)) {
          for (int b = 0; b < 256; ++b) {
            auto c = static_cast<uint8_t>(b);
            std::string out = through(map, c);
            // One byte, or two for an expansion such as ä written as "ae"; anything longer stops
            // the test.
            ASSERT_TRUE(out.size() == 1 || out.size() == 2);
            for (char o : out) {
              if (isControl(static_cast<uint8_t>(o))) {
                EXPECT_EQ(out, std::string(1, static_cast<char>(c)))
                    << side.name << " " << map.sourceName << "->" << map.targetName << " byte "
                    << b;
              }
            }
          }
        }
      }
    }
  }
}

// Each case names a side, a direction and a set, and traces a text through that map. The level-2
// map is taken when there is one, otherwise the level-1 map. For example, the ASCII write map
// turns 0x84 (ä) into "ae" and 0x82 (é) into a plain e.
TEST(ShippedMaps, ChooseTheClosestCharacterOrAnExpansion) {
  struct Case {
    int side;  // index in kSides
    CharsetDirection direction;
    const char* set;
    std::string in;
    std::string out;
  };
  const auto R = CharsetDirection::Read;
  const auto W = CharsetDirection::Write;
  const Case cases[] = {
      {0, W, "LATIN-1", "K\x84se \x82", "K\xE4se \xE9"},   // the same letters
      {0, W, "ASCII", "K\x84se \x82 \xE1", "Kaese e ss"},  // no ä: "ae"; é: e
      {0, W, "GERMAN", "K\x84se \x8E\xE1", "K{se [~"},     // the 7-bit letters
      {0, W, "SWEDISH", "\x86\x84\x94\x90", "}{|@"},       // å ä ö É
      {0, W, "LATIN-1", "\xC9\xCD\xBB\xB3\xC0", "+=+|+"},  // box drawing
      {0, W, "CP850", "\xD5\xB8", "\xDA\xBF"},             // mixed corners: single ones
      {0, R, "GERMAN", "[\\]{|}~@", "\x8E\x99\x9A\x84\x94\x81\xE1S"},
      {0, R, "LATIN-1", "\xE4\xC5\xA9\xD8",
       "\x84\x8F"
       "cO"},
      {0, R, "CP866", "\x8F\xE0\xA8\xA2\xA5\xE2 \x96\xA6", "Privet Tszh"},
      {0, R, "KOI8-R", "\xF0\xD2\xC9\xD7\xC5\xD4", "Privet"},
      {0, R, "CP1251", "\xCF\xF0\xE8\xE2\xE5\xF2 \x93\x85\x94", "Privet \"..\""},
      {0, R, "MAC", "\x8A\xA7", "\x84\xE1"},
      {1, R, "KOI8-R", "\xF0\xD2\xC9\xD7\xC5\xD4", "\x8F\xE0\xA8\xA2\xA5\xE2"},
      {1, R, "CP1251", "\xCF\xF0\xE8\xE2\xE5\xF2 \xA8\xB8", "\x8F\xE0\xA8\xA2\xA5\xE2 \xF0\xF1"},
      {1, R, "CYRILLIC", "\xBF\xE0\xD8\xD2\xD5\xE2", "\x8F\xE0\xA8\xA2\xA5\xE2"},
      {1, R, "CP866", "\x8F\xE0\xA8", "\x8F\xE0\xA8"},
      {1, R, "CP437", "K\x84se \xC9\xCD", "Kaese \xC9\xCD"},
      {1, W, "KOI8-R", "\x8F\xE0\xA8\xA2\xA5\xE2", "\xF0\xD2\xC9\xD7\xC5\xD4"},
      {1, W, "LATIN-1", "\x8F\xE0\xA8\xA2\xA5\xE2 \x98\x9E", "Privet ShYu"},
      {1, W, "CP437", "\xF0\xA6\xB0", "Ezh\xB0"},  // Ё: no Ё, no Е, so E; ░ kept
  };
  for (const Case& c : cases) {
    const CharsetMaps maps = mapsOf(kSides[c.side]);
    const CharsetMap* map = maps.findMap(c.set, c.direction, 2);
    if (map == nullptr) map = maps.findMap(c.set, c.direction, 1);
    ASSERT_NE(map, nullptr) << c.set;
    std::string text = c.in;
    translateText(*map, text, 0);
    EXPECT_EQ(text, c.out) << kSides[c.side].name << " " << c.set
                           << (c.direction == R ? " read" : " write");
  }
}

// The profile's name is matched without regard to case, and the kludge takes the map's name with
// the level the writer settles on: "latin-1" gives "LATIN-1 2", "ISO-8859-5" is found under
// CYRILLIC, and UTF-8 is written with level 4.
TEST(ShippedMaps, WritingGivesTheKludgeValues) {
  struct Case {
    int side;
    const char* profileCharset;
    const char* kludge;
  };
  const Case cases[] = {
      {0, "LATIN-1", "LATIN-1 2"},     {0, "latin-1", "LATIN-1 2"}, {0, "ASCII", "ASCII 1"},
      {0, "GERMAN", "GERMAN 1"},       {0, "SWEDISH", "SWEDISH 1"}, {0, "MAC", "MAC 2"},
      {0, "CP850", "CP850 2"},         {1, "CP866", "CP866 2"},     {1, "KOI8-R", "KOI8-R 2"},
      {1, "ISO-8859-5", "CYRILLIC 2"}, {0, "IBMPC", "IBMPC 2"},     {1, "UTF-8", "UTF-8 4"},
  };
  for (const Case& c : cases) {
    const CharsetMaps maps = mapsOf(kSides[c.side]);
    MessageHeader h;
    testing::fillHeader(h, c.profileCharset, "From", "To", "Subject", {"Text"});
    EXPECT_TRUE(translateMessage(maps, h, CharsetDirection::Write)) << c.profileCharset;
    EXPECT_EQ(h.charset, c.kludge);
  }
  // The CP437 side has no write map for KOI8-U, so translateMessage returns false.
  MessageHeader h;
  testing::fillHeader(h, "KOI8-U", "", "", "", {"Text"});
  EXPECT_FALSE(translateMessage(mapsOf(kSides[0]), h, CharsetDirection::Write))
      << "no write map: the writer drops the CHRS kludge";
}

// Both directions carry the same Unicode table, so byte 0x8E means Ä on the CP437 side and О on
// the CP866 side.
TEST(ShippedMaps, CarryTheUnicodeFormOfTheirIbmPcSet) {
  const CharsetMaps cp437 = mapsOf(kSides[0]);
  const CharsetMaps cp866 = mapsOf(kSides[1]);
  for (CharsetDirection direction : {CharsetDirection::Read, CharsetDirection::Write}) {
    EXPECT_EQ(cp437.unicodeTable(direction).codePoint(0x8E), 0x00C4u);  // Ä
    EXPECT_EQ(cp866.unicodeTable(direction).codePoint(0x8E), 0x041Eu);  // О
    EXPECT_EQ(cp866.unicodeTable(direction).codePoint(0xFC), 0x2116u);  // №
  }
}

}  // namespace
}  // namespace vt
