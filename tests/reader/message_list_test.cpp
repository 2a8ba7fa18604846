// The message list on bases of every format: row layouts, the number column
// with its marks and colours, marks and bookmark, the read toggle, personal
// mail, the thread view (tree prefixes, scroll bar, a reply cycle), reader
// commands handed on, leaving with the last read written back, wide screens
// and hostile text.
#include "reader/message_list.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/colour_table.h"
#include "config/key_bindings.h"
#include "config/key_events.h"
#include "fido/address.h"
#include "reader/marked_messages.h"
#include "reader/screen_commands.h"
#include "reader/thread_list.h"
#include "reader/writing_commands.h"
#include "tests/reader/reader_fixture.h"
#include "ui/event.h"
#include "ui/help_request.h"
#include "ui/key_codes.h"
#include "ui/status_line.h"

namespace vt::test {
namespace {

constexpr uint16_t kSpace = 0x3920, kTab = 0x0F09, kBack = 0x0E08, kAltRight = 0x9D00,
                   kAltLeft = 0x9B00, kHash = 0x2B23, kDot = 0x342E, kCtrlB = 0x3002,
                   kMenuKey = 0x1F73;       // 's'
constexpr uint16_t kTreeRightKey = 0x1B5D;  // ']' bound by the tests to the tree shift

constexpr uint8_t kWindow = 0x17, kHighlight = 0x1F, kSelector = 0x30, kUnread = 0x1E,
                  kUnsent = 0x1C, kTitle = 0x1D, kBorder = 0x1B;

class MessageListTest : public ReaderScreen {
 protected:
  void SetUp() override {
    ReaderScreen::SetUp();
    useScreen(80, 24);
    clearBindings();
    addDefaultBindings();
    BindingEntry treeRight;
    treeRight.key = kTreeRightKey;
    treeRight.context = kListContext;
    treeRight.commands.push_back({0x144C, {}});
    addBinding(treeRight);
    installKeyBindingEvents();
    setColour(Colour::ListWindow, kWindow);
    setColour(Colour::ListHighlight, kHighlight);
    setColour(Colour::ListSelector, kSelector);
    setColour(Colour::ListUnread, kUnread);
    setColour(Colour::ListUnsent, kUnsent);
    setColour(Colour::ListTitle, kTitle);
    setColour(Colour::ListBorder, kBorder);
    setHelpHandler([](int topic) { helpTopic() = topic; });
    helpTopic() = -1;
  }
  void TearDown() override {
    list.reset();
    setHelpHandler(nullptr);
    setEventSource(nullptr);
    while (commandListPending()) nextCommand(0, kReaderContext);
    clearBindings();
    ReaderScreen::TearDown();
  }
  static int& helpTopic() {
    static int topic = -1;
    return topic;
  }

  TMessageList& makeList() {
    list = std::make_unique<TMessageList>(TRect(0, 0, screenWidth() - 1, screenHeight() - 2),
                                          base.get());
    return *list;
  }
  // Types the keys, then Esc, and runs the list: answers its result.
  int32_t runKeys(std::initializer_list<uint16_t> keys, bool leaveWithEsc = true) {
    if (!list) makeList();
    console->typeKeys(keys);
    if (leaveWithEsc) console->typeKeys({kbEsc});
    return runMessageList(*list);
  }
  int columnWidth() const { return (screenWidth() - 22) / 3; }
  // Row r of the list (no header panel): screen row r + 1 from column 1.
  std::string listRow(int r) { return console->textAt(1, r + 1, screenWidth() - 2); }

  std::unique_ptr<TMessageList> list;
};

class EveryFormat : public MessageListTest, public ::testing::WithParamInterface<uint8_t> {};

TEST_P(EveryFormat, RowsMarksAndReadToggle) {
  openArea(GetParam());
  write({.from = "Some One", .to = "All", .subject = "First", .read = true});
  write({.from = "Other", .to = kUserName, .subject = "Second"});
  write({.from = kUserName, .to = "Some One", .subject = "Third", .attributes = attr::kLocal});
  area->currentMessage = 1;
  ASSERT_EQ(runKeys({}), cmLeaveToAreaList);
  const int w = columnWidth();
  std::string r0 = listRow(0);
  EXPECT_EQ(r0.substr(0, 7), "     1 ");
  EXPECT_EQ(r0.substr(7, 9), "Some One ");
  EXPECT_EQ(r0.substr(w + 8, 4), "All ");
  EXPECT_EQ(r0.substr(2 * w + 9, 6), "First ");
  EXPECT_EQ(r0.substr(3 * w + 10, 9), "05 Jan 24");
  EXPECT_EQ(listRow(1).substr(7, 5), "Other");
  EXPECT_EQ(console->characterAt(1, 4), 0xC4);  // the rule after the last message
  EXPECT_EQ(console->characterAt(1, 5), ' ');
  // Number colours: focused read row; unread; unsent; the user's name lit.
  EXPECT_EQ(console->attributeAt(1, 1), kSelector);
  EXPECT_EQ(console->attributeAt(1, 2), kUnread);
  EXPECT_EQ(console->attributeAt(1, 3), kUnsent);
  EXPECT_EQ(console->attributeAt(w + 9, 2), kHighlight);  // recipient is the user
  EXPECT_EQ(console->attributeAt(8, 3), kHighlight);      // sender is the user
  EXPECT_EQ(console->attributeAt(8, 2), kWindow);
  // The title row: subject and position.
  EXPECT_EQ(console->textAt(2, 0, 5), "First");
  EXPECT_EQ(console->textAt(75, 0, 3), "1/3");
  EXPECT_EQ(console->attributeAt(75, 0), kTitle);

  // Two columns: sender and a wide subject.
  ASSERT_EQ(runKeys({kCtrlB}), cmLeaveToAreaList);
  EXPECT_EQ(listRow(0).substr(w + 8, 6), "First ");
  ASSERT_EQ(runKeys({kCtrlB}), cmLeaveToAreaList);

  // Marks: Space marks and moves on; twice on one message leaves it as it was.
  ASSERT_EQ(runKeys({kSpace, kSpace, kbUp, kSpace}), cmLeaveToAreaList);
  ASSERT_EQ(markCount(*area), 1u);
  EXPECT_TRUE(isMarked(*area, base->indexToNumber(1)));
  EXPECT_EQ(console->characterAt(1, 1), 0x10);
  // Bookmark on message 3, then swap back and forth.
  ASSERT_EQ(runKeys({kbEnd, kTab}), cmLeaveToAreaList);
  EXPECT_EQ(area->bookmark, base->indexToNumber(3));
  EXPECT_EQ(console->characterAt(7, 3), '*');
  ASSERT_EQ(runKeys({kbHome, kBack}), cmLeaveToAreaList);
  EXPECT_EQ(list->focusedIndex(), 3u);
  EXPECT_EQ(area->bookmark, base->indexToNumber(1));

  // The read toggle: the read message becomes unread (colour 81) and back.
  ASSERT_EQ(runKeys({kbHome, kDot, kbDown}), cmLeaveToAreaList);
  auto h = readHeader(1);
  EXPECT_EQ(h->timesRead, 0);
  EXPECT_EQ(h->attributes & attr::kReceived, 0u);
  EXPECT_EQ(console->attributeAt(1, 1), kUnread);
  ASSERT_EQ(runKeys({kbHome, kDot, kbDown}), cmLeaveToAreaList);
  EXPECT_NE(readHeader(1)->timesRead, 0);
  EXPECT_EQ(console->attributeAt(2, 1), kWindow);
}

INSTANTIATE_TEST_SUITE_P(Formats, EveryFormat,
                         ::testing::Values(kBaseMsg, kBaseHudson, kBaseJam, kBaseSquish),
                         [](const auto& param) { return std::string(baseName(param.param)); });

TEST_F(MessageListTest, PersonalMailForwardAndBack) {
  openArea(kBaseJam);
  write({});
  write({.to = kUserName});
  write({});
  write({.to = kUserName, .read = true});  // received: not searched for
  write({.to = "sysop NAME"});
  area->currentMessage = 1;
  ASSERT_EQ(runKeys({kAltRight}), cmLeaveToAreaList);
  EXPECT_EQ(list->focusedIndex(), 2u);
  ASSERT_EQ(runKeys({kAltRight}), cmLeaveToAreaList);
  EXPECT_EQ(list->focusedIndex(), 5u);
  ASSERT_EQ(runKeys({kAltRight, kAltLeft}), cmLeaveToAreaList);
  EXPECT_EQ(list->focusedIndex(), 2u);
}

TEST_F(MessageListTest, ThreadViewDrawsTheTree) {
  openArea(kBaseSquish);
  uint32_t m1 = write({.subject = "Root"});
  uint32_t m2 = write({.from = "A"});
  uint32_t m3 = write({.from = "B"});
  uint32_t m4 = write({.from = "C"});
  uint32_t m5 = write({.from = "D"});
  write({.subject = "Elsewhere"});
  link(m1, 0, {m2, m4});
  link(m2, m1, {m3});
  link(m3, m2, {});
  link(m4, m1, {m5});
  link(m5, m4, {});
  area->currentMessage = 3;
  ASSERT_EQ(runKeys({kHash}), cmLeaveToAreaList);
  ASSERT_EQ(list->viewMode(), kViewThread);
  const auto& thread = list->threadList();
  ASSERT_EQ(thread.size(), 5u);
  const char* prefixes[] = {"", "\xC3", "\xB3\xC0", "\xC0", " \xC0"};
  for (size_t i = 0; i < 5; ++i) EXPECT_EQ(thread[i].prefix, prefixes[i]) << i;
  EXPECT_EQ(list->focusedIndex(), 3u);  // the message the view was entered from
  EXPECT_EQ(listRow(2).substr(7, 5), "\xB3 \xC0 B");
  EXPECT_EQ(listRow(4).substr(7, 5), "  \xC0 D");
  EXPECT_EQ(listRow(0).substr(80 - 14, 9), "05 Jan 24");
  EXPECT_FALSE(list->hasThreadScrollBar());
  EXPECT_EQ(area->listState & 7, static_cast<uint32_t>(kViewThread));
  // Leaving the thread view returns to all messages at the focused one.
  ASSERT_EQ(runKeys({kHash}), cmLeaveToAreaList);
  EXPECT_EQ(list->viewMode(), kViewAll);
  EXPECT_EQ(list->focusedIndex(), 3u);
  // A message without replies: a message box, and the view stays.
  console->typeKeys({kbEnd, kHash, kbEnter});
  ASSERT_EQ(runKeys({}), cmLeaveToAreaList);
  EXPECT_EQ(list->viewMode(), kViewAll);
}

TEST_F(MessageListTest, DeepThreadScrollsSideways) {
  openArea(kBaseSquish);
  constexpr int kDepth = 30;
  std::vector<uint32_t> numbers;
  for (int i = 0; i < kDepth; ++i) numbers.push_back(write({}));
  for (int i = 0; i < kDepth; ++i)
    link(numbers[i], i > 0 ? numbers[i - 1] : 0,
         i + 1 < kDepth ? std::initializer_list<uint32_t>{numbers[i + 1]}
                        : std::initializer_list<uint32_t>{});
  area->currentMessage = 1;
  ASSERT_EQ(runKeys({kHash, kbEnd}), cmLeaveToAreaList);
  ASSERT_EQ(list->threadList().size(), static_cast<size_t>(kDepth));
  // The deepest row is longer than its room: it ends in the cut mark.
  EXPECT_EQ(static_cast<uint8_t>(listRow(20)[7 + 56]), 0x10);
  EXPECT_EQ(listRow(20).substr(7 + 57, 1), " ");
  // The deepest prefix is 29 cells: 2 x 29 - 80 + 59.
  EXPECT_EQ(list->threadScrollMaximum(), 37);
  EXPECT_TRUE(list->hasThreadScrollBar());
  EXPECT_EQ(console->characterAt(2, 22), 0x11);  // the bar's left arrow on the bottom row
  std::initializer_list<uint16_t> many = {
      kTreeRightKey, kTreeRightKey, kTreeRightKey, kTreeRightKey, kTreeRightKey, kTreeRightKey,
      kTreeRightKey, kTreeRightKey, kTreeRightKey, kTreeRightKey, kTreeRightKey, kTreeRightKey};
  ASSERT_EQ(runKeys(many), cmLeaveToAreaList);
  EXPECT_EQ(list->threadScroll(), 36);                       // stops below the maximum
  EXPECT_EQ(listRow(20).substr(7 + 56 - 36, 4), "\xC0 So");  // the tree shifted by 36 cells
}

TEST_F(MessageListTest, ReplyCycleEndsTheWalk) {
  openArea(kBaseSquish);
  uint32_t a = write({.from = "A"});
  uint32_t b = write({.from = "B"});
  uint32_t c = write({.from = "C"});
  // a answers c, c answers b, b answers a; each lists the next as its reply.
  link(a, c, {b});
  link(b, a, {c});
  link(c, b, {a});
  ThreadBuild build = buildThreadList(*base, {1});
  EXPECT_EQ(build.entries.size(), 3u);
  EXPECT_TRUE(build.unreadableStarts.empty());
  area->currentMessage = 2;
  ASSERT_EQ(runKeys({kHash}), cmLeaveToAreaList);
  EXPECT_EQ(list->threadList().size(), 3u);
  // A message that answers itself.
  link(a, a, {a});
  build = buildThreadList(*base, {1});
  EXPECT_EQ(build.entries.size(), 1u);
}

TEST_F(MessageListTest, ReaderCommandsOpenTheReaderOnTheFocusedMessage) {
  openArea(kBaseJam);
  for (int i = 0; i < 5; ++i) write({});
  area->currentMessage = 2;
  // 'r' is a reader key only: the reader is opened with it as first command.
  EXPECT_EQ(runKeys({kbDown, 0x1372}, false), cmOpenReader);
  EXPECT_EQ(area->currentMessage, 3u);
  EXPECT_EQ(pendingCommand(), 0xCB90);
  while (commandListPending()) nextCommand(0, kReaderContext);
  // Back from the reader at message 5: the list stands there.
  area->currentMessage = 5;
  EXPECT_EQ(runKeys({kbEnter}, false), cmOpenReader);
  EXPECT_EQ(area->currentMessage, 5u);
  // A key bound nowhere is dropped; F1 asks for the list's help.
  EXPECT_EQ(runKeys({0x2C7A, kbF1}), cmLeaveToAreaList);
  EXPECT_EQ(helpTopic(), 1002);
  // Leaving writes the last read back.
  EXPECT_EQ(base->lastRead(), 5u);
  EXPECT_NE(area->areaFlags & kAreaCounted, 0);
  EXPECT_EQ(area->areaFlags & kAreaHasUnread, 0);
}

TEST_F(MessageListTest, WritingCommandsRunOnTheFocusedMessageWithoutTheReader) {
  openArea(kBaseJam);
  for (int i = 0; i < 3; ++i) write({.subject = "Message " + std::to_string(i + 1)});
  area->currentMessage = 1;
  std::vector<std::pair<uint32_t, int32_t>> calls;
  setListWritingHandler([&](MessageBase&, uint32_t index, int32_t command) {
    calls.push_back({index, command});
    if (command == writing_command::kNewMessage) write({.subject = "Written here"});
    return true;
  });
  // 'r' replies to the focused message, Ins writes a new one; the list stays.
  EXPECT_EQ(runKeys({kbDown, 0x1372, 0x5200}), cmLeaveToAreaList);
  setListWritingHandler(nullptr);
  EXPECT_EQ(calls, (std::vector<std::pair<uint32_t, int32_t>>{{2, writing_command::kReply},
                                                              {2, writing_command::kNewMessage}}));
  EXPECT_FALSE(commandListPending());
  EXPECT_NE(listRow(3).find("Written here"), std::string::npos) << "the rows are read anew";
}

TEST_F(MessageListTest, MenuMarksAndViewsMarked) {
  openArea(kBaseMsg);
  for (int i = 0; i < 6; ++i) write({});
  area->currentMessage = 4;
  // Mark all (the first item), then view marked.
  ASSERT_EQ(runKeys({kMenuKey, kbEnter}), cmLeaveToAreaList);
  EXPECT_EQ(markCount(*area), 6u);
  ASSERT_EQ(runKeys({kMenuKey, kbDown, kbDown, kbEnter}), cmLeaveToAreaList);  // unmark all
  EXPECT_EQ(markCount(*area), 0u);
  addMark(*area, base->indexToNumber(2));
  addMark(*area, base->indexToNumber(5));
  ASSERT_EQ(runKeys({kMenuKey, kbDown, kbDown, kbDown, kbDown, kbEnter}), cmLeaveToAreaList);
  EXPECT_EQ(list->viewMode(), kViewMarked);
  EXPECT_EQ(list->viewCount(), 2u);
  EXPECT_EQ(list->focusedIndex(), 5u);  // nearest to message 4
  // Unmarking in the marked view rebuilds it.
  ASSERT_EQ(runKeys({kSpace}), cmLeaveToAreaList);
  EXPECT_EQ(list->viewCount(), 1u);
  EXPECT_EQ(list->focusedIndex(), 2u);
}

TEST_F(MessageListTest, MarkARange) {
  openArea(kBaseSquish);
  for (int i = 0; i < 6; ++i) write({});
  area->currentMessage = 1;
  // The range dialog: the typed text replaces the selected number.
  ASSERT_EQ(runKeys({kMenuKey, kbDown, kbEnter, 0x0332, kbTab, 0x0535, kbEnter}),
            cmLeaveToAreaList);
  EXPECT_EQ(markCount(*area), 4u);  // 2 to 5
  for (uint32_t index : {2u, 3u, 4u, 5u}) EXPECT_TRUE(isMarked(*area, base->indexToNumber(index)));
  // A range past the last message is refused with a message box.
  clearMarks(*area);
  ASSERT_EQ(runKeys({kMenuKey, kbDown, kbEnter, 0x0332, kbTab, 0x0837, kbEnter, kbEnter}),
            cmLeaveToAreaList);
  EXPECT_EQ(markCount(*area), 0u);
}

TEST_F(MessageListTest, UserMenuPlaysItsEntry) {
  openArea(kBaseJam);
  for (int i = 0; i < 4; ++i) write({});
  BindingEntry entry;
  entry.isMenu = true;
  entry.title = "\bLast message";
  entry.context = kListContext;
  entry.modifier = kMenuJam;
  entry.commands.push_back({0x989B, {}});
  addBinding(entry);
  area->currentMessage = 1;
  ASSERT_EQ(runKeys({0x1600, kbEnter}), cmLeaveToAreaList);  // Alt-U
  EXPECT_EQ(list->focusedIndex(), 4u);
}

TEST_F(MessageListTest, OnlyTheRowsOnScreenAreRead) {
  openArea(kBaseJam);
  for (int i = 0; i < 300; ++i) write({});
  area->currentMessage = 150;
  ASSERT_EQ(runKeys({kbPgDn, kbPgDn, kbEnd}), cmLeaveToAreaList);
  // 21 rows a screen: each page and the last one read one screen each.
  EXPECT_LE(list->headerReads(), 21u * 4);
  EXPECT_EQ(list->focusedIndex(), 300u);
  EXPECT_EQ(listRow(20).substr(3, 3), "300");
}

TEST_F(MessageListTest, HeaderPanelAboveTheList) {
  openArea(kBaseSquish);
  defaultProfile().listHeaderPanel = true;
  write({.subject = "Shown above"});
  area->currentMessage = 1;
  ASSERT_EQ(runKeys({}), cmLeaveToAreaList);
  EXPECT_EQ(console->textAt(7, 3, 11), "Shown above");
  EXPECT_EQ(console->textAt(1, 6, 7), "     1 ");  // first row under the frame at row 5
  defaultProfile().listHeaderPanel = false;
}

TEST_F(MessageListTest, EmptyArea) {
  openArea(kBaseJam);
  defaultProfile().listHeaderPanel = true;
  ASSERT_EQ(runKeys({kbDown, kbEnter, kSpace, kHash, kbEnter}), cmLeaveToAreaList);
  EXPECT_EQ(console->textAt(0, 1, 28), "This area holds no messages.");
  EXPECT_EQ(console->characterAt(1, 6), 0xC4);
  defaultProfile().listHeaderPanel = false;
}

// The list shows the area line of the reading screens, not the area list's
// counts of the area it came from.
TEST_F(MessageListTest, TheStatusLineShowsTheAreaLine) {
  openArea(kBaseJam);
  area->description = "Test area";
  parseAddress(area->address, "2:5020/1");
  write({});
  TMainStatusLine line("Veltrim");
  line.showVersion = false;
  line.showClock = false;
  setMainStatusLine(&line);
  line.setText("TEST.AREA: last read 0, highest 1, personal 0");
  ASSERT_EQ(runKeys({}), cmLeaveToAreaList);
  const std::string expected = "TEST.AREA (" + formatAddress5D(area->address) + ") Test area";
  EXPECT_EQ(console->textAt(1, 23, static_cast<int>(expected.size()) + 1), expected + " ");
  setMainStatusLine(nullptr);
}

TEST_F(MessageListTest, WideScreenUsesTheWholeWidth) {
  useScreen(200, 60);
  openArea(kBaseSquish);
  std::string subject(71, 's');
  write({.from = std::string(35, 'f'), .subject = subject});
  area->currentMessage = 1;
  ASSERT_EQ(runKeys({}), cmLeaveToAreaList);
  const int w = columnWidth();
  ASSERT_EQ(w, 59);
  EXPECT_EQ(listRow(0).substr(7, 36), std::string(35, 'f') + " ");
  EXPECT_EQ(listRow(0).substr(2 * w + 9, w + 1), subject.substr(0, w) + " ");
  EXPECT_EQ(listRow(0).substr(3 * w + 10, 9), "05 Jan 24");
  EXPECT_EQ(console->characterAt(1, 2), 0xC4);
  EXPECT_EQ(console->characterAt(0, 58), 0xC0);  // the frame's corner above the status row
}

TEST_F(MessageListTest, FollowsTheScreenSize) {
  openArea(kBaseJam);
  for (int i = 0; i < 40; ++i) write({.subject = "Subject " + std::to_string(i)});
  area->currentMessage = 30;
  ASSERT_EQ(runKeys({}), cmLeaveToAreaList);
  console->resize(120, 40);
  screen->resized();
  EXPECT_EQ(console->characterAt(119, 38), 0xD9);  // the frame's corner on the new last row
  EXPECT_EQ(list->focusedIndex(), 30u);
  const int w = (120 - 22) / 3;
  // The window shows as many rows as fit: messages 4 to 40.
  EXPECT_EQ(console->textAt(1 + 2 * w + 9, 1, 10), "Subject 3 ");
}

TEST_F(MessageListTest, HostileTextStaysGlyphs) {
  openArea(kBaseJam);
  const std::string evil = "\x1b[31m\x08\x07\x9b";
  write({.from = evil, .to = evil, .subject = evil});
  area->currentMessage = 1;
  ASSERT_EQ(runKeys({}), cmLeaveToAreaList);
  const int w = columnWidth();
  EXPECT_EQ(listRow(0).substr(7, evil.size()), evil);
  EXPECT_EQ(listRow(0).substr(w + 8, evil.size()), evil);
  EXPECT_EQ(listRow(0).substr(2 * w + 9, evil.size()), evil);
  EXPECT_EQ(console->textAt(2, 0, static_cast<int>(evil.size())), evil);
}

}  // namespace
}  // namespace vt::test
