// The reader's file request: the names the message shown mentions are
// offered in the request dialog, and an accepted list is written as a file
// request into the netmail area.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "fido/attributes.h"
#include "reader/message_reader.h"
#include "reader/writing_commands.h"
#include "tests/writer/composing_fixture.h"
#include "writer/writing_command_handler.h"

namespace vt::test {
namespace {

class FileRequestTest : public ComposingScreen {
 protected:
  void SetUp() override {
    ComposingScreen::SetUp();
    installWritingCommands();
    post("ECHO.MSG", "John Smith", "All", "New files",
         {"Get FILE.ZIP, and file.lzh.", "A word readme.zipper too."});
    reader = std::make_unique<TMessageReader>(openBase("ECHO.MSG"), 1);
    reader->loadMessage(1);
  }
  void TearDown() override {
    reader.reset();
    setWritingCommandHandler(nullptr);
    setListWritingHandler(nullptr);
    ComposingScreen::TearDown();
  }

  std::unique_ptr<TMessageReader> reader;
};

TEST_F(FileRequestTest, AcceptedNamesAreRequestedFromTheSenderInTheNetmailArea) {
  // The candidates: FILE.ZIP, file.lzh, readme.zip, FILES. Enter moves the
  // first into the request list; Down, Enter the third (readme.zip, now the
  // second); F10 ends the dialog; Enter keeps the netmail area in the
  // picker; the header is accepted, a line typed and saved.
  type({kbEnter, kbDown, kbEnter, kbF10, kbEnter, kbF10});
  type(typedText("please"));
  type({kF2});
  ASSERT_TRUE(reader->handleCommand(writing_command::kReadFileRequest));
  ASSERT_EQ(count("NETMAIL"), 1u);
  const Stored stored = read("NETMAIL", 1);
  EXPECT_EQ(stored.subject, "FILE.ZIP readme.zip");
  EXPECT_EQ(stored.to, "John Smith");
  EXPECT_EQ(formatAddress4D(stored.dest), "2:5020/7");
  EXPECT_TRUE((stored.attributes & attr::kFileRequest) != 0);
  EXPECT_EQ(count("ECHO.MSG"), 1u);
  ASSERT_NE(reader->current(), nullptr) << "the reader shows its message again";
  EXPECT_EQ(reader->current()->subject, "New files");
  EXPECT_EQ(emptyReads, 0);
}

TEST_F(FileRequestTest, EscOrAnEmptyListWritesNothing) {
  for (KeyCode end : {kbEsc, kbF10}) {
    SCOPED_TRACE(end == kbEsc ? "Esc" : "F10 with nothing chosen");
    type({end});
    ASSERT_TRUE(reader->handleCommand(writing_command::kReadFileRequest));
    EXPECT_EQ(count("NETMAIL"), 0u);
    EXPECT_TRUE(saves.empty());
  }
  EXPECT_EQ(emptyReads, 0);
}

}  // namespace
}  // namespace vt::test
