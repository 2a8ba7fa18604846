// Test fixture for the reading screens: a headless screen with the shipped
// language texts, a user, and an area of any base format in a scratch
// directory, filled with messages written through the base.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "areas/message_base_factory.h"
#include "base/colour_table.h"
#include "config/area_record.h"
#include "config/language.h"
#include "config/settings.h"
#include "fido/area_kinds.h"
#include "msgbase/message_base.h"
#include "platform/console/headless_console.h"
#include "reader/header_copy.h"
#include "tests/support/headless_screen.h"
#include "tests/support/hudson_fixture.h"
#include "tests/support/scratch_directory.h"
#include "ui/keyboard.h"
#include "ui/screen.h"

namespace vt::test {

inline constexpr const char* kUserName = "Sysop Name";

// Loads a copy of the built language file once, so the screens show the
// shipped texts.
inline void loadShippedLanguageOnce() {
  static bool loaded = false;
  if (loaded) return;
  vt::testing::ScratchDirectory scratch;
  std::string copy = scratch / "veltrm.lng";
  std::filesystem::copy_file(VT_BINARY_DIR "/bin/veltrm.lng", copy);
  LanguageLoadResult result = loadLanguageFileFrom(copy);
  ASSERT_EQ(result.status, LanguageStatus::Loaded) << result.message();
  loaded = true;
}

// One message to write: what the tests vary.
struct TestMessage {
  std::string from = "Some One";
  std::string to = "All";
  std::string subject = "Hello";
  bool read = false;
  AttributeSet attributes = 0;
  uint32_t replyTo = 0;  // a message number
};

using platform::HeadlessConsole;
using platform::InputRecord;

class ReaderScreen : public HeadlessScreen {
 protected:
  void SetUp() override {
    HeadlessScreen::SetUp();
    loadShippedLanguageOnce();
    resetSettings(scratch.path(), 80);
    Identity user;
    user.name = kUserName;
    parseAddress(user.address, "2:5020/1");
    settings().identities.push_back(user);
    settings().akaList.push_back(user.address);
  }
  void TearDown() override {
    if (base) base->close();
    base.reset();
    HeadlessScreen::TearDown();
  }

  // An area of the base type (kBaseMsg ... kBaseSquish) and kind, opened.
  void openArea(uint8_t baseType, uint8_t kind = kKindEchomail) {
    area = std::make_unique<AreaRecord>();
    area->number = 1;
    area->tag = "TEST.AREA";
    area->setBaseType(baseType);
    area->setKind(kind);
    area->profile = &defaultProfile();
    area->board = 1;
    std::string directory = scratch / ("area" + std::to_string(baseType));
    std::filesystem::create_directories(directory);
    if (baseType == kBaseHudson)
      vt::testing::writeHudson(directory, std::vector<vt::testing::HudsonMessage>{});
    area->path = baseType == kBaseJam || baseType == kBaseSquish ? directory + "/base" : directory;
    base = createMessageBase(*area);
    ASSERT_TRUE(base);
    ASSERT_TRUE(base->open()) << base->error();
  }

  // Writes the message and answers its number.
  uint32_t write(const TestMessage& m) {
    MessageHeader& h = base->header();
    h.clear();
    h.fromName = m.from;
    h.toName = m.to;
    h.subject = m.subject;
    parseAddress(h.origAddress, "2:5020/99");
    parseAddress(h.destAddress, "2:5020/1");
    h.dateWritten.day = 5;
    h.dateWritten.month = 0;
    h.dateWritten.year = 24;
    h.dateWritten.hour = 13;
    h.dateWritten.minute = 7;
    h.attributes = m.attributes;
    h.timesRead = m.read ? 1 : 0;
    if (m.read) h.attributes |= attr::kReceived;
    h.replyTo = m.replyTo;
    h.bodyLines.append("Text\n");
    EXPECT_TRUE(base->writeMessage(false)) << base->error();
    uint32_t count = base->messageCount();
    return base->indexToNumber(count);
  }

  // Sets the links of a written message: its reply-to and its first replies.
  void link(uint32_t number, uint32_t replyTo, std::initializer_list<uint32_t> replies) {
    uint32_t index = base->numberToIndex(number);
    ASSERT_TRUE(base->selectMessage(index));
    ASSERT_TRUE(base->readMessage(kReadHeader));
    MessageHeader& h = base->header();
    h.replyTo = replyTo;
    h.replies.fill(0);
    size_t slot = 0;
    for (uint32_t reply : replies) h.replies[slot++] = reply;
    h.nextReplySlot = 0;
    ASSERT_TRUE(base->rewriteHeader()) << base->error();
    base->releaseMessage();
  }

  // The header of the message at the index, read as the list reads it.
  std::unique_ptr<MessageHeader> readHeader(uint32_t index) {
    auto copy = std::make_unique<MessageHeader>();
    EXPECT_TRUE(base->selectMessage(index));
    EXPECT_TRUE(base->readMessage(kReadHeader));
    copyHeaderFields(*copy, base->header());
    base->releaseMessage();
    return copy;
  }

  std::string row(int y) { return console->rowText(y); }

  vt::testing::ScratchDirectory scratch;
  std::unique_ptr<AreaRecord> area;
  std::unique_ptr<MessageBase> base;
};

inline const char* baseName(uint8_t type) {
  switch (type) {
    case kBaseMsg:
      return "msg";
    case kBaseHudson:
      return "hudson";
    case kBaseJam:
      return "jam";
    default:
      return "squish";
  }
}

}  // namespace vt::test
