// The reader's tool commands on files, run as key bindings with their file
// names: the header block and text written, a text file shown without
// being stored, and a text file saved as the message's text.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "areas/message_reading.h"
#include "config/key_bindings.h"
#include "reader/message_reader.h"
#include "reader/writing_commands.h"
#include "tests/writer/composing_fixture.h"
#include "writer/tool_files.h"
#include "writer/writing_command_handler.h"

namespace vt::test {
namespace {

using testing::ScratchDirectory;

// The one key every test binds; runBound clears all earlier bindings before adding its own, so
// each test in this file sees only this key.
constexpr KeyCode kBoundKey = 0x2F16;  // Ctrl+V

// Keeps the lines as the reader would show them: a line whose first byte is 0x01 is a control line
// and is dropped, while an empty line is kept because the index check comes first.
std::vector<std::string> shownText(const TextLineList& lines) {
  std::vector<std::string> texts;
  for (const TextLine& line : lines) {
    if (line.text.empty() || line.text[0] != '\x01') texts.push_back(line.text);
  }
  return texts;
}

class ToolReaderCommands : public ComposingScreen {
 protected:
  void SetUp() override {
    ComposingScreen::SetUp();
    installWritingCommands();
    forgetPutAsideLines();
  }
  // The reader is dropped before the base teardown because it holds the base that show() opened,
  // and the global handlers are set back to null so no later test runs this fixture's handlers.
  void TearDown() override {
    reader.reset();
    clearBindings();
    setWritingCommandHandler(nullptr);
    setListWritingHandler(nullptr);
    setAreaFileDeletion(nullptr);
    ComposingScreen::TearDown();
  }

  // Posts one message with the subject "Files" into ECHO.MSG and loads it as message 1; the
  // subject is what a "[subj]" file name turns into.
  TMessageReader& show(const std::vector<std::string>& lines) {
    post("ECHO.MSG", "Alice", "Bob", "Files", lines);
    reader = std::make_unique<TMessageReader>(openBase("ECHO.MSG"), 1);
    reader->loadMessage(1);
    return *reader;
  }
  // Binds kBoundKey in the reader context 'R' to a single command whose argument is the file name.
  // The ASSERT first proves that the binding table turns the key into the command, then the reader
  // runs it; a failed ASSERT returns before handleCommand.
  void runBound(int32_t command, const std::string& name) {
    BindingEntry binding;
    binding.key = kBoundKey;
    binding.context = 'R';
    binding.commands.push_back({command, {name}});
    clearBindings();
    addBinding(binding);
    ASSERT_EQ(nextCommand(kBoundKey, 'R'), command);
    EXPECT_TRUE(reader->handleCommand(command));
  }
  // The text of the stored message, control lines left out.
  std::vector<std::string> storedText() {
    // A fresh base is opened so the check sees what is on disk, not the reader's copy of the
    // message.
    std::unique_ptr<MessageBase> base = openBase("ECHO.MSG");
    EXPECT_TRUE(readWholeMessage(*base, 1));
    return shownText(base->header().bodyLines);
  }

  std::unique_ptr<TMessageReader> reader;
  ScratchDirectory out;
};

TEST_F(ToolReaderCommands, HeaderBlockAndTextGoToTheNamedFiles) {
  show({"Hello", "world"});
  // "[subj]" is replaced with the subject, so the two files end up as Files.hdr and Files.txt.
  runBound(writing_command::kWriteHeader, out / "[subj].hdr");
  runBound(writing_command::kWriteText, out / "[subj].txt");
  const std::string header = ScratchDirectory::read(out / "Files.hdr");
  // An rfind from position 0 is a starts-with check: the header block must begin with the area
  // line.
  EXPECT_EQ(header.rfind(" Area: ECHO.MSG (", 0), 0u) << header;
  EXPECT_NE(header.find("\n Von:  Alice "), std::string::npos) << header;
  EXPECT_NE(header.find("\n Subj: Files "), std::string::npos) << header;
  const std::string text = ScratchDirectory::read(out / "Files.txt");
  EXPECT_NE(text.find("Hello\nworld\n"), std::string::npos) << text;
  EXPECT_EQ(text.find('\x01'), std::string::npos) << "no control lines";
}

TEST_F(ToolReaderCommands, AShownFileIsNotStoredAndASavedOneIs) {
  show({"Original"});
  // The CR LF in the file comes out as a plain line feed in the shown lines, and the stored text
  // stays "Original".
  runBound(writing_command::kShowFile, out.write("shown.txt", "Shown\r\ntext\n"));
  EXPECT_EQ(shownText(reader->current()->bodyLines),
            (std::vector<std::string>{"Shown\n", "text\n"}));
  EXPECT_EQ(storedText(), std::vector<std::string>{"Original\n"});

  runBound(writing_command::kSaveFile, out.write("saved.txt", "Saved\n"));
  EXPECT_EQ(storedText(), std::vector<std::string>{"Saved\n"});
  // The save replaces the text of message 1 rather than adding a message.
  EXPECT_EQ(openBase("ECHO.MSG")->messageCount(), 1u);
}

TEST_F(ToolReaderCommands, AFileTakesTheMessagesCharsetAndASaveNotifiesTheTosser) {
  // A UTF-8 message in a JAM echo area; the file is in the local set (0x84
  // is a-umlaut there).
  post("ECHO.JAM", "Alice", "Bob", "Umlaut",
       {"\x01"
        "CHRS: UTF-8 4",
        "Original"});
  reader = std::make_unique<TMessageReader>(openBase("ECHO.JAM"), 1);
  reader->loadMessage(1);
  runBound(writing_command::kShowFile, out.write("shown.txt", "sch\x84n\n"));
  // The shown copy keeps the file's local byte unchanged.
  EXPECT_EQ(shownText(reader->current()->bodyLines), std::vector<std::string>{"sch\x84n\n"});

  runBound(writing_command::kSaveFile, out.write("saved.txt", "gr\x84n\n"));
  std::unique_ptr<MessageBase> base = openBase("ECHO.JAM");
  ASSERT_TRUE(readWholeMessage(*base, 1));
  // The stored body is converted to the message's CHRS set, while the reader's copy keeps the
  // local byte.
  EXPECT_EQ(shownText(base->header().bodyLines), std::vector<std::string>{"gr\xC3\xA4n\n"});
  EXPECT_EQ(shownText(reader->current()->bodyLines), std::vector<std::string>{"gr\x84n\n"});
  // The echomail.jam file in the fixture's folder must list message number 1 after the save.
  const std::string log = ScratchDirectory::read(folder / "echomail.jam");
  EXPECT_NE(log.find(" 1"), std::string::npos)
      << "the saved message is listed for the tosser: " << log;
}

}  // namespace
}  // namespace vt::test
