// The reader's copy, move, delete and renumber commands on the headless
// screen over *.MSG areas in scratch folders.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "areas/message_reading.h"
#include "config/area_list.h"
#include "reader/marked_messages.h"
#include "tests/reader/reader_screen_fixture.h"
#include "ui/key_codes.h"
#include "ui/progress_window.h"

namespace vt::test {
namespace {

// Command values handed straight to handleCommand.
constexpr int32_t kCopyMoveForward = 0xF957, kDelete = 0xD7EC, kRenumber = 0xF56D,
                  kRebuildLinks = 0xFCD6;

// Puts a second *.MSG area, OTHER, in its own folder as the only record of the area list; copies
// and moves in these tests end up there.
class ReaderTransferTest : public ReaderScreen {
 protected:
  void SetUp() override {
    ReaderScreen::SetUp();
    areaList().clear();
    auto other = std::make_unique<AreaRecord>();
    other->tag = "OTHER";
    other->path = otherFolder.path();
    other->setBaseType(kBaseMsg);
    other->setKind(kKindEchomail);
    other->profile = &defaultProfile();
    areaList().records.push_back(std::move(other));
    // Profile settings under which the commands copy to OTHER without any keys typed to choose an
    // area.
    defaultProfile().areaKludgeTag = "other";
    defaultProfile().copyToTargetDirectly = true;
  }
  void TearDown() override {
    // The area list is shared state; clearing it drops OTHER before the next test.
    areaList().clear();
    ReaderScreen::TearDown();
  }

  // Subjects S1..Sn let a test check which messages ended up in which base and in what order.
  void addSubjects(int count) {
    for (int i = 1; i <= count; ++i) {
      testing::RawMsg message;
      message.subject = "S" + std::to_string(i);
      addMessage(message, "text " + std::to_string(i) + "\n");
    }
  }

  // Reads each message whole, in index order, and collects the subjects; the base's header is left
  // holding the last one read.
  std::vector<std::string> subjects(MessageBase& base) {
    std::vector<std::string> all;
    for (uint32_t i = 1; i <= base.messageCount(); ++i) {
      EXPECT_TRUE(readWholeMessage(base, i));
      all.push_back(base.header().subject);
    }
    return all;
  }

  std::vector<std::string> otherSubjects() {
    // Opens OTHER's base afresh on each call, so it sees what the command wrote.
    std::unique_ptr<MessageBase> base = createMessageBase(*areaList().records[0], settings());
    EXPECT_TRUE(base->open());
    std::vector<std::string> all = subjects(*base);
    base->close();
    return all;
  }

  testing::ScratchDirectory otherFolder;
};

TEST_F(ReaderTransferTest, CopiesTheMarkedMessagesToTheCopyTarget) {
  addSubjects(3);
  // In this fresh area numbers equal indexes, so these mark messages S1 and S3.
  addMark(area, 1);
  addMark(area, 3);
  show(2);
  // The command's menu: copy; then the marked messages.
  console->typeKeys({kbEnter, kbEnter});
  reader->handleCommand(kCopyMoveForward);
  EXPECT_EQ(otherSubjects(), (std::vector<std::string>{"S1", "S3"}));
  EXPECT_EQ(reader->base()->messageCount(), 3u);
  EXPECT_EQ(markCount(area), 2u) << "a copy keeps the marks";
  // A copy leaves the reader where it was.
  EXPECT_EQ(reader->currentIndex(), 2u);
  ASSERT_NE(reader->current(), nullptr);
  EXPECT_EQ(reader->current()->subject, "S2");
}

TEST_F(ReaderTransferTest, MovesTheMarkedMessagesWhicheverItemIsChosen) {
  addSubjects(3);
  addMark(area, 3);
  show(2);
  // Move; then the second item of the marked menu, which takes the marked
  // messages as the first does.
  console->typeKeys({kbDown, kbEnter, kbDown, kbEnter});
  reader->handleCommand(kCopyMoveForward);
  EXPECT_EQ(otherSubjects(), (std::vector<std::string>{"S3"}));
  EXPECT_EQ(subjects(*reader->base()), (std::vector<std::string>{"S1", "S2"}));
  EXPECT_EQ(markCount(area), 0u) << "the moved message's mark went with it";
  ASSERT_NE(reader->current(), nullptr);
  EXPECT_EQ(reader->current()->subject, "S2");
}

TEST_F(ReaderTransferTest, WithoutMarksTheCurrentMessageMovesAndTheNextOneShows) {
  addSubjects(3);
  show(2);
  // Without marks no second menu follows, and the current message 2 itself is moved.
  console->typeKeys({kbDown, kbEnter});
  reader->handleCommand(kCopyMoveForward);
  EXPECT_EQ(otherSubjects(), (std::vector<std::string>{"S2"}));
  EXPECT_EQ(subjects(*reader->base()), (std::vector<std::string>{"S1", "S3"}));
  ASSERT_NE(reader->current(), nullptr);
  EXPECT_EQ(reader->current()->subject, "S3");
}

TEST_F(ReaderTransferTest, DeletesTheMarkedMessagesAndTheCurrentMovesBehindThem) {
  addSubjects(5);
  addMark(area, 2);
  addMark(area, 3);
  show(3);
  console->typeKeys({kbEnter});  // the marked messages
  reader->handleCommand(kDelete);
  EXPECT_EQ(subjects(*reader->base()), (std::vector<std::string>{"S1", "S4", "S5"}));
  EXPECT_EQ(markCount(area), 0u);
  // Deleting 2 and 3 leaves S1, S4 and S5; the current message 3 was deleted, so the reader shows
  // the next one, S4, now at index 2.
  EXPECT_EQ(reader->currentIndex(), 2u);
  ASSERT_NE(reader->current(), nullptr);
  EXPECT_EQ(reader->current()->subject, "S4");
}

TEST_F(ReaderTransferTest, DeletingTheLastMessageShowsTheOneBeforeAndANoKeepsIt) {
  addSubjects(3);
  show(3);
  // 'n' answers the confirmation with no, so nothing is deleted.
  console->typeKeys({static_cast<KeyCode>('n')});
  reader->handleCommand(kDelete);
  EXPECT_EQ(reader->base()->messageCount(), 3u);
  console->typeKeys({kbEnter});  // yes
  reader->handleCommand(kDelete);
  EXPECT_EQ(subjects(*reader->base()), (std::vector<std::string>{"S1", "S2"}));
  ASSERT_NE(reader->current(), nullptr);
  EXPECT_EQ(reader->current()->subject, "S2");
}

TEST_F(ReaderTransferTest, RenumberingMovesTheMarksTheBookmarkAndTheLastRead) {
  // Files 5, 9 and 12 leave gaps; renumbering gives 2, 3 and 4 in the same order.
  for (int number : {5, 9, 12}) {
    testing::RawMsg message;
    message.subject = "N" + std::to_string(number);
    message.text = std::string("text\r", 5) + '\0';
    folder.write(std::to_string(number) + ".msg", message.bytes());
  }
  addMark(area, 9);
  addMark(area, 12);
  addMark(area, 40);  // names no message
  // The bookmark on 12 must follow its message to 4.
  area.bookmark = 12;
  show(1);
  // Last-read index 2 is message 9, which must become number 3.
  ASSERT_TRUE(reader->base()->setLastRead(2));
  reader->handleCommand(kRenumber);
  for (const char* name : {"2.msg", "3.msg", "4.msg"})
    EXPECT_TRUE(std::filesystem::exists(folder / name)) << name;
  EXPECT_FALSE(std::filesystem::exists(folder / "5.msg"));
  // Marks 9 and 12 become 3 and 4; mark 40 names no message and is gone.
  EXPECT_EQ(markedSet(area).numbers, (std::vector<uint32_t>{3, 4}));
  EXPECT_EQ(area.bookmark, 4u);
  EXPECT_EQ(reader->base()->indexToNumber(reader->base()->lastRead()), 3u);
  ASSERT_NE(reader->current(), nullptr);
  // The reader still shows the first message, N5, now numbered 2.
  EXPECT_EQ(reader->current()->subject, "N5");
  EXPECT_EQ(reader->current()->number, 2u);
}

TEST_F(ReaderTransferTest, RebuildingTheLinksShowsTheNewLinksOfTheCurrentMessage) {
  // Before the rebuild, message 1 has no replies; afterwards its first reply is 2, the "Re: Hello"
  // message.
  for (const char* subject : {"Hello", "Re: Hello", "Other"}) {
    testing::RawMsg message;
    message.subject = subject;
    addMessage(message, "text\n");
  }
  show(1);
  ASSERT_EQ(reader->current()->replies[0], 0u);
  reader->handleCommand(kRebuildLinks);
  EXPECT_FALSE(progressShown());
  ASSERT_NE(reader->current(), nullptr);
  EXPECT_EQ(reader->current()->replies[0], 2u);
  // Rebuilding leaves the reader on the same message.
  EXPECT_EQ(reader->currentIndex(), 1u);
}

}  // namespace
}  // namespace vt::test
