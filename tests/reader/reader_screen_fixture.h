// Test fixture: the message reader on the headless screen over a *.MSG area
// made in a scratch folder, with the default key bindings, the texts the
// reader shows and colour-table entries that equal their own numbers.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "areas/message_base_factory.h"
#include "base/colour_table.h"
#include "config/area_record.h"
#include "config/key_bindings.h"
#include "config/key_events.h"
#include "config/language.h"
#include "config/settings.h"
#include "platform/console/headless_console.h"
#include "reader/message_reader.h"
#include "tests/support/headless_screen.h"
#include "tests/support/msg_fixture.h"
#include "tests/support/scratch_directory.h"
#include "ui/event.h"
#include "ui/keyboard.h"
#include "ui/screen.h"

namespace vt::test {

using platform::Cell;

// A screen of its own on a headless console (colours restored afterwards).
using HeadlessReaderScreen = HeadlessScreen;

class ReaderScreen : public HeadlessReaderScreen {
 protected:
  void SetUp() override {
    HeadlessReaderScreen::SetUp();
    resetSettings("", 80);
    setNumberedColours();
    setColour(Colour::ReaderFrameStyle, 1);  // a single rule
    texts.assign(400, std::string());
    texts[63] = "This area holds no messages.";
    texts[65] = "Msg";
    texts[66] = "From";
    texts[68] = "To";
    texts[69] = "Subj";
    texts[70] = "%s (%s) %s";
    texts[72] = "%u file(s), %lu KB";
    texts[227] = "(text hidden by the filter)";
    setLanguageTexts(texts);
    clearBindings();
    addDefaultBindings();
    installKeyBindingEvents();
    area.tag = "TEST.AREA";
    area.description = "A test area";
    area.path = folder.path();
    area.setBaseType(kBaseMsg);
    area.setKind(kKindEchomail);
    area.profile = &defaultProfile();
  }
  void TearDown() override {
    reader.reset();
    setEventSource(nullptr);
    clearBindings();
    setLanguageTexts({});
    resetSettings("", 80);
    HeadlessReaderScreen::TearDown();
  }

  // Stores a message as the next *.MSG file; `text` uses \n as line ends.
  void addMessage(testing::RawMsg message, const std::string& text) {
    std::string stored = text;
    for (char& c : stored) {
      if (c == '\n') c = '\r';
    }
    message.text = stored + std::string(1, '\0');
    folder.write(std::to_string(++stored_) + ".msg", message.bytes());
  }
  void addMessage(const std::string& text) { addMessage(testing::RawMsg{}, text); }

  // A reader on the area, showing message `index` once it runs.
  TMessageReader& open(uint32_t index = 1) {
    std::string why;
    std::unique_ptr<MessageBase> base = createMessageBase(area, settings(), &why);
    EXPECT_TRUE(base) << why;
    EXPECT_TRUE(base->open());
    reader = std::make_unique<TMessageReader>(std::move(base), index);
    return *reader;
  }
  // Opens and shows the message without running the loop.
  TMessageReader& show(uint32_t index = 1) {
    open(index).loadMessage(index);
    return *reader;
  }

  // Sets one language text for the test.
  void setText(size_t number, const std::string& text) {
    texts[number] = text;
    setLanguageTexts(texts);
  }

  std::string row(int y) { return console->rowText(y); }
  std::string textRow(int r) { return row(4 + r); }  // text row r (1 = first)
  int colourAt(int x, int y) { return console->attributeAt(x, y); }

  testing::ScratchDirectory folder;
  std::vector<std::string> texts;
  AreaRecord area;
  std::unique_ptr<TMessageReader> reader;
  int stored_ = 0;
};

// The text of a row without its trailing blanks.
inline std::string trimmed(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

}  // namespace vt::test
