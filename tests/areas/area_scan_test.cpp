// The count and personal-mail scans of the area list on real bases of every
// format, catching an area up, and the area selections of the start-up passes
// and the semaphore entries.
#include "areas/area_scan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "areas/message_base_factory.h"
#include "areas/semaphore_entries.h"
#include "config/keywords.h"
#include "tests/support/area_fixture.h"
#include "tests/support/scratch_directory.h"

namespace vt {
namespace {

using testing::makeAreaRecord;
using testing::makeSeparator;
using testing::ScratchDirectory;

constexpr const char* kUser = "Demo Sysop";

class AreaScanTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Two identities, so mail to either name can count as personal.
    settings.identities.push_back({kUser, {}});
    settings.identities.push_back({"Demo Point", {}});
    settings.hudsonPath = dir / "hudson";
    // Hudson areas share this one base folder, created empty once; HUDSON.AREA below passes 7 as
    // its board.
    testing::makeEmptyHudson(settings.hudsonPath);
  }

  // One area of each format with ten messages: 2, 7 and 9 are to the user
  // (9 in other letter case), 8 to the second name, the rest to others; the
  // last-read pointer stands on message 5.
  void addFormats() {
    areas.records.push_back(makeSeparator('A', "All formats"));
    areas.records.push_back(makeAreaRecord("MSG.AREA", kBaseMsg, kKindNetmail, dir / "msg"));
    areas.records.push_back(
        makeAreaRecord("HUDSON.AREA", kBaseHudson, kKindEchomail, settings.hudsonPath, 7));
    areas.records.push_back(makeAreaRecord("JAM.AREA", kBaseJam, kKindEchomail, dir / "jam"));
    areas.records.push_back(
        makeAreaRecord("SQUISH.AREA", kBaseSquish, kKindEchomail, dir / "squish"));
    std::filesystem::create_directories(dir / "msg");
    // Index 0 is the separator, so posting starts at 1.
    for (int i = 1; i < areas.count(); ++i) {
      const AreaRecord& area = areas.at(i);
      ASSERT_TRUE(testing::postMessages(area, settings, 10, [](int n) {
        if (n == 2 || n == 7) return std::string(kUser);
        if (n == 9) return std::string("DEMO SYSOP");
        if (n == 8) return std::string("Demo Point");
        return "Reader " + std::to_string(n);
      })) << area.tag;
      ASSERT_TRUE(testing::setLastReadIndex(area, settings, 5)) << area.tag;
    }
  }

  std::vector<int> allIndices() const {
    std::vector<int> indices;
    for (int i = 0; i < areas.count(); ++i) indices.push_back(i);
    return indices;
  }

  ScratchDirectory dir;
  Settings settings;
  AreaList areas;
};

class RecordingObserver : public ScanObserver {
 public:
  // aborted turns true once progress has been called abortAfter times; with -1 it stays false.
  bool aborted() override { return abortAfter >= 0 && progressCalls >= abortAfter; }
  void progress(int current, int total, const AreaRecord& area) override {
    ++progressCalls;
    lastCurrent = current;
    lastTotal = total;
    tags.push_back(area.tag);
  }
  // Only the tag of each area that fails to open is kept; the error code and text are ignored.
  void openFailed(const AreaRecord& area, uint32_t, const std::string&) override {
    failed.push_back(area.tag);
  }
  int abortAfter = -1;
  int progressCalls = 0;
  int lastCurrent = 0;
  int lastTotal = 0;
  std::vector<std::string> tags;
  std::vector<std::string> failed;
};

TEST_F(AreaScanTest, CountScanTakesTheNumbersTheBasesReport) {
  addFormats();
  RecordingObserver observer;
  // Four areas are counted; the separator at index 0 is among the indices but is not scanned.
  EXPECT_EQ(scanAreas(areas, settings, ScanKind::Count, allIndices(), &observer), 4);
  for (int i = 1; i < areas.count(); ++i) {
    const AreaRecord& area = areas.at(i);
    // lastRead 5 below highest 10 leaves unread mail, so kAreaHasUnread is set along with
    // kAreaCounted. A count scan does not count personal mail, so personal stays 0.
    EXPECT_EQ(area.lastRead, 5) << area.tag;
    EXPECT_EQ(area.highest, 10) << area.tag;
    EXPECT_EQ(area.personal, 0) << area.tag;
    EXPECT_EQ(area.areaFlags & (kAreaCounted | kAreaHasUnread), kAreaCounted | kAreaHasUnread)
        << area.tag;
  }
  EXPECT_FALSE(areas.at(0).areaFlags & kAreaCounted) << "separators are not scanned";
  EXPECT_EQ(observer.tags.size(), 4u);
  // The last progress call reports the final position, with current equal to total.
  EXPECT_EQ(observer.lastCurrent, observer.lastTotal);
  EXPECT_TRUE(observer.failed.empty());
}

TEST_F(AreaScanTest, PersonalScanCountsUnreadMailToEitherUserName) {
  addFormats();
  scanAreas(areas, settings, ScanKind::Personal, allIndices());
  for (int i = 1; i < areas.count(); ++i) {
    const AreaRecord& area = areas.at(i);
    // Messages 7, 8 and 9 come after the last-read one; 2 does not.
    EXPECT_EQ(area.personal, 3) << area.tag;
    EXPECT_EQ(area.lastRead, 5) << area.tag;
    EXPECT_EQ(area.highest, 10) << area.tag;
    EXPECT_TRUE(area.areaFlags & kAreaCounted) << area.tag;
  }
}

TEST_F(AreaScanTest, AnAreaWhoseBaseDoesNotOpenKeepsItsNumbersAndShowsAsUncounted) {
  // A JAM base whose directory does not exist cannot be made.
  areas.records.push_back(makeAreaRecord("GONE", kBaseJam, kKindNetmail, dir / "no/such/base"));
  // Nothing in the setup creates a base at either path, so both areas are expected to fail to
  // open.
  areas.records.push_back(makeAreaRecord("WILDCAT", kBaseWildcat, kKindEchomail, dir / "w"));
  // Every record starts in a counted state with unread mail, so the test can see which fields the
  // failed scan changes.
  for (auto& area : areas.records) {
    area->lastRead = 3;
    area->highest = 8;
    area->personal = 1;
    area->areaFlags = kAreaCounted | kAreaHasUnread;
  }
  RecordingObserver observer;
  // 0 returned means no area was counted.
  EXPECT_EQ(scanAreas(areas, settings, ScanKind::Count, allIndices(), &observer), 0);
  EXPECT_EQ(observer.failed, (std::vector<std::string>{"GONE", "WILDCAT"}));
  for (auto& area : areas.records) {
    EXPECT_EQ(area->lastRead, 3);
    EXPECT_EQ(area->highest, 8);
    EXPECT_EQ(area->personal, 1);
    // The failed open clears only kAreaCounted; the numbers stay as they were.
    EXPECT_FALSE(area->areaFlags & kAreaCounted);
  }
}

TEST_F(AreaScanTest, TheObserverCanStopTheScan) {
  addFormats();
  RecordingObserver observer;
  // The observer reports aborted after its second progress call, so indices 1 and 2 are counted
  // and index 3 is not.
  observer.abortAfter = 2;
  EXPECT_EQ(scanAreas(areas, settings, ScanKind::Count, allIndices(), &observer), 2);
  EXPECT_FALSE(areas.at(3).areaFlags & kAreaCounted);
}

TEST_F(AreaScanTest, CatchingUpStoresTheLastReadPointerInTheBase) {
  addFormats();
  for (int i = 1; i < areas.count(); ++i) {
    AreaRecord& area = areas.at(i);
    area.areaFlags |= kAreaHasUnread;
    // 99 is a non-zero start, so the check below proves catchUpArea writes kErrorNone.
    uint32_t error = 99;
    ASSERT_TRUE(catchUpArea(area, settings, error)) << area.tag;
    EXPECT_EQ(error, kErrorNone);
    EXPECT_EQ(area.lastRead, 10) << area.tag;
    EXPECT_EQ(area.highest, 10) << area.tag;
    // Catching up raises lastRead to highest, sets kAreaCounted and clears kAreaHasUnread.
    EXPECT_EQ(area.areaFlags & (kAreaCounted | kAreaHasUnread), kAreaCounted) << area.tag;
  }
  // A fresh count through the bases sees the stored pointers.
  for (int i = 1; i < areas.count(); ++i) areas.at(i).lastRead = 0;
  // lastRead was zeroed in memory, so a 10 after this scan can only come from the bases.
  scanAreas(areas, settings, ScanKind::Count, allIndices());
  for (int i = 1; i < areas.count(); ++i) {
    EXPECT_EQ(areas.at(i).lastRead, 10) << areas.at(i).tag;
    EXPECT_FALSE(areas.at(i).areaFlags & kAreaHasUnread) << areas.at(i).tag;
  }
}

TEST_F(AreaScanTest, CatchingUpAnAreaThatDoesNotOpenChangesNothing) {
  auto area = makeAreaRecord("GONE", kBaseJam, kKindNetmail, dir / "no/such/base");
  area->lastRead = 2;
  area->highest = 4;
  uint32_t error = kErrorNone;
  EXPECT_FALSE(catchUpArea(*area, settings, error));
  // A failed catch-up reports a non-zero error and leaves the record's numbers untouched.
  EXPECT_NE(error, kErrorNone);
  EXPECT_EQ(area->lastRead, 2);
  EXPECT_EQ(area->highest, 4);
}

TEST_F(AreaScanTest, PatternListsChooseTheStartUpAreas) {
  for (const char* tag : {"FIDO.TEST", "FIDO.SPAM", "FIDO.SPAMFREE", "LOCAL.NOTES"}) {
    // Areas at indices 0 to 3, then a separator at 4 that no pattern selects.
    areas.records.push_back(makeAreaRecord(tag, kBaseJam, kKindEchomail, dir / tag));
  }
  areas.records.push_back(makeSeparator('A', "separator"));
  struct Case {
    std::vector<std::string> include, excluded, reincluded;
    std::vector<int> expected;
  };
  // Each case gives include, exclude and re-include patterns with the expected indices. Matching
  // ignores case, so "fido.*" takes the three FIDO areas. An exclusion drops matches even of a tag
  // named outright, so LOCAL.NOTES is lost. A re-inclusion restores some of the dropped ones, as
  // "*FREE" brings back FIDO.SPAMFREE. No include pattern selects nothing, and even "*" skips the
  // separator.
  const Case cases[] = {
      {{}, {}, {}, {}},
      {{"*"}, {}, {}, {0, 1, 2, 3}},
      {{"fido.*"}, {}, {}, {0, 1, 2}},
      {{"FIDO.*"}, {"*SPAM*"}, {}, {0}},
      {{"FIDO.*"}, {"*SPAM*"}, {"*FREE"}, {0, 2}},
      {{"LOCAL.NOTES", "FIDO.TEST"}, {"LOCAL.*"}, {}, {0}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(selectAreasByPatterns(areas, c.include, c.excluded, c.reincluded), c.expected);
  }
}

TEST_F(AreaScanTest, SemaphoreEntriesSelectTheirAreas) {
  areas.records.push_back(makeSeparator('N', "Netmail"));
  areas.records.push_back(makeAreaRecord("NETMAIL", kBaseMsg, kKindNetmail, dir / "n"));
  areas.records.push_back(makeAreaRecord("FIDO.TEST", kBaseJam, kKindEchomail, dir / "f"));
  areas.records.push_back(makeAreaRecord("LOCAL", kBaseJam, kKindLocal, dir / "l"));
  // The file holds a comment line, a blank line, a trailing comment, an unknown tag and a repeated
  // tag in other case. The expected {3, 2} shows that file order is kept, case is ignored and the
  // repeated LOCAL is not added twice.
  const std::string tags = dir.write("tags.lst",
                                     "; areas to scan\n\nlocal  ; comment\nNOPE\n"
                                     "fido.test\nLOCAL\n");
  struct Case {
    SemaphoreEntry entry;
    SemaphoreAction action;
    std::vector<int> expected;
  };
  // kAll chooses every area but the separator. In a personal scan kEcho and kNet choose by kind,
  // so the local area is in neither. A missing tag file still means a recount but selects no
  // areas, and an unknown kind is ignored.
  const Case cases[] = {
      // Files the editor leaves for the tosser after saving, not acted on.
      {{word::kNetScan, "f", 0, ""}, SemaphoreAction::None, {}},
      {{word::kEchoScan, "f", 0, ""}, SemaphoreAction::None, {}},
      {{word::kScan, "f", word::kAll, ""}, SemaphoreAction::Recount, {1, 2, 3}},
      {{word::kPmScan, "f", word::kEcho, ""}, SemaphoreAction::PersonalCount, {2}},
      {{word::kPmScan, "f", word::kNet, ""}, SemaphoreAction::PersonalCount, {1}},
      {{word::kScan, "f", kSemaphoreAreaFile, tags}, SemaphoreAction::Recount, {3, 2}},
      {{word::kScan, "f", kSemaphoreAreaFile, dir / "missing.lst"}, SemaphoreAction::Recount, {}},
      {{word::kExitNow, "f", 0, ""}, SemaphoreAction::Exit, {}},
      {{0x1234, "f", 0, ""}, SemaphoreAction::None, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(semaphoreAction(c.entry), c.action) << c.entry.kind;
    EXPECT_EQ(semaphoreAreas(areas, c.entry), c.expected) << c.entry.kind;
  }
}

}  // namespace
}  // namespace vt
