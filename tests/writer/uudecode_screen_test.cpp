// The decoding command on the headless screen: from the reader's key through
// the writing commands to the boxes it shows and the files it makes, and the
// same from the message list.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "reader/message_reader.h"
#include "reader/writing_commands.h"
#include "tests/writer/composing_fixture.h"
#include "writer/writing_command_handler.h"

namespace vt::test {
namespace {

using testing::ScratchDirectory;

// The writing flows' screen with the reader's texts for decoding; messages
// go into the area ECHO.MSG.
class UudecodeScreen : public ComposingScreen {
 protected:
  void SetUp() override {
    ComposingScreen::SetUp();
    std::vector<std::string> texts(400);
    texts[static_cast<size_t>(Text::YesNoPrompt)] = "Y/N";
    texts[static_cast<size_t>(Text::DecodeFile)] = "Decode %s?";
    texts[static_cast<size_t>(Text::NoUuencodedFile)] = "No uuencoded file found.";
    texts[static_cast<size_t>(Text::BadUuencodedLine)] = "Bad uuencoded line.";
    texts[static_cast<size_t>(Text::FileToWritePrompt)] = "File to write";
    setLanguageTexts(texts);
    settings().homeDirectory = download.path();
    installWritingCommands();
    // Each time a box waits for a key: the screen is kept and the next
    // answer typed (Esc when none is left).
    console->setWhenInputEmpty([this](HeadlessConsole& c) {
      if (c.polling()) return;
      std::string screenText;
      for (int y = 0; y < 25; ++y) screenText += c.rowText(y) + "\n";
      screens.push_back(screenText);
      if (answers.empty()) {
        c.typeKeys({kbEsc});
        return;
      }
      for (KeyCode key : answers.front()) c.typeKeys({key});
      answers.pop_front();
    });
  }
  void TearDown() override {
    reader.reset();
    setWritingCommandHandler(nullptr);
    setListWritingHandler(nullptr);
    ComposingScreen::TearDown();
  }

  // Stores a message of these lines in ECHO.MSG and shows the first one.
  TMessageReader& show(const std::vector<std::string>& lines) {
    post("ECHO.MSG", "Alice", "Bob", "Files", lines);
    reader = std::make_unique<TMessageReader>(openBase("ECHO.MSG"), 1);
    reader->loadMessage(1);
    return *reader;
  }

  bool anyScreenShows(const std::string& text) const {
    for (const std::string& s : screens) {
      if (s.find(text) != std::string::npos) return true;
    }
    return false;
  }

  std::unique_ptr<TMessageReader> reader;
  ScratchDirectory download;
  std::deque<std::vector<KeyCode>> answers;
  std::vector<std::string> screens;
};

TEST_F(UudecodeScreen, TheReaderCommandAsksAndWritesTheFiles) {
  download.write("taken.bin", "kept");
  TMessageReader& r = show({"Two files:", "begin 644 hello.txt", "#0V%T", "`", "end",
                            "begin 644 ../taken.bin", "\"86(", "not uuencoded", "end"});
  answers = {{typed('y')},                                   // Decode hello.txt?
             {typed('y')},                                   // Decode taken.bin?
             {typed('n'), typed('e'), typed('w'), kbEnter},  // another name typed over
             {kbEnter}};                                     // the bad line
  EXPECT_TRUE(r.handleCommand(writing_command::kUudecode));

  EXPECT_EQ(ScratchDirectory::read(download / "hello.txt"), "Cat");
  EXPECT_EQ(ScratchDirectory::read(download / "new"), "ab");
  EXPECT_EQ(ScratchDirectory::read(download / "taken.bin"), "kept");
  ASSERT_EQ(screens.size(), 4u);
  EXPECT_NE(screens[0].find("Decode hello.txt?"), std::string::npos) << screens[0];
  EXPECT_NE(screens[1].find("Decode taken.bin?"), std::string::npos) << screens[1];
  EXPECT_NE(screens[2].find("File to write"), std::string::npos) << screens[2];
  EXPECT_NE(screens[2].find("taken.bin"), std::string::npos) << screens[2];
  EXPECT_NE(screens[3].find("Bad uuencoded line."), std::string::npos) << screens[3];
}

// ROT13 only changes what is shown: the file comes from the lines as sent.
TEST_F(UudecodeScreen, TextShownInRot13DecodesAsSent) {
  TMessageReader& r = show({"begin 644 plain.txt", "#0V%T", "end"});
  r.toggleRot13();
  ASSERT_TRUE(r.rot13());
  answers = {{typed('y')}};
  EXPECT_TRUE(r.handleCommand(writing_command::kUudecode));
  EXPECT_EQ(ScratchDirectory::read(download / "plain.txt"), "Cat");
  ASSERT_FALSE(screens.empty());
  EXPECT_NE(screens[0].find("Decode plain.txt?"), std::string::npos) << screens[0];
}

TEST_F(UudecodeScreen, AMessageWithoutAFileSaysSoThroughTheKeyBinding) {
  TMessageReader& r = show({"Just text.", "begin here", "begin 644"});
  answers = {{kbEnter}};
  EXPECT_TRUE(r.handleCommand(0x1F38));  // ReadDecode, bound to Ctrl+X
  EXPECT_TRUE(anyScreenShows("No uuencoded file found.")) << screens.front();
}

TEST_F(UudecodeScreen, TheMessageListDecodesTheFocusedMessage) {
  post("ECHO.MSG", "Alice", "Bob", "First", {"first"});
  post("ECHO.MSG", "Alice", "Bob", "Second", {"begin 644 second.txt", "#0V%T", "end"});
  std::unique_ptr<MessageBase> base = openBase("ECHO.MSG");
  ASSERT_TRUE(base);
  answers = {{typed('y')}};
  ASSERT_TRUE(listWritingHandler());
  EXPECT_TRUE(listWritingHandler()(*base, 2, writing_command::kUudecode));
  EXPECT_EQ(ScratchDirectory::read(download / "second.txt"), "Cat");
}

}  // namespace
}  // namespace vt::test
