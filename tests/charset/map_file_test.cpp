// Loading the map files: the header check, records of every level, short
// tails, missing files, the level-4 Unicode table, and the end of the program
// on a bad file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "charset/charset_maps.h"
#include "charset/translate.h"
#include "tests/charset/map_fixture.h"
#include "tests/support/bounded_run.h"
#include "tests/support/scratch_directory.h"

namespace vt {
namespace {

using testing::makeMap;
using testing::mapFileBytes;
using testing::ScratchDirectory;

TEST(MapRecord, EncodesAndDecodesTheFixedLayout) {
  // The record layout: a 16-bit little-endian level at bytes 6 and 7, the source name at 16 and
  // the target name at 24, each eight bytes and null-padded. Then come two-byte pairs from offset
  // 32, with the pair for character 0x80 + i at 32 + 2i; 0xFF is pair 127, so its second byte is
  // at 32 + 255.
  CharsetMap map = makeMap(2, "LATIN-1", "IBMPC", {{0x80, 'a', 'e'}, {0xFF, 0, 0x98}});
  uint8_t record[kMapRecordSize];
  encodeMapRecord(map, record);
  EXPECT_EQ(record[6], 2);
  EXPECT_EQ(record[7], 0);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(record + 16), 8), std::string("LATIN-1\0", 8));
  EXPECT_EQ(std::string(reinterpret_cast<char*>(record + 24), 8), std::string("IBMPC\0\0\0", 8));
  EXPECT_EQ(record[32], 'a');
  EXPECT_EQ(record[33], 'e');
  EXPECT_EQ(record[32 + 2 * 127 + 1], 0x98);

  // Space padding, a full eight-character name, and a negative level.
  std::memcpy(record + 16, "KOI8-R  ", 8);
  std::memcpy(record + 24, "CYRILLIC", 8);
  record[6] = 0xFF;
  record[7] = 0xFF;
  // Decoding strips trailing spaces, accepts a name that fills all eight bytes with no terminator,
  // and reads the bytes 0xFF 0xFF as level -1.
  CharsetMap back = decodeMapRecord(record);
  EXPECT_EQ(back.level, -1);
  EXPECT_EQ(back.sourceName, "KOI8-R");
  EXPECT_EQ(back.targetName, "CYRILLIC");
  EXPECT_EQ(back.pairs, map.pairs);
}

TEST(MapFile, KeepsLevelsOneAndTwoInFileOrder) {
  // The two level-2 records keep their file order, FIRST before SECOND, even with other levels
  // between them. A tail one byte short of a record is ignored and does not fail the load. Maps
  // added to Read land in no Write list.
  std::string bytes = mapFileBytes({
      makeMap(2, "FIRST", "IBMPC"),
      makeMap(1, "SEVEN", "IBMPC"),
      makeMap(3, "THREE", "IBMPC"),
      makeMap(0, "ZERO", "IBMPC"),
      makeMap(-2, "MINUS", "IBMPC"),
      makeMap(2, "SECOND", "IBMPC"),
  });
  bytes += std::string(kMapRecordSize - 1, 'z');  // a short tail is no record
  CharsetMaps maps;
  ASSERT_TRUE(maps.addFileBytes(CharsetDirection::Read, bytes));
  const auto& level2 = maps.maps(CharsetDirection::Read, 2);
  ASSERT_EQ(level2.size(), 2u);
  EXPECT_EQ(level2[0].sourceName, "FIRST");
  EXPECT_EQ(level2[1].sourceName, "SECOND");
  ASSERT_EQ(maps.maps(CharsetDirection::Read, 1).size(), 1u);
  EXPECT_EQ(maps.maps(CharsetDirection::Read, 1)[0].sourceName, "SEVEN");
  EXPECT_TRUE(maps.maps(CharsetDirection::Write, 2).empty());
  EXPECT_TRUE(maps.maps(CharsetDirection::Write, 1).empty());
}

TEST(MapFile, RefusesAnyOtherSignature) {
  struct Case {
    const char* name;
    std::string bytes;
    bool accepted;
  };
  // The signature at bytes 4..8 must be exactly "IBMPC" in upper case. A valid header with no maps
  // is accepted. Input shorter than a header, or empty input, is rejected, and a rejected file
  // adds no maps.
  const Case cases[] = {
      {"upper case", mapFileBytes({makeMap(2, "A", "B")}, "IBMPC"), true},
      {"no maps", mapFileBytes({}, "IBMPC"), true},
      {"lower case", mapFileBytes({makeMap(2, "A", "B")}, "ibmpc"), false},
      {"mixed case", mapFileBytes({}, "IbmPc"), false},
      {"another word", mapFileBytes({}, "IBMPX"), false},
      {"shorter than a header", std::string("\0\0\0\0IBMPC", 9), false},
      {"empty", "", false},
  };
  for (const Case& c : cases) {
    CharsetMaps maps;
    EXPECT_EQ(maps.addFileBytes(CharsetDirection::Write, c.bytes), c.accepted) << c.name;
    if (!c.accepted) {
      EXPECT_TRUE(maps.maps(CharsetDirection::Write, 2).empty()) << c.name;
    }
  }
}

TEST(MapFile, LoadsBothFilesFromADirectory) {
  ScratchDirectory dir;
  dir.write("readmaps.dat", mapFileBytes({makeMap(2, "LATIN-1", "IBMPC")}));
  dir.write("writmaps.dat",
            mapFileBytes({makeMap(2, "IBMPC", "LATIN-1"), makeMap(1, "IBMPC", "ASCII")}));
  CharsetMaps maps;
  // load reads readmaps.dat into Read and writmaps.dat into Write. The Read map is found by its
  // source name and the Write map by its target name. writableCharsets lists the Write targets in
  // file order, level 2 then level 1, followed by "UTF-8".
  ASSERT_TRUE(maps.load(dir.path() + "/"));  // a trailing separator is fine
  EXPECT_NE(maps.findMap("LATIN-1", CharsetDirection::Read, 2), nullptr);
  EXPECT_NE(maps.findMap("LATIN-1", CharsetDirection::Write, 2), nullptr);
  EXPECT_EQ(maps.writableCharsets(), (std::vector<std::string>{"LATIN-1", "ASCII", "UTF-8"}));
}

TEST(MapFile, MissingFilesGiveNoMaps) {
  ScratchDirectory dir;
  dir.write("writmaps.dat", mapFileBytes({makeMap(2, "IBMPC", "LATIN-1")}));
  CharsetMaps maps;
  // A missing file is no error: its direction simply stays empty. A directory that does not exist
  // also loads successfully.
  ASSERT_TRUE(maps.load(dir.path()));
  EXPECT_TRUE(maps.maps(CharsetDirection::Read, 2).empty());
  EXPECT_EQ(maps.maps(CharsetDirection::Write, 2).size(), 1u);
  EXPECT_TRUE(maps.load(dir / "no-such-directory"));
}

TEST(MapFile, NamesTheFileWithTheWrongHeader) {
  ScratchDirectory dir;
  dir.write("readmaps.dat", mapFileBytes({}));
  dir.write("writmaps.dat", mapFileBytes({}, "ibmpc"));
  CharsetMaps maps;
  std::string bad;
  // After a rejection, load returns false and sets the out parameter to the bare file name, not
  // the full path.
  EXPECT_FALSE(maps.load(dir.path(), &bad));
  EXPECT_EQ(bad, "writmaps.dat");
}

TEST(MapFile, ALevelFourRecordSetsTheUnicodeFormOfTheIbmPcSet) {
  // upper holds one code point per byte from 0x80 to 0xFF, indexed by the byte minus 0x80. The
  // level-4 record replaces the Read direction's Unicode table instead of becoming a map. byteOf
  // is the reverse lookup and gives nullopt for a code point that only the default table holds.
  std::array<char32_t, 128> upper{};
  upper[0x80 - 0x80] = 0x0410;  // А
  upper[0xE0 - 0x80] = 0x0440;  // р
  CharsetMaps maps;
  ASSERT_TRUE(
      maps.addFileBytes(CharsetDirection::Read, mapFileBytes({UnicodeTable(upper).toRecord()})));
  EXPECT_TRUE(maps.maps(CharsetDirection::Read, 2).empty()) << "the table is no map";
  EXPECT_EQ(maps.unicodeTable(CharsetDirection::Read).codePoint(0x80), 0x0410u);
  EXPECT_EQ(maps.unicodeTable(CharsetDirection::Read).byteOf(0x0440), 0xE0);
  EXPECT_EQ(maps.unicodeTable(CharsetDirection::Read).byteOf(0x00C7), std::nullopt);
  // The other direction keeps code page 437.
  EXPECT_EQ(maps.unicodeTable(CharsetDirection::Write).codePoint(0x80), 0x00C7u);
}

TEST(ReadCharsetMaps, ABadHeaderIsAnsweredWithTheFileAndItsMessage) {
  // readCharsetMaps loads into the process-wide charsetMaps() and reports whether loading
  // succeeded, the bad file and a ready message. Clearing charsetMaps() after each round keeps one
  // round's maps from leaking into the next or into other tests.
  for (const char* badFile : {"readmaps.dat", "writmaps.dat"}) {
    ScratchDirectory dir;
    dir.write("readmaps.dat", mapFileBytes({}));
    dir.write("writmaps.dat", mapFileBytes({}));
    dir.write(badFile, mapFileBytes({}, "ibmpc"));
    CharsetMapsLoad load = readCharsetMaps(dir.path());
    EXPECT_FALSE(load.loaded) << badFile;
    EXPECT_EQ(load.badFile, badFile);
    EXPECT_EQ(load.message(), std::string("Invalid charset translation file ") + badFile + ".\n");
    charsetMaps().clear();
  }
  ScratchDirectory empty;  // missing files give no maps and no error
  CharsetMapsLoad load = readCharsetMaps(empty.path());
  EXPECT_TRUE(load.loaded);
  EXPECT_EQ(load.message(), "");
}

TEST(CharsetMaps, MapFilesThatAreDevicesOrFifosAreBadFiles) {
  // Without a writer a FIFO would make the open wait for ever; a device is
  // no map file either. Either is an error naming the file.
  for (const char* badFile : {"readmaps.dat", "writmaps.dat"}) {
    ScratchDirectory dir;
    dir.write("readmaps.dat", mapFileBytes({}));
    dir.write("writmaps.dat", mapFileBytes({}));
    for (bool fifo : {true, false}) {
      std::filesystem::remove(dir / badFile);
      if (fifo) {
        ASSERT_FALSE(testing::makeFifo(dir, badFile).empty());
      } else {
        std::filesystem::create_symlink(testing::kEndlessDevice, dir / badFile);
      }
      // The child is stopped after a bounded time, so a hanging open fails the case instead of
      // blocking. The expected text combines the bare file name with the reason.
      std::optional<std::string> outcome = testing::runBounded(20, [&dir] {
        CharsetMaps maps;
        std::string named;
        return maps.load(dir.path(), &named) ? std::string("loaded") : named;
      });
      ASSERT_TRUE(outcome.has_value()) << badFile << fifo;
      EXPECT_EQ(*outcome, std::string(badFile) + " (not a regular file)") << fifo;
    }
  }
}

TEST(ReadCharsetMaps, FillsTheProcessWideMaps) {
  ScratchDirectory dir;
  // The pair sets byte 0xE4 to 0 and 0x84. translateMessage takes the set name and level from the
  // header's "LATIN-1 2" and uses the process-wide maps, so the name's 0xE4 becomes 0x84. Clearing
  // before and after keeps other tests free of these maps.
  dir.write("readmaps.dat", mapFileBytes({makeMap(2, "LATIN-1", "IBMPC", {{0xE4, 0, 0x84}})}));
  charsetMaps().clear();
  readCharsetMaps(dir.path());
  MessageHeader h;
  testing::fillHeader(h, "LATIN-1 2", "K\xE4se", "", "", {});
  EXPECT_TRUE(translateMessage(h, CharsetDirection::Read));
  EXPECT_EQ(h.fromName, "K\x84se");
  charsetMaps().clear();
}

}  // namespace
}  // namespace vt
