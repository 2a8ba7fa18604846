// The semaphore scan of the idle task: files acted on at the interval and
// deleted afterwards, and EXITNOW ending the area list cleanly.
#include "shell/semaphore_scan.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "config/area_list.h"
#include "config/key_bindings.h"
#include "config/key_events.h"
#include "config/keywords.h"
#include "config/settings.h"
#include "platform/console/headless_console.h"
#include "reader/area_list.h"
#include "reader/screen_commands.h"
#include "tests/support/area_fixture.h"
#include "tests/support/scratch_directory.h"
#include "ui/event.h"
#include "ui/exit_request.h"
#include "ui/keyboard.h"
#include "ui/screen.h"

namespace vt {
namespace {

using testing::ScratchDirectory;

// The fixture sets up an 80x25 headless console behind a TScreen and one JAM echomail area holding
// four messages to All. It uses a scan interval of 2 and three semaphore entries: scan all areas,
// a personal scan whose tag file does not exist, and exit now. TearDown undoes each global so the
// next test starts clean.
class SemaphoreScanTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto owned = std::make_unique<platform::HeadlessConsole>(80, 25);
    console = owned.get();
    screen = std::make_unique<TScreen>(std::move(owned));
    initKeyboard();
    // After more than 500 empty reads, Esc and another key are typed so that a waiting screen
    // cannot hang the test.
    console->setWhenInputEmpty([this](platform::HeadlessConsole& c) {
      if (++emptyReads > 500) c.typeKeys({kbEsc, 0x1011});
    });
    resetSettings(dir.path(), 80);
    areaList().clear();
    clearExitRequest();
    // The scanner is reset so that a previous test's last-scan time does not delay the first tick
    // here.
    semaphoreScanner().reset();
    std::filesystem::create_directories(dir / "bases");
    auto area = testing::makeAreaRecord("FIDO.TEST", kBaseJam, kKindEchomail, dir / "bases/fido");
    ASSERT_TRUE(
        testing::postMessages(*area, settings(), 4, [](int) { return std::string("All"); }));
    areaList().records.push_back(std::move(area));
    Settings& s = settings();
    s.semaphoreInterval = 2;
    s.semaphoreEntries.push_back({word::kScan, dir / "scan.sem", word::kAll, ""});
    s.semaphoreEntries.push_back(
        {word::kPmScan, dir / "pm.sem", kSemaphoreAreaFile, dir / "missing-tags.lst"});
    s.semaphoreEntries.push_back({word::kExitNow, dir / "exit.sem", 0, ""});
  }
  void TearDown() override {
    setIdleTask(nullptr);
    setEventSource(nullptr);
    clearBindings();
    clearExitRequest();
    semaphoreScanner().reset();
    areaList().clear();
    resetSettings("", 80);
    doneKeyboard();
    screen.reset();
  }
  // This is true once a scan has counted the only area.
  bool counted() const { return (areaList().at(0).areaFlags & kAreaCounted) != 0; }

  ScratchDirectory dir;
  std::unique_ptr<TScreen> screen;
  platform::HeadlessConsole* console = nullptr;
  int emptyReads = 0;
};

TEST_F(SemaphoreScanTest, ARecountFileIsProcessedAtTheIntervalAndDeleted) {
  SemaphoreScanner& scanner = semaphoreScanner();
  // Ticks are in milliseconds: the first at 10000 scans at once, so the next is due at 12000, and
  // 11999 is one short. The highest of 4 comes from the four posted messages.
  EXPECT_TRUE(scanner.tick(10'000)) << "the first scan runs at once";
  const std::string file = dir.write("scan.sem", "");
  EXPECT_FALSE(scanner.tick(11'999)) << "two seconds have not passed";
  EXPECT_TRUE(std::filesystem::exists(file));
  EXPECT_FALSE(counted());
  EXPECT_TRUE(scanner.tick(12'000));
  EXPECT_FALSE(std::filesystem::exists(file));
  EXPECT_TRUE(counted());
  EXPECT_EQ(areaList().at(0).highest, 4);
  EXPECT_FALSE(exitRequested());
}

// The tag file is missing, so no area is selected, yet the semaphore file is still removed.
TEST_F(SemaphoreScanTest, AnEntryWhoseTagFileCannotBeReadSelectsNothingAndIsDeleted) {
  const std::string file = dir.write("pm.sem", "");
  semaphoreScanner().scanOnce();
  EXPECT_FALSE(std::filesystem::exists(file));
  EXPECT_FALSE(counted());
}

// A relative semaphore name resolves against the directory given to resetSettings.
TEST_F(SemaphoreScanTest, ARelativeNameIsInTheHomeDirectory) {
  settings().semaphoreEntries = {{word::kScan, "relative.sem", word::kAll, ""}};
  const std::string file = dir.write("relative.sem", "");  // the home directory
  semaphoreScanner().scanOnce();
  EXPECT_FALSE(std::filesystem::exists(file));
  EXPECT_TRUE(counted());
}

// These kinds are left for another program, so the files stay and nothing is counted.
TEST_F(SemaphoreScanTest, FilesLeftForTheTosserAreNotTaken) {
  settings().semaphoreEntries.push_back({word::kEchoScan, dir / "echo.sem", 0, ""});
  settings().semaphoreEntries.push_back({word::kNetScan, dir / "net.sem", 0, ""});
  const std::string echo = dir.write("echo.sem", "");
  const std::string net = dir.write("net.sem", "");
  semaphoreScanner().scanOnce();
  EXPECT_TRUE(std::filesystem::exists(echo));
  EXPECT_TRUE(std::filesystem::exists(net));
  EXPECT_FALSE(counted());
}

TEST_F(SemaphoreScanTest, AnIntervalOfZeroTurnsTheScanOff) {
  settings().semaphoreInterval = 0;
  const std::string file = dir.write("scan.sem", "");
  EXPECT_FALSE(semaphoreScanner().tick(100'000));
  EXPECT_TRUE(std::filesystem::exists(file));
}

TEST_F(SemaphoreScanTest, ExitNowEndsTheAreaListAtTheNextIdleMoment) {
  clearBindings();
  addDefaultBindings();
  installKeyBindingEvents();
  // The static is reachable from the capture-less idle lambda; each idle call advances 20 ms, and
  // the first tick scans at once.
  static uint64_t now = 0;
  now = 50'000;
  setIdleTask([] {
    now += 20;
    semaphoreScanner().tick(now);
  });
  const std::string file = dir.write("exit.sem", "");
  std::unique_ptr<TAreaListScreen> list = makeMainAreaList();
  // No key is typed: the list waits, the idle task finds the file and the
  // wait ends with the exit request.
  EXPECT_EQ(runAreaList(*list), cmQuit);
  EXPECT_TRUE(exitRequested());
  EXPECT_FALSE(std::filesystem::exists(file));
  // At most two empty reads shows the list ended through the exit request, not through the Esc
  // typed after 500 reads.
  EXPECT_LE(emptyReads, 2);
}

// While the modal flag is set, or in the editor context, the event is held back. The reader
// context takes it once, and the request itself stays set.
TEST_F(SemaphoreScanTest, TheExitRequestWaitsWhileADialogOrTheEditorWaits) {
  requestExit();
  setModalFlag(true);
  EXPECT_FALSE(takeExitEvent(kAreaListContext));
  setModalFlag(false);
  EXPECT_FALSE(takeExitEvent(kEditorContext));
  EXPECT_TRUE(takeExitEvent(kReaderContext));
  EXPECT_FALSE(takeExitEvent(kAreaListContext)) << "delivered once";
  EXPECT_TRUE(exitRequested());
}

}  // namespace
}  // namespace vt
