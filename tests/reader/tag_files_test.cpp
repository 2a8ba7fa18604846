// Tag files: saving the tags with a comment and loading them back.
#include "reader/tag_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/area_fixture.h"
#include "tests/support/scratch_directory.h"

namespace vt {
namespace {

using testing::makeAreaRecord;
using testing::makeSeparator;
using testing::ScratchDirectory;

// Each test starts from an area list whose entry 0 is a separator and entries 1 to 3 are echomail
// areas with the tags NETMAIL, FIDO.TEST and LOCAL.NOTES; dir is an empty scratch folder for the
// tag files.
class TagFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    areas.records.push_back(makeSeparator('A', "Group"));
    for (const char* tag : {"NETMAIL", "FIDO.TEST", "LOCAL.NOTES"}) {
      areas.records.push_back(makeAreaRecord(tag, kBaseJam, kKindEchomail, tag));
    }
  }
  bool tagged(int index) const { return (areas.at(index).areaFlags & kAreaTagged) != 0; }

  ScratchDirectory dir;
  AreaList areas;
};

TEST_F(TagFilesTest, SavedTagsLoadBack) {
  areas.at(1).areaFlags |= kAreaTagged;
  areas.at(3).areaFlags |= kAreaTagged;
  const std::string path = dir / "set.tag";
  ASSERT_TRUE(saveTagFile(areas, path, "my favourites"));
  // The comment goes after "; " on the first line, then one tag per line for each tagged area, in
  // list order; tagFileComment gives the comment back without the "; ".
  EXPECT_EQ(ScratchDirectory::read(path), "; my favourites\nNETMAIL\nLOCAL.NOTES\n");
  // No file named as the tag file plus ".$$$" is left behind once the save has succeeded.
  EXPECT_FALSE(std::filesystem::exists(path + ".$$$"));
  EXPECT_EQ(tagFileComment(path), "my favourites");

  // Area 1 loses its tag and area 2 gains one, so the load must both set a bit the file lists and
  // clear one it does not.
  areas.at(1).areaFlags &= static_cast<uint8_t>(~kAreaTagged);
  areas.at(2).areaFlags |= kAreaTagged;
  ASSERT_TRUE(loadTagFile(areas, path));
  EXPECT_TRUE(tagged(1));
  EXPECT_FALSE(tagged(2)) << "loading clears the tags first";
  EXPECT_TRUE(tagged(3));
}

TEST_F(TagFilesTest, TagsAreMatchedWithoutCaseAndLinesAreReadUpToTheirFirstWord) {
  // Only "netmail" and "local.notes;comment" can tag here: CRLF ends are accepted, while the empty
  // line, the ";LOCAL.NOTES" comment, the unknown tag and the 200-character line match no area.
  const std::string path =
      dir.write("lower.tag",
                "; written by hand\r\nnetmail\r\n\r\n  fido.test\n;LOCAL.NOTES\n"
                "local.notes;comment\nUNKNOWN.AREA\n" +
                    std::string(200, 'X') + "\n");
  ASSERT_TRUE(loadTagFile(areas, path));
  EXPECT_TRUE(tagged(1));
  EXPECT_FALSE(tagged(2)) << "a line that starts with a blank is skipped";
  EXPECT_TRUE(tagged(3));
  EXPECT_FALSE(tagged(0)) << "separators are never tagged";
}

TEST_F(TagFilesTest, AFileThatDoesNotOpenChangesNothing) {
  areas.at(2).areaFlags |= kAreaTagged;
  EXPECT_FALSE(loadTagFile(areas, dir / "missing.tag"));
  EXPECT_TRUE(tagged(2));
  EXPECT_FALSE(tagFileComment(dir / "missing.tag"));
  // Saving into a folder that does not exist returns false as well.
  EXPECT_FALSE(saveTagFile(areas, dir / "no/such/dir/set.tag", "x"));
}

TEST_F(TagFilesTest, TagSetsLiveInTheHomeDirectoryAndCommentsAreShownSafely) {
  Settings settings;
  settings.homeDirectory = dir.path();
  // Set number N gives veltrmN.tag in the home directory, or in "./" when the home directory is
  // empty.
  EXPECT_EQ(tagSetFileName(settings, 3), dir / "veltrm3.tag");
  settings.homeDirectory.clear();
  EXPECT_EQ(tagSetFileName(settings, 0), "./veltrm0.tag");
  // Each control byte and 0x7F in the comment is shown as '?'; the printable bytes stay as they
  // are.
  const std::string path = dir.write("hostile.tag", ";\x08\x1b[2Jbad\x7f comment\n");
  EXPECT_EQ(tagFileComment(path), "??[2Jbad? comment");
}

}  // namespace
}  // namespace vt
