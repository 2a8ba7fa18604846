// Test fixture: a screen of its own on a headless console, with helpers to
// feed raw key records and read the screen back.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "base/colour_table.h"
#include "platform/console/console.h"
#include "platform/console/headless_console.h"
#include "ui/keyboard.h"
#include "ui/screen.h"
#include "ui/status_line.h"

namespace vt::test {

using platform::HeadlessConsole;
using platform::InputRecord;

inline InputRecord keyRecord(uint16_t virtualKey, uint16_t scan, uint8_t character,
                             uint32_t state = 0, uint16_t repeat = 1, bool down = true) {
  InputRecord record;
  record.kind = InputRecord::Kind::Key;
  record.keyDown = down;
  record.repeatCount = repeat;
  record.virtualKey = virtualKey;
  record.scanCode = scan;
  record.character = character;
  record.controlKeyState = state;
  return record;
}

class HeadlessScreen : public ::testing::Test {
 protected:
  void SetUp() override { useScreen(80, 25); }
  void TearDown() override {
    doneKeyboard();
    screen.reset();
  }

  void useScreen(int width, int height) {
    screen.reset();
    auto owned = std::make_unique<HeadlessConsole>(width, height);
    console = owned.get();
    screen = std::make_unique<TScreen>(std::move(owned));
    initKeyboard();
    // A loop that would wait for keys forever gets Esc instead, and the
    // test learns about it. Polls (a loop asking for Esc) are not waits.
    console->setWhenInputEmpty([this](HeadlessConsole& c) {
      if (c.polling()) return;  // a loop asking whether Esc was pressed goes on
      ++emptyReads;
      if (emptyReads > 1000) c.pushInput(keyRecord(0x1B, 0x01, 0x1B));
    });
  }

  // The key code the keyboard driver makes of each record, in order.
  std::vector<uint16_t> keyCodesOf(const std::vector<InputRecord>& records) {
    std::vector<uint16_t> codes;
    for (const InputRecord& record : records) {
      console->pushInput(record);
      codes.push_back(readKey());
    }
    return codes;
  }

  // Sets a colour-table entry for the test, restored afterwards.
  void setColour(Colour entry, uint8_t attribute) {
    saveColours();
    colourTable()[static_cast<size_t>(entry)] = attribute;
  }
  // Every colour entry gets its own number as attribute, so that a test can
  // tell which entry drew a cell.
  void setNumberedColours() {
    saveColours();
    for (int i = 1; i <= kColourCount; ++i) {
      colourTable()[static_cast<size_t>(i)] = static_cast<uint8_t>(i);
    }
  }
  // Sets every entry.
  void setAllColours(uint8_t attribute) {
    saveColours();
    colourTable().fill(attribute);
  }

  std::unique_ptr<TScreen> screen;
  HeadlessConsole* console = nullptr;
  int emptyReads = 0;

 public:
  ~HeadlessScreen() override {
    if (savedColours_) colourTable() = *savedColours_;
  }

 private:
  void saveColours() {
    if (!savedColours_)
      savedColours_ = std::make_unique<std::array<uint8_t, kColourCount + 1>>(colourTable());
  }

  std::unique_ptr<std::array<uint8_t, kColourCount + 1>> savedColours_;
};

// A headless screen whose status-line clock shows the time the test sets:
// 09:05:07 at the start of each test.
class FixedClockScreen : public HeadlessScreen {
 protected:
  void SetUp() override {
    HeadlessScreen::SetUp();
    clock() = platform::LocalTime{};
    clock().hour = 9;
    clock().minute = 5;
    clock().second = 7;
    TMainStatusLine::setTimeSource([] { return clock(); });
  }
  void TearDown() override {
    TMainStatusLine::setTimeSource(nullptr);
    HeadlessScreen::TearDown();
  }
  static platform::LocalTime& clock() {
    static platform::LocalTime time;
    return time;
  }
};

}  // namespace vt::test
