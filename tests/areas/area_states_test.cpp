// veltlast.dat: the area states written at shut-down and restored at start.
#include "areas/area_states.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "base/little_endian.h"
#include "tests/support/area_fixture.h"
#include "tests/support/scratch_directory.h"

namespace vt {
namespace {

using testing::makeAreaRecord;
using testing::makeSeparator;
using testing::ScratchDirectory;

// One record as the file holds it.
std::string record(const std::string& tag, bool counted, bool unread, bool tagged,
                   uint32_t lastRead, uint32_t highest, uint32_t personal) {
  // Layout: byte 0 is the tag length, bytes 1 to 3 the counted, unread and tagged flags, bytes 4
  // to 15 three little-endian 32-bit numbers, and then the tag bytes with no terminator.
  unsigned char head[16] = {};
  head[0] = static_cast<unsigned char>(tag.size());
  head[1] = counted;
  head[2] = unread;
  head[3] = tagged;
  storeLe32(head + 4, lastRead);
  storeLe32(head + 8, highest);
  storeLe32(head + 12, personal);
  return std::string(reinterpret_cast<char*>(head), 16) + tag;
}

class AreaStatesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The state file is kept in the home directory, here the scratch folder.
    settings.homeDirectory = dir.path();
    // Index 0 is a separator; ALPHA, BETA and GAMMA are 1 to 3.
    areas.records.push_back(makeSeparator('A', "Group A"));
    for (const char* tag : {"ALPHA", "BETA", "GAMMA"}) {
      areas.records.push_back(makeAreaRecord(tag, kBaseJam, kKindEchomail, dir / tag));
    }
  }
  AreaRecord& area(int index) { return areas.at(index); }
  std::string fileName() const { return dir / "veltlast.dat"; }

  ScratchDirectory dir;
  Settings settings;
  AreaList areas;
};

TEST_F(AreaStatesTest, SavedStatesComeBackWithTheirOrder) {
  area(1).areaFlags |= kAreaCounted | kAreaHasUnread;
  area(1).lastRead = 5;
  area(1).highest = 9;
  area(1).personal = 2;
  area(3).areaFlags |= kAreaTagged;
  ASSERT_TRUE(saveAreaStates(areas, settings));
  // Separators have no record; the sort key is the position written.
  EXPECT_EQ(ScratchDirectory::read(fileName()), record("ALPHA", true, true, false, 5, 9, 2) +
                                                    record("BETA", false, false, false, 0, 0, 0) +
                                                    record("GAMMA", false, false, true, 0, 0, 0));
  // GAMMA is the third record written, so its sort key becomes 2.
  EXPECT_EQ(area(3).sortKey, 2);
  // No file with ".$$$" appended to the name is left after the save.
  EXPECT_FALSE(std::filesystem::exists(fileName() + ".$$$"));

  // Another order with BETA absent. Records are matched by tag, so GAMMA at 0 and ALPHA at 1 each
  // get their own state. Sort keys count only records that found an area: ALPHA gets 0, BETA finds
  // none, and GAMMA gets 1.
  AreaList fresh;
  fresh.records.push_back(makeAreaRecord("GAMMA", kBaseJam, kKindEchomail, "g"));
  fresh.records.push_back(makeAreaRecord("ALPHA", kBaseJam, kKindEchomail, "a"));
  EXPECT_EQ(loadAreaStates(fresh, settings), 2);
  EXPECT_EQ(fresh.at(1).lastRead, 5);
  EXPECT_EQ(fresh.at(1).highest, 9);
  EXPECT_EQ(fresh.at(1).personal, 2);
  EXPECT_EQ(fresh.at(1).areaFlags, kAreaCounted | kAreaHasUnread);
  EXPECT_EQ(fresh.at(1).sortKey, 0);
  // Only the tagged flag comes back for GAMMA, since its counted and unread bytes were 0.
  EXPECT_EQ(fresh.at(0).areaFlags, kAreaTagged);
  EXPECT_EQ(fresh.at(0).sortKey, 1);
}

TEST_F(AreaStatesTest, WithTheOptionOffNothingIsReadOrWritten) {
  // With keepLastRead off, saving still reports success but writes no file, and loading ignores
  // the existing file and answers 0.
  settings.keepLastRead = false;
  area(1).lastRead = 4;
  EXPECT_TRUE(saveAreaStates(areas, settings));
  EXPECT_FALSE(std::filesystem::exists(fileName()));
  dir.write("veltlast.dat", record("BETA", true, false, false, 3, 4, 0));
  EXPECT_EQ(loadAreaStates(areas, settings), 0);
  EXPECT_EQ(area(2).highest, 0);
}

TEST_F(AreaStatesTest, RecordsOfUnknownAreasAreSkippedAndTagsMatchWithoutCase) {
  dir.write("veltlast.dat", record("beta", true, false, false, 3, 4, 0) +
                                record("OLD.AREA.GONE", true, true, true, 7, 8, 9) +
                                record("alpha", true, true, false, 1, 6, 1));
  // The unknown record is skipped and takes no sort key, so "alpha" after it gets 1. Tags match
  // without regard to case.
  EXPECT_EQ(loadAreaStates(areas, settings), 2);
  EXPECT_EQ(area(2).highest, 4);
  EXPECT_EQ(area(2).sortKey, 0);
  EXPECT_EQ(area(1).highest, 6);
  EXPECT_EQ(area(1).personal, 1);
  EXPECT_EQ(area(1).sortKey, 1);
  // An area missing from the file keeps its zero state.
  EXPECT_EQ(area(3).highest, 0);
  EXPECT_EQ(area(3).sortKey, 0);
  EXPECT_EQ(area(3).areaFlags, 0);
}

TEST_F(AreaStatesTest, ADamagedFileIsReadUpToItsLastWholeRecord) {
  const std::string whole = record("ALPHA", true, false, false, 1, 2, 0);
  const std::string next = record("BETA", true, false, false, 3, 4, 0);
  struct Case {
    const char* name;
    std::string bytes;
  };
  // Each case follows a good ALPHA record: one record cut inside its 16-byte head, one cut after 2
  // tag bytes, one with tag length 0 and one with a 100-character tag. In all of them reading
  // stops there, so BETA is never applied, even when a whole BETA record follows.
  const Case cases[] = {
      {"cut in the head", whole + next.substr(0, 10)},
      {"cut in the tag", whole + next.substr(0, 18)},
      {"tag length 0", whole + record("", true, false, false, 3, 4, 0) + next},
      {"tag length 100", whole + record(std::string(100, 'X'), true, false, false, 3, 4, 0) + next},
  };
  for (const Case& c : cases) {
    // Results of the previous case are cleared so each case is judged on its own.
    for (int i = 1; i < areas.count(); ++i) {
      area(i).highest = 0;
      area(i).areaFlags = 0;
    }
    dir.write("veltlast.dat", c.bytes);
    EXPECT_EQ(loadAreaStates(areas, settings), 1) << c.name;
    EXPECT_EQ(area(1).highest, 2) << c.name;
    EXPECT_EQ(area(2).highest, 0) << c.name;
  }
}

TEST_F(AreaStatesTest, AFileThatCannotBeMadeIsReportedAndNothingElseIsTouched) {
  dir.write("veltlast.dat", "old");
  // A home directory that does not exist makes the file impossible to create; the old file in the
  // real home must keep its content.
  settings.homeDirectory = dir / "missing";
  EXPECT_FALSE(saveAreaStates(areas, settings));
  settings.homeDirectory = dir.path();
  EXPECT_EQ(ScratchDirectory::read(fileName()), "old");
}

}  // namespace
}  // namespace vt
