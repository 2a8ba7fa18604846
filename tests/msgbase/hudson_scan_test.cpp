/*
 * Checks the Hudson helpers that sit outside the message base class: the one-pass board counter
 * scanAllBoards, the helpers that choose the last-read and size-check directories, the factory
 * that builds a HudsonBase from an area, and the msgtxt.bbs size warning. Each test builds a small
 * base in a scratch directory with the fixture's buildHudson, writeHudson and writeLastRead, then
 * compares counts, paths or captured reports. The size-check tests capture reports by swapping the
 * report sink in SetUp and restoring the previous sink in TearDown.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "areas/hudson_board_scan.h"
#include "areas/hudson_paths.h"
#include "areas/hudson_size_check.h"
#include "areas/message_base_factory.h"
#include "config/area_record.h"
#include "config/report.h"
#include "config/settings.h"
#include "msgbase/hudson_base.h"
#include "tests/support/hudson_fixture.h"
#include "tests/support/scratch_directory.h"

namespace vt {
namespace {

using testing::HudsonMessage;
using testing::ScratchDirectory;

// Builds a live message that sets only a number and a board; every other field keeps the fixture's
// default.
HudsonMessage message(int number, int board) {
  HudsonMessage m;
  m.number = number;
  m.board = board;
  return m;
}

TEST(HudsonBoardScan, CountsEveryBoardAgainstTheUsersLastReadRecord) {
  ScratchDirectory dir;
  HudsonMessage gone = message(10, 5);
  gone.deleted = true;
  testing::HudsonFiles files =
      testing::buildHudson({message(7, 5), message(8, 3), gone, message(9, 5), message(11, 3)});
  // Records of boards 0 and 201 and of number 0 count for no board.
  files.index += std::string("\x0C\x00\x00\x0D\x00\xC9\x00\x00\x05", 9);
  testing::writeHudson(dir.path(), files);
  // User 1 has read up to number 8 on board 5 and up to 11 on board 3. Board 5 holds 7 and 9 (10
  // is deleted), so only 7 counts as read. Board 3 holds 8 and 11, and both count as read.
  testing::writeLastRead(dir.path(), 1, {{5, 8}, {3, 11}});

  HudsonBoardCounts counts;
  // With an empty last-read directory, lastread.bbs is taken from the base directory itself, as
  // the removal of dir/lastread.bbs further down shows.
  ASSERT_TRUE(scanAllBoards(dir.path(), "", 1, counts));
  EXPECT_EQ(counts.totalOf(5), 2u);
  EXPECT_EQ(counts.readOf(5), 1u);
  EXPECT_EQ(counts.totalOf(3), 2u);
  EXPECT_EQ(counts.readOf(3), 2u);
  uint32_t all = 0;
  // The sum over boards 1 to 200 is 4, so neither the deleted message nor the appended records add
  // to any board.
  for (int board = 1; board <= 200; ++board) all += counts.totalOf(board);
  EXPECT_EQ(all, 4u);
  EXPECT_EQ(counts.totalOf(0), 0u);
  EXPECT_EQ(counts.totalOf(201), 0u);

  // Another user, or no last-read file at all: nothing read, all counted.
  for (uint32_t user : {0u, 7u}) {
    // The same counts object is reused across scans, so each scan must reset both totals and reads
    // rather than add to them.
    ASSERT_TRUE(scanAllBoards(dir.path(), "", user, counts));
    EXPECT_EQ(counts.totalOf(5), 2u);
    EXPECT_EQ(counts.readOf(5), 0u);
  }
  std::filesystem::remove(dir / "lastread.bbs");
  ASSERT_TRUE(scanAllBoards(dir.path(), "", 1, counts));
  EXPECT_EQ(counts.totalOf(5), 2u);
  EXPECT_EQ(counts.readOf(5), 0u);

  std::filesystem::remove(dir / "msgidx.bbs");
  // Without msgidx.bbs the scan fails and leaves the counts at zero, not at the values from the
  // previous scan.
  EXPECT_FALSE(scanAllBoards(dir.path(), "", 1, counts));
  EXPECT_EQ(counts.totalOf(5), 0u);
}

TEST(HudsonBoardScan, AreaFormUsesTheConfiguredLastReadDirectory) {
  ScratchDirectory base, lastRead;
  testing::writeHudson(base.path(), {message(7, 5), message(9, 5)});
  testing::writeLastRead(lastRead.path(), 2, {{5, 7}});
  AreaRecord area;
  area.path = base.path();
  area.board = 5;
  area.setBaseType(kBaseHudson);
  Settings settings;
  settings.hudsonUserNumber = 2;
  settings.hudsonBasePath = "LASTREAD-DIR";
  // The replacement key matches regardless of case: the key is lower case and the configured path
  // upper case. The result becomes the last-read directory, while area.path stays the data
  // directory.
  settings.pathReplacements = {{"lastread-dir", lastRead.path()}};
  HudsonBoardCounts counts;
  ASSERT_TRUE(scanAllBoards(area, settings, counts));
  EXPECT_EQ(counts.totalOf(5), 2u);
  EXPECT_EQ(counts.readOf(5), 1u);
}

TEST(HudsonPaths, ReplacementsApplyInListOrderToTheBasePathOnly) {
  struct Case {
    std::string basePath;
    std::string hudsonPath;
    std::vector<TextPair> replacements;
    std::string lastReadDirectory;  // for an area whose path is /area
    std::string sizeCheckDirectory;
  };
  // With an empty hudsonBasePath, the last-read directory falls back to the area path and the size
  // check uses hudsonPath unchanged, so the /hudson pair is not applied. A non-empty base path
  // serves both, after the pairs run in order, each on the previous result. Keys match without
  // regard to case. The backslash pair replaces every backslash, and a pair with an empty key
  // changes nothing.
  const Case cases[] = {
      {"", "", {}, "/area", ""},
      {"", "/hudson", {{"/hudson", "/other"}}, "/area", "/hudson"},
      {"/bbs/msg", "/hudson", {}, "/bbs/msg", "/bbs/msg"},
      {"C:\\BBS\\MSG", "", {{"c:\\bbs", "/srv/bbs"}, {"\\", "/"}}, "/srv/bbs/MSG", "/srv/bbs/MSG"},
      {"/a", "", {{"/a", "/b"}, {"/b", "/c"}}, "/c", "/c"},
      {"/a", "", {{"", "/x"}}, "/a", "/a"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.basePath);
    Settings settings;
    settings.hudsonBasePath = c.basePath;
    settings.hudsonPath = c.hudsonPath;
    settings.pathReplacements = c.replacements;
    AreaRecord area;
    area.path = "/area";
    EXPECT_EQ(hudsonLastReadDirectory(area, settings), c.lastReadDirectory);
    EXPECT_EQ(hudsonMessageBaseDirectory(settings), c.sizeCheckDirectory);
  }
}

TEST(HudsonPaths, ReplacementsThatWouldGrowThePathTooLongAreNotApplied) {
  // Each "a" -> "aa" pair doubles the path: 24 of them would build 16
  // million characters. The work stops at the path length limit and the
  // configured path is used as it is.
  Settings settings;
  settings.hudsonBasePath = "/a";
  settings.pathReplacements.assign(24, TextPair{"a", "aa"});
  AreaRecord area;
  area.path = "/area";
  EXPECT_EQ(hudsonLastReadDirectory(area, settings), "/a");
  EXPECT_EQ(hudsonMessageBaseDirectory(settings), "/a");
  // Seven doublings take the single 'a' to 2^7 = 128 characters, which is still within the limit,
  // so the replaced path is returned.
  settings.pathReplacements.resize(7);  // 128 characters fit
  EXPECT_EQ(hudsonMessageBaseDirectory(settings), "/" + std::string(128, 'a'));
}

TEST(HudsonPaths, FactoryBuildsTheBoardOfTheAreaWithTheConfiguredUser) {
  ScratchDirectory base, lastRead;
  testing::writeHudson(base.path(), {message(7, 12), message(8, 12)});
  testing::writeLastRead(lastRead.path(), 4, {{12, 8}});
  AreaRecord area;
  area.path = base.path();
  area.board = 12;
  area.setBaseType(kBaseHudson);
  area.setKind(kKindNetmail);
  Settings settings;
  settings.hudsonUserNumber = 4;
  settings.hudsonBasePath = lastRead.path();
  // The board and data path come from the area, the last-read directory from hudsonBasePath, and
  // the user from hudsonUserNumber.
  std::unique_ptr<MessageBase> made = createMessageBase(area, settings);
  ASSERT_NE(made, nullptr);
  auto* hudson = dynamic_cast<HudsonBase*>(made.get());
  ASSERT_NE(hudson, nullptr);
  EXPECT_EQ(hudson->board(), 12);
  EXPECT_EQ(hudson->path(), base.path());
  EXPECT_EQ(hudson->lastReadDirectory(), lastRead.path());
  EXPECT_EQ(made->userKey(), 4u);
  EXPECT_EQ(made->areaKind(), kKindNetmail);
  uint32_t count = 0, last = 0;
  // scanArea reports the last-read position as an index on the board. User 4 read up to number 8,
  // which is the second message on board 12, so last is 2, not 8.
  ASSERT_TRUE(made->scanArea(count, last));
  EXPECT_EQ(count, 2u);
  EXPECT_EQ(last, 2u);
}

class HudsonSizeCheck : public ::testing::Test {
 protected:
  void SetUp() override {
    // Records the message of every report while the test runs; TearDown puts the previous sink
    // back so later tests report as before.
    previous_ = setReportSink([this](const Report& r) { reports_.push_back(r.message); });
  }
  void TearDown() override { setReportSink(previous_); }
  ReportSink previous_;
  std::vector<Text> reports_;
};

TEST_F(HudsonSizeCheck, WarnsOnlyAboveTheLimit) {
  struct Case {
    std::string name;
    int64_t size;  // -1: no msgtxt.bbs
    uint32_t limit;
    bool warned;
  };
  // Only a size strictly above the limit warns: 5000 of 5000 is silent and 5001 warns. A missing
  // file, or an empty file with a zero limit, is silent as well.
  const Case cases[] = {
      {"exactly the limit", 5000, 5000, false},
      {"one byte more", 5001, 5000, true},
      {"below", 10, 5000, false},
      {"no file", -1, 0, false},
      {"empty file, zero limit", 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reports_.clear();
    ScratchDirectory dir;
    if (c.size >= 0) {
      dir.write("msgtxt.bbs", "");
      // resize_file gives the file its exact byte count without writing any content.
      std::filesystem::resize_file(dir / "msgtxt.bbs", static_cast<uintmax_t>(c.size));
    }
    Settings settings;
    settings.hudsonPath = dir.path();
    settings.hudsonSizeWarning = c.limit;
    EXPECT_EQ(checkHudsonTextSize(settings), c.warned);
    EXPECT_EQ(reports_,
              c.warned ? std::vector<Text>{Text::HudsonSizeWarning} : std::vector<Text>{});
  }
}

TEST_F(HudsonSizeCheck, LooksAtTheConfiguredBaseAndNothingElse) {
  ScratchDirectory base, other;
  base.write("msgtxt.bbs", std::string(100, 'x'));
  other.write("msgtxt.bbs", std::string(10, 'x'));
  Settings settings;
  settings.hudsonSizeWarning = 50;
  EXPECT_FALSE(checkHudsonTextSize(settings));  // no Hudson base configured
  settings.hudsonPath = other.path();
  EXPECT_FALSE(checkHudsonTextSize(settings));
  // Once set, hudsonBasePath takes priority over hudsonPath. Base holds 100 bytes against the
  // 50-byte limit, while other holds only 10.
  settings.hudsonBasePath = "%BASE%";
  settings.pathReplacements = {{"%base%", base.path()}};
  EXPECT_TRUE(checkHudsonTextSize(settings));  // the base path wins
  // The default warning limit is 16000000 bytes. The single report collected in this test comes
  // from the base-path check.
  EXPECT_EQ(Settings().hudsonSizeWarning, 16000000u);
  EXPECT_EQ(reports_, std::vector<Text>{Text::HudsonSizeWarning});
}

}  // namespace
}  // namespace vt
