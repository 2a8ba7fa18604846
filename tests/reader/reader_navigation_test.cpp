// The reader's moves on the headless screen: unread moves, the end-of-area
// prompt, going to a number or a UID, reply links, the bookmark, marks and
// ranges, the read toggle, and moving between areas of the area list.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "config/area_list.h"
#include "fido/attributes.h"
#include "reader/area_list.h"
#include "reader/marked_messages.h"
#include "reader/message_range_dialog.h"
#include "reader/message_reader.h"
#include "reader/screen_commands.h"
#include "tests/reader/reader_screen_fixture.h"
#include "ui/exit_request.h"
#include "ui/key_codes.h"

namespace vt::test {
namespace {

// Command values handed straight to TMessageReader::handleCommand; the tests use them only by
// these names.
constexpr int32_t kNext = 0xA14F, kPrevious = 0xBE31, kLast = 0x2BF2, kNextUnread = 0xC2BA,
                  kPreviousUnread = 0x86BE, kGotoNumber = 0xEAFE, kGotoParent = 0xBE2F,
                  kGotoReplies = 0x0A61, kToggleBookmark = 0x1C2E, kGotoBookmark = 0x937E,
                  kNextArea = 0xAC4E, kPreviousArea = 0x3190, kToggleMark = 0x6B95,
                  kMarkMenu = 0x6FF0, kToggleRead = 0xCBDF;

// Adds to the reader fixture the texts these moves show, a scripted answer for each wait for keys,
// and no prompt at the end of an area, so that a test that types nothing still ends instead of
// waiting forever.
class ReaderMoves : public ReaderScreen {
 protected:
  void SetUp() override {
    ReaderScreen::SetUp();
    // Each number indexes the fixture's table of 400 texts; the strings set here are the ones
    // later matched with sawText.
    setText(140, "No more unread messages in this area.");
    setText(148, "No message with that number.");
    setText(149, "Go to message number");
    setText(158, "No other area has unread messages.");
    setText(267, "Go on to the next area with unread mail?");
    setText(32, "Marks");
    setText(33, "Mark all");
    setText(35, "Unmark all");
    setText(37, "Cancel");
    setText(332, "Mark range");
    // A loop that would wait for keys forever is ended by an exit request;
    // what is on the screen then is kept for the test.
    answerWhenAsked({});
    clearExitRequest();
    // With NoPrompt, a next at the last message does nothing; tests that want the prompt set
    // Prompt or PromptAndRescan themselves.
    defaultProfile().endOfAreaMode = EndOfAreaMode::NoPrompt;
  }
  void TearDown() override {
    // The hook captures this, so it is removed first and cannot run against a fixture that is
    // being torn down.
    console->setWhenInputEmpty(nullptr);
    clearExitRequest();
    // The area list and the current area are shared state used by the ReaderAreas tests; emptying
    // the list and setting -1 keeps one test's areas out of the next.
    areaList().clear();
    setCurrentArea(-1);
    ReaderScreen::TearDown();
  }

  // Reads a fixed 24 rows and ends each with a newline, so text split across two rows is never
  // matched as one string.
  std::string screenText() {
    std::string all;
    for (int y = 0; y < 24; ++y) all += row(y) + "\n";
    return all;
  }
  // Searches every screen captured since the last answerWhenAsked, not only the current one, so a
  // box that has already closed still counts.
  bool sawText(const std::string& text) { return seen.find(text) != std::string::npos; }

  // Writes message file <number>.msg.
  void addNumbered(uint32_t number, testing::RawMsg message, const std::string& text) {
    // A single NUL ends the stored body; unlike addMessage, the line ends are not converted, so
    // callers pass \r themselves.
    message.text = text + std::string(1, '\0');
    // The file name gives the message number, so gaps are possible: files 2, 5 and 9 give numbers
    // that differ from indexes 1, 2 and 3.
    folder.write(std::to_string(number) + ".msg", message.bytes());
  }

  // Each time keys are waited for, the screen is added to `seen` and the
  // next group of keys is typed; when none is left, Esc. Polls find nothing.
  void answerWhenAsked(std::vector<std::vector<uint16_t>> groups) {
    // Screens from an earlier call are dropped, so within a loop of cases each case sees only its
    // own.
    seen.clear();
    clearExitRequest();
    console->setWhenInputEmpty(
        [this, groups, next = size_t{0}](platform::HeadlessConsole& c) mutable {
          // A polling wait gets no keys and records no screen, so a loop that only checks for Esc
          // keeps running and does not use up a group.
          if (c.polling()) return;  // a loop asking for Esc goes on
          seen += screenText();
          // Once every group is used, each later wait gets Esc, which closes the open box or loop
          // so that the command returns.
          if (next == groups.size()) {
            c.typeKeys({kbEsc});
            return;
          }
          // Example: {{'3', kbEnter}, {kbEnter}} types 3 and Enter at the first wait and Enter at
          // the second.
          for (uint16_t key : groups[next]) c.typeKeys({key});
          ++next;
        });
  }

  // Text of every screen captured while waiting for keys; it is emptied by each answerWhenAsked.
  std::string seen;
};

TEST_F(ReaderMoves, UnreadMovesPassOverReadMessagesAndStopAtTheEnds) {
  testing::RawMsg read;
  // timesRead 1 makes a message count as read, so messages one and three are read and messages two
  // and four are unread.
  read.timesRead = 1;
  addMessage(read, "one\n");
  addMessage("two\n");
  addMessage(read, "three\n");
  addMessage("four\n");
  TMessageReader& r = show(1);
  // Turned off so that showing message 2 does not count it as read and change what later unread
  // moves pass over.
  r.markWhenShown = false;
  // From 1 the next unread is 2; from 2 the move passes read message 3 and stops on 4.
  r.handleCommand(kNextUnread);
  EXPECT_EQ(r.currentIndex(), 2u);
  r.handleCommand(kNextUnread);
  EXPECT_EQ(r.currentIndex(), 4u);
  r.handleCommand(kNextUnread);
  EXPECT_EQ(r.currentIndex(), 4u) << "nothing after the last unread";
  // Back from 4 the move passes message 3 and stops on 2; from 2 only read message 1 lies before
  // it, so the reader stays.
  r.handleCommand(kPreviousUnread);
  EXPECT_EQ(r.currentIndex(), 2u);
  r.handleCommand(kPreviousUnread);
  EXPECT_EQ(r.currentIndex(), 2u);
}

TEST_F(ReaderMoves, TheLastMessageIsTheLastOneThatPassesTheFilter) {
  testing::RawMsg spam;
  spam.from = "Spam Sender";
  addMessage("first\n");
  addMessage("second\n");
  addMessage(spam, "spam\n");
  addMessage(spam, "more spam\n");
  // A sender rule that matches "spam*" with mode 2 removes messages 3 and 4 from moves, so the
  // last message is 2.
  HighlightRule rule;
  rule.kind = kHighlightSender;
  rule.namePattern = "spam*";
  rule.addressPattern = "*";
  rule.mode = 2;  // skip
  defaultProfile().highlightRules = {rule};
  TMessageReader& r = show(1);
  r.handleCommand(kLast);
  EXPECT_EQ(r.currentIndex(), 2u);
  // With no prompt at the end of the area, next does nothing there.
  r.handleCommand(kNext);
  EXPECT_EQ(r.currentIndex(), 2u);
  // 0 means the command did not ask the reader to leave.
  EXPECT_EQ(r.exitValue(), 0);
  // The profile is shared between tests, so the rule is removed before the next one runs.
  defaultProfile().highlightRules.clear();
}

TEST_F(ReaderMoves, TheEndOfAreaPromptAsksOneKey) {
  for (int i = 0; i < 2; ++i) addMessage("text\n");
  defaultProfile().endOfAreaMode = EndOfAreaMode::Prompt;
  struct Case {
    uint16_t key;
    int exitValue;
  };
  // 'x' answers the prompt without leaving, so the exit value is 0; Esc leaves with
  // cmLeaveToAreaList. Both cases stay on message 2.
  const Case cases[] = {{'x', 0}, {kbEsc, cmLeaveToAreaList}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    // show(2) opens on the last message, so a next reaches the end of the area and brings up the
    // prompt.
    TMessageReader& r = show(2);
    answerWhenAsked({{c.key}});
    r.handleCommand(kNext);
    EXPECT_TRUE(sawText("No more unread messages in this area."));
    EXPECT_TRUE(sawText("Go on to the next area with unread mail?"));
    EXPECT_EQ(r.currentIndex(), 2u);
    EXPECT_EQ(r.exitValue(), c.exitValue);
    EXPECT_EQ(trimmed(textRow(1)), "text") << "the box is gone";
  }
}

TEST_F(ReaderMoves, GoingToANumberOrAUid) {
  // Message numbers 2, 5 and 9 are indexes 1, 2 and 3.
  addNumbered(2, {}, "two\r");
  addNumbered(5, {}, "five\r");
  addNumbered(9, {}, "nine\r");
  struct Case {
    std::string typed;
    uint32_t index;  // where the reader stands afterwards
    bool refused;    // language text 148 shown
  };
  // Plain numbers are indexes and "#" numbers are message numbers: 3 is index 3 (message 9) and #5
  // is index 2. 0, 4 (past three messages), #4 and #0 (no such file) and x are refused, and the
  // reader stays on index 1.
  const Case cases[] = {
      {"3", 3, false}, {"#5", 2, false}, {"#9", 3, false}, {"0", 1, true},
      {"4", 1, true},  {"#4", 1, true},  {"#0", 1, true},  {"x", 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    TMessageReader& r = show(1);
    // Each character becomes one key code; the Enter pushed after them confirms the input box.
    std::vector<uint16_t> keys(c.typed.begin(), c.typed.end());
    keys.push_back(kbEnter);
    // The input box, then the answer box when there is one.
    answerWhenAsked({keys, {kbEnter}});
    r.handleCommand(kGotoNumber);
    EXPECT_EQ(r.currentIndex(), c.index);
    EXPECT_EQ(sawText("No message with that number."), c.refused);
  }
}

TEST_F(ReaderMoves, ReplyLinksOfAMsgArea) {
  testing::RawMsg parent;
  // Message 1 names 2 as its next reply and message 2 names 1 as the message it replies to;
  // message 3 has no links.
  parent.nextReply = 2;
  testing::RawMsg reply;
  reply.replyTo = 1;
  addMessage(parent, "parent\n");
  addMessage(reply, "reply\n");
  addMessage("alone\n");
  TMessageReader& r = show(1);
  r.handleCommand(kGotoReplies);
  EXPECT_EQ(r.currentIndex(), 2u);
  r.handleCommand(kGotoParent);
  EXPECT_EQ(r.currentIndex(), 1u);
  // loadMessage changes the shown message directly, without a command.
  r.loadMessage(3);
  r.handleCommand(kGotoParent);
  r.handleCommand(kGotoReplies);
  EXPECT_EQ(r.currentIndex(), 3u) << "no links: nothing happens";
}

TEST_F(ReaderMoves, SeveralRepliesOfferAMenuWithTheFirstUnreadChosen) {
  // The fixture's area is switched to a Squish base in a subfolder, whose headers hold a list of
  // replies.
  area.setBaseType(kBaseSquish);
  area.path = folder / "squish";
  {
    // The base is closed at the end of the block, before the reader opens the area on its own.
    std::unique_ptr<MessageBase> base = createMessageBase(area, settings());
    ASSERT_TRUE(base && base->open());
    for (int i = 1; i <= 4; ++i) {
      MessageHeader& h = base->header();
      h.clear();
      h.fromName = "Writer " + std::to_string(i);
      h.toName = "All";
      h.subject = "Subject";
      // Only message 2 is read, so among replies 2, 3 and 4 the first unread is 3.
      h.timesRead = i == 2 ? 1 : 0;
      h.dateWritten = {1, 2, 3, 4, 5, 2024 - 1900};
      h.bodyLines.append("text " + std::to_string(i) + "\n");
      // Only message 1 has replies, and there are three of them, so the replies command offers a
      // menu instead of moving.
      if (i == 1) h.replies = {2, 3, 4};
      ASSERT_TRUE(base->writeMessage(false));
      base->releaseMessage();
    }
    base->close();
  }
  // open does not load a message, so markWhenShown can be turned off before message 1 is shown and
  // counted.
  TMessageReader& r = open(1);
  r.markWhenShown = false;
  r.loadMessage(1);
  // Enter takes the menu item the menu starts on.
  answerWhenAsked({{kbEnter}});
  r.handleCommand(kGotoReplies);
  EXPECT_EQ(r.currentIndex(), 3u) << "message 2 was read: the menu starts on 3";
  EXPECT_TRUE(sawText("00002 + + Writer 2")) << seen;
  EXPECT_TRUE(sawText("Writer 4"));
  // Esc stays on the message.
  r.loadMessage(1);
  // Typed straight to the console, so the menu reads Esc before the hook runs; it closes with no
  // choice made.
  console->typeKeys({kbEsc});
  r.handleCommand(kGotoReplies);
  EXPECT_EQ(r.currentIndex(), 1u);
}

TEST_F(ReaderMoves, TheBookmarkSwapsBetweenTwoMessages) {
  for (int i = 0; i < 3; ++i) addMessage("text\n");
  TMessageReader& r = show(1);
  // The bookmark holds message numbers, not indexes.
  const uint32_t first = r.current()->number;
  r.handleCommand(kToggleBookmark);
  EXPECT_EQ(area.bookmark, first);
  r.loadMessage(3);
  const uint32_t third = r.current()->number;
  // Going to the bookmark swaps: the reader moves to the bookmarked message and the bookmark takes
  // the message it left, so two gotos return to message 3.
  r.handleCommand(kGotoBookmark);
  EXPECT_EQ(r.currentIndex(), 1u);
  EXPECT_EQ(area.bookmark, third);
  r.handleCommand(kGotoBookmark);
  EXPECT_EQ(r.currentIndex(), 3u);
  EXPECT_EQ(area.bookmark, first);
  r.loadMessage(1);
  r.handleCommand(kToggleBookmark);
  EXPECT_EQ(area.bookmark, 0u) << "set on the bookmarked message: cleared";
}

TEST_F(ReaderMoves, MarksAndTheMarksMenu) {
  for (int i = 0; i < 25; ++i) addMessage("text\n");
  TMessageReader& r = show(2);
  // Marks belong to the area and are kept by message number; a second toggle removes the mark.
  r.handleCommand(kToggleMark);
  EXPECT_TRUE(isMarked(area, r.current()->number));
  r.handleCommand(kToggleMark);
  EXPECT_EQ(markCount(area), 0u);
  console->typeKeys({kbEnter});  // the first item: mark all
  r.handleCommand(kMarkMenu);
  EXPECT_EQ(markCount(area), 25u);
  console->typeKeys({kbDown, kbEnter});  // unmark all
  r.handleCommand(kMarkMenu);
  EXPECT_EQ(markCount(area), 0u);
}

TEST(MessageRangeTest, ARangeOfOneMessageIsValid) {
  struct Case {
    uint32_t from, to, highest;
    bool valid;
  };
  // These cases keep from at least 1, from no greater than to, and to no greater than highest:
  // 2..2, a single message, passes, while 0..2, 3..2, 1..4 against highest 3, and 1..1 in an empty
  // area, fail.
  const Case cases[] = {{1, 3, 3, true},  {2, 2, 3, true},  {0, 2, 3, false},
                        {3, 2, 3, false}, {1, 4, 3, false}, {1, 1, 0, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(validMessageRange(c.from, c.to, c.highest), c.valid) << c.from << ".." << c.to;
  }
}

TEST_F(ReaderMoves, TheReadToggleFlipsTimesReadAndClearsReceived) {
  testing::RawMsg mail;
  // Received is set from the start, so the test can see the toggle clear it.
  mail.attributes = static_cast<uint16_t>(attr::kReceived);
  addMessage(mail, "text\n");
  TMessageReader& r = show(1);
  // Reads the header back from the reader's base each time, so the checks see what was stored, not
  // the reader's copy; 1 selects the only message.
  auto storedHeader = [&]() {
    MessageBase& base = *r.base();
    EXPECT_TRUE(base.selectMessage(1));
    EXPECT_TRUE(base.readMessage(kReadHeader));
    const std::pair<int, uint32_t> stored{base.header().timesRead, base.header().attributes};
    base.releaseMessage();
    return stored;
  };
  EXPECT_EQ(storedHeader().first, 1) << "showing counted it";
  // The first toggle takes the count from 1 to 0 and clears received; the second brings the count
  // back to 1.
  r.handleCommand(kToggleRead);
  EXPECT_EQ(storedHeader().first, 0);
  EXPECT_EQ(storedHeader().second & attr::kReceived, 0u);
  r.handleCommand(kToggleRead);
  EXPECT_EQ(storedHeader().first, 1);
}

// --- Moving between areas ------------------------------------------------------------

class ReaderAreas : public ReaderMoves {
 protected:
  // Adds an area of *.MSG files with `count` messages and `lastRead` read.
  AreaRecord& addArea(const std::string& tag, int count, uint32_t lastRead) {
    auto record = std::make_unique<AreaRecord>();
    record->tag = tag;
    record->description = tag;
    record->path = folder / tag;
    std::filesystem::create_directories(record->path);
    record->setBaseType(kBaseMsg);
    record->setKind(kKindEchomail);
    record->profile = &defaultProfile();
    // Area numbers are 1-based and follow the order of the list.
    record->number = static_cast<int16_t>(areaList().count() + 1);
    for (int i = 1; i <= count; ++i) {
      testing::RawMsg m;
      m.text = tag + " " + std::to_string(i) + "\r" + std::string(1, '\0');
      // Files start at 2.msg, so message i of the area is stored one number higher.
      folder.write(tag + "/" + std::to_string(i + 1) + ".msg", m.bytes());
    }
    AreaRecord& added = *record;
    areaList().records.push_back(std::move(record));
    // The last-read is written to the base only when it is nonzero; the record's stored counts
    // below are set either way.
    if (lastRead != 0) {
      std::unique_ptr<MessageBase> base = createMessageBase(added, settings());
      EXPECT_TRUE(base && base->open());
      base->setLastRead(lastRead);
      base->close();
    }
    added.highest = count;
    added.lastRead = static_cast<int32_t>(lastRead);
    return added;
  }
  void addSeparator() {
    auto record = std::make_unique<AreaRecord>();
    // A separator record carries only this flag; moves between areas must pass over it.
    record->areaFlags = kAreaIsSeparator;
    areaList().records.push_back(std::move(record));
  }
  // A reader on area `index` of the area list.
  TMessageReader& openArea(int index) {
    // The current area is set before the reader opens, so area moves count from this index.
    setCurrentArea(index);
    std::unique_ptr<MessageBase> base = createMessageBase(areaList().at(index), settings());
    EXPECT_TRUE(base && base->open());
    reader = std::make_unique<TMessageReader>(std::move(base), 1);
    reader->loadMessage(1);
    return *reader;
  }
  // The tag of the area whose base the reader holds now; it changes when the reader moves between
  // areas.
  std::string readerArea() { return reader->base()->area()->tag; }
};

TEST_F(ReaderAreas, NextAndPreviousAreaSkipSeparatorsAndTheSkipBit) {
  // The list is ONE (0), a separator (1), TWO with the skip bit (2) and THREE (3), so next from
  // ONE must land on THREE at index 3.
  addArea("ONE", 2, 0);
  addSeparator();
  addArea("TWO", 1, 0).areaFlags |= kAreaSkipCycling;
  addArea("THREE", 1, 0);
  TMessageReader& r = openArea(0);
  // Standing on ONE's last message, so leaving the area records it as read to the end.
  r.loadMessage(2);
  r.handleCommand(kNextArea);
  EXPECT_EQ(readerArea(), "THREE");
  EXPECT_EQ(currentArea(), 3);
  EXPECT_EQ(trimmed(textRow(1)), "THREE 1");
  // The area left keeps the message it was on and is counted.
  const AreaRecord& one = areaList().at(0);
  EXPECT_EQ(one.currentMessage, 2u);
  EXPECT_NE(one.areaFlags & kAreaCounted, 0);
  EXPECT_EQ(one.areaFlags & kAreaHasUnread, 0) << "read to its last message";
  // Next from THREE wraps round to ONE; previous goes back past the separator and TWO to THREE.
  r.handleCommand(kNextArea);
  EXPECT_EQ(readerArea(), "ONE") << "round the end";
  r.handleCommand(kPreviousArea);
  EXPECT_EQ(readerArea(), "THREE");
}

TEST_F(ReaderAreas, TheNextAreaWithNewMailUsesTheStoredOrTheScannedCounts) {
  // ONE and READ are read to their last message; FRESH has 3 messages with 1 read, so only FRESH
  // has new mail.
  addArea("ONE", 2, 2);
  addArea("READ", 3, 3);
  AreaRecord& fresh = addArea("FRESH", 3, 1);
  // Both end-of-area modes must pick FRESH from the end of ONE.
  for (EndOfAreaMode mode : {EndOfAreaMode::Prompt, EndOfAreaMode::PromptAndRescan}) {
    SCOPED_TRACE(static_cast<int>(mode));
    defaultProfile().endOfAreaMode = mode;
    TMessageReader& r = openArea(0);
    r.loadMessage(2);
    // At the end of the area the prompt offers the next area with new mail.
    console->typeKeys({kbEnter});
    r.handleCommand(kNext);
    EXPECT_EQ(readerArea(), "FRESH");
    EXPECT_EQ(r.currentIndex(), 1u) << "on its last-read message";
    EXPECT_NE(fresh.areaFlags & kAreaHasUnread, 0);
    EXPECT_EQ(areaList().at(1).areaFlags & kAreaHasUnread, 0);
    // The reader is dropped so that the next mode starts on ONE with a new reader.
    reader.reset();
  }
}

TEST_F(ReaderAreas, NoOtherAreaWithNewMailIsSaidAndTheReaderStays) {
  addArea("ONE", 2, 2);
  addArea("READ", 3, 3);
  defaultProfile().endOfAreaMode = EndOfAreaMode::PromptAndRescan;
  TMessageReader& r = openArea(0);
  r.loadMessage(2);
  // Whatever the key at the prompt, no other area has new mail, so the message is shown and the
  // reader stays on ONE, message 2.
  answerWhenAsked({{'+'}});
  r.handleCommand(kNext);
  EXPECT_TRUE(sawText("No other area has unread messages."));
  EXPECT_EQ(readerArea(), "ONE");
  EXPECT_EQ(r.currentIndex(), 2u);
}

TEST_F(ReaderAreas, AnAreaThatDoesNotOpenIsReportedAndTheReaderStays) {
  addArea("ONE", 1, 0);
  AreaRecord& broken = addArea("BROKEN", 0, 0);
  // BROKEN becomes a Jam base under a path that does not exist, so opening it fails when next area
  // reaches it.
  broken.setBaseType(kBaseJam);
  broken.path = folder / "no/such/dir/base";
  TMessageReader& r = openArea(0);
  // Enter answers the box shown when the open fails.
  console->typeKeys({kbEnter});
  r.handleCommand(kNextArea);
  EXPECT_EQ(readerArea(), "ONE");
  EXPECT_EQ(trimmed(textRow(1)), "ONE 1");
}

}  // namespace
}  // namespace vt::test
