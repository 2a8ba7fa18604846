// Test fixture: the area list on a headless console with the shipped
// language file, the default key bindings, a main status line and a demo
// area list of two groups.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "config/area_list.h"
#include "config/key_bindings.h"
#include "config/key_events.h"
#include "config/language.h"
#include "config/settings.h"
#include "platform/console/headless_console.h"
#include "reader/area_list.h"
#include "tests/support/area_fixture.h"
#include "tests/support/scratch_directory.h"
#include "ui/event.h"
#include "ui/exit_request.h"
#include "ui/key_codes.h"
#include "ui/keyboard.h"
#include "ui/screen.h"
#include "ui/status_line.h"

namespace vt::testing {

inline constexpr uint16_t kCtrlQ = 0x1011;  // areaQuit
inline constexpr uint16_t kAltC = 0x2E00;   // areaMarkRead
inline constexpr uint16_t kAltM = 0x3200;   // areaTagMenu
inline constexpr uint16_t kAltR = 0x1300;   // areaTagsLoad
inline constexpr uint16_t kAltW = 0x1100;   // areaTagsSave

// Each character is put under the same high byte 0x1E, so '1' (0x31) becomes 0x1E31 and only the
// low byte depends on c.
inline uint16_t charCode(char c) {
  return static_cast<uint16_t>(0x1E00 | static_cast<uint8_t>(c));
}

class AreaListFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    loadLanguage();
    // Settings point at the scratch directory, so files written by the list, such as tag sets,
    // land in the folder the tests read.
    resetSettings(dir.path(), 80);
    settings().identities.push_back({"Demo Sysop", {}});
    areaList().clear();
    clearBindings();
    addDefaultBindings();
    installKeyBindingEvents();
    // -1 starts each test with no current area; the picker test checks that it is still -1
    // afterwards.
    setCurrentArea(-1);
    clearExitRequest();
    useScreen(80, 24);
  }
  void TearDown() override {
    // The list goes first, and the global status-line pointer is cleared before the line it points
    // at is freed; the keyboard and the screen are released last.
    list.reset();
    setEventSource(nullptr);
    setMainStatusLine(nullptr);
    statusLine.reset();
    areaList().clear();
    clearBindings();
    clearExitRequest();
    doneKeyboard();
    screen.reset();
  }

  void useScreen(int width, int height) {
    // useScreen can be called again during a test, so the list, the status line and the screen
    // that use the old console are dropped before it is replaced.
    list.reset();
    setMainStatusLine(nullptr);
    statusLine.reset();
    screen.reset();
    auto owned = std::make_unique<platform::HeadlessConsole>(width, height);
    // A non-owning pointer kept after ownership moves into TScreen; it stays usable only while
    // screen holds that console.
    console = owned.get();
    screen = std::make_unique<TScreen>(std::move(owned));
    initKeyboard();
    statusLine = std::make_unique<TMainStatusLine>("Veltrim");
    statusLine->showClock = false;
    setMainStatusLine(statusLine.get());
    // A loop that would wait forever is ended: Esc leaves a dialog, Ctrl-Q
    // the list.
    console->setWhenInputEmpty([this](platform::HeadlessConsole& c) {
      // onEmpty fires once: it is moved out and cleared before the call, so the callback may set a
      // new onEmpty, as the scan test does, without having it erased.
      if (onEmpty) {
        auto callback = std::move(onEmpty);
        onEmpty = nullptr;
        callback(c);
        return;
      }
      ++emptyReads;
      // After more than 200 empty reads, Esc then Ctrl-Q is typed to close any dialog and then the
      // list; tests that expect 0 in emptyReads show that no loop waited on this fallback.
      if (emptyReads > 200) c.typeKeys({kbEsc, kCtrlQ});
    });
  }

  static void loadLanguage() {
    static bool loaded = false;
    // The language file is loaded only once per process, from a copy in a scratch directory.
    if (loaded) return;
    ScratchDirectory scratch;
    const std::string copy = scratch / "veltrm.lng";
    std::filesystem::copy_file(VT_BINARY_DIR "/bin/veltrm.lng", copy);
    ASSERT_EQ(loadLanguageFileFrom(copy).status, LanguageStatus::Loaded);
    loaded = true;
  }

  // Separator N, NETMAIL, EMAIL; separator E, then echo areas ECHO.01 ..
  // ECHO.nn. Areas are numbered 1.. in list order without the separators.
  void addAreas(int echoAreas = 30) {
    AreaList& areas = areaList();
    areas.records.push_back(makeSeparator('N', "Netmail"));
    add("NETMAIL", 'N', kKindNetmail);
    add("EMAIL", 'N', kKindEmail);
    areas.records.push_back(makeSeparator('E', "Echomail"));
    for (int i = 1; i <= echoAreas; ++i) {
      char tag[16];
      std::snprintf(tag, sizeof tag, "ECHO.%02d", i);
      add(tag, 'E', kKindEchomail);
    }
  }
  int add(const std::string& tag, char group, uint8_t kind) {
    AreaList& areas = areaList();
    auto area = makeAreaRecord(tag, kBaseJam, kind, dir / ("bases/" + tag), 0, group);
    // Separators are not numbered, so NETMAIL is 1, EMAIL 2 and ECHO.01 3. The returned value is
    // the new record's index in the list.
    area->number = static_cast<int16_t>(++numbered);
    area->description = "Area " + tag;
    areas.records.push_back(std::move(area));
    std::filesystem::create_directories(dir / "bases");
    return areas.count() - 1;
  }
  int indexOf(const std::string& tag) const { return findAreaByTag(tag); }

  // The home screen run until a command leaves it, after the keys.
  int32_t run(std::initializer_list<uint16_t> keys) {
    // The list is built once and reused by later runs, so focus, view and tags carry over until a
    // test resets it.
    if (!list) list = makeMainAreaList();
    console->typeKeys(keys);
    return runAreaList(*list);
  }

  std::string row(int y) const { return console->rowText(y); }
  std::string screenText() const {
    std::string text;
    for (int y = 0; y < console->height(); ++y) text += console->rowText(y) + "\n";
    return text;
  }

  ScratchDirectory dir;
  std::unique_ptr<TScreen> screen;
  platform::HeadlessConsole* console = nullptr;
  std::unique_ptr<TMainStatusLine> statusLine;
  std::unique_ptr<TAreaListScreen> list;
  // Runs instead of the counted fallback on the next empty read.
  std::function<void(platform::HeadlessConsole&)> onEmpty;
  int emptyReads = 0;
  int numbered = 0;
};

}  // namespace vt::testing
