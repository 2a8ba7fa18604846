// The message reader on the headless screen: loading and drawing, scrolling
// that moves rows instead of drawing them again, moves under the message
// filter, exit values, toggles, e-mail with Internet headers, hostile bytes in
// every field, wide screens.
#include "reader/message_reader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "fido/attributes.h"
#include "msgbase/name_keys.h"
#include "platform/console/terminal_output.h"
#include "reader/screen_commands.h"
#include "tests/reader/reader_screen_fixture.h"
#include "tests/support/terminal_capture.h"
#include "ui/help_request.h"
#include "ui/key_codes.h"

namespace vt::test {
namespace {

// Command codes passed straight to handleCommand; each name records the move or toggle the tests
// below expect from that code.
constexpr int32_t kLineDown = 0xB1B9, kLineUp = 0xF16C, kNext = 0xA14F, kPrevious = 0xBE31,
                  kLast = 0x2BF2, kFirst = 0x008A, kTop = 0xDE65, kEnd = 0x6CDF,
                  kPageOrNext = 0xBEEA, kToggleKludges = 0xC9E1, kToggleRot13 = 0x41B4,
                  kToggleScrollBar = 0xF09C;

std::string numberedLines(int count) {
  std::string text;
  for (int i = 1; i <= count; ++i) text += "line " + std::to_string(i) + "\n";
  return text;
}

using ReaderTest = ReaderScreen;

// With no messages, row 4 holds a full-width rule of 80 0xC4 cells, text rows 5 to 23 stay blank,
// and row 1 carries the empty-area notice.
TEST_F(ReaderTest, AnEmptyAreaShowsARuleAndBlankRows) {
  TMessageReader& r = show();
  EXPECT_EQ(r.current(), nullptr);
  EXPECT_EQ(row(4), std::string(80, '\xC4'));
  for (int y = 5; y <= 23; ++y) EXPECT_EQ(trimmed(row(y)), "") << y;
  EXPECT_NE(row(1).find("This area holds no messages."), std::string::npos);
  // Commands that need a message do nothing.
  EXPECT_TRUE(r.handleCommand(kNext));
  EXPECT_TRUE(r.handleCommand(kLineDown));
  EXPECT_TRUE(r.handleCommand(0x59C4));  // the thread list needs a message
  // An exit value of 0 means the reader has not been left.
  EXPECT_EQ(r.exitValue(), 0);
}

TEST_F(ReaderTest, KeysScrollTheTextAndEscLeavesForTheMessageList) {
  addMessage(numberedLines(50));
  open();
  console->typeKeys({kbDown, kbDown, kbUp, kbEsc});
  EXPECT_EQ(reader->run(), cmOpenList);
  EXPECT_EQ(reader->topLine(), 1);
  EXPECT_EQ(trimmed(textRow(1)), "line 2");
  EXPECT_EQ(colourAt(0, 5), 93);
}

// Opening starts on the area's current message, 2; Right moves to 3, and leaving writes 3 back
// both to the area and to the base's last-read mark.
TEST_F(ReaderTest, StartsOnTheAreasCurrentMessageAndLeavesTheOneItEndedOn) {
  for (int i = 0; i < 4; ++i) addMessage("text\n");
  area.currentMessage = 2;
  open(0);
  console->typeKeys({kbRight, kbEsc});
  EXPECT_EQ(reader->run(), cmOpenList);
  EXPECT_EQ(area.currentMessage, 3u);
  EXPECT_EQ(reader->base()->lastRead(), 3u);
  EXPECT_EQ(reader->current(), nullptr) << "the lines are freed";
  // takeBase hands ownership of the base to the caller, so base() is null afterwards.
  std::unique_ptr<MessageBase> base = reader->takeBase();
  EXPECT_NE(base, nullptr);
  EXPECT_EQ(reader->base(), nullptr);
}

// A global, so the capture-less handler lambda below has somewhere to record the topic it was
// given.
int helpTopicAsked = 0;

TEST_F(ReaderTest, F1OpensTheReadersHelpTopic) {
  addMessage("text\n");
  open();
  helpTopicAsked = 0;
  setHelpHandler([](int topic) { helpTopicAsked = topic; });
  console->typeKeys({kbF1, kbEsc});
  EXPECT_EQ(reader->run(), cmOpenList);
  // The handler is cleared before the check so that no later test calls back into this lambda.
  setHelpHandler(nullptr);
  EXPECT_EQ(helpTopicAsked, 1003);
}

TEST_F(ReaderTest, PercentageAndScrollingMovesRowsWithoutDrawingThemAgain) {
  addMessage(numberedLines(50));
  TMessageReader& r = show();
  // Each of the 50 short lines is one piece; maxTop is the highest top line, reached when the last
  // piece stands on the last text row.
  EXPECT_EQ(r.display().size(), 50u);
  EXPECT_EQ(r.maxTop(), 31);  // 50 pieces - 20 rows + 1
  EXPECT_EQ(row(4).substr(0, 11),
            "\xC4\xC4"
            "38%\xC4\xC4[  ]");
  EXPECT_EQ(colourAt(2, 4), 92);
  // A mark beyond the text of row 2 travels up with the row.
  console->writeCells(70, 6, std::vector<Cell>{platform::makeCell('@', 7)}.data(), 1);
  r.handleCommand(kLineDown);
  EXPECT_EQ(console->characterAt(70, 5), '@') << "the row was moved, not drawn again";
  EXPECT_EQ(trimmed(textRow(1)).substr(0, 6), "line 2");
  EXPECT_EQ(trimmed(textRow(19)), "line 20");
  // Scrolling back moves the row down again, so the mark returns to row 6.
  r.handleCommand(kLineUp);
  EXPECT_EQ(console->characterAt(70, 6), '@');
  EXPECT_EQ(trimmed(textRow(1)), "line 1");
  r.handleCommand(kEnd);
  EXPECT_EQ(r.topLine(), 31);
  EXPECT_EQ(trimmed(textRow(19)), "line 50");
  EXPECT_EQ(row(4).substr(2, 4), "100%");
  // Scrolling down is clamped at maxTop, not wrapped or extended.
  r.handleCommand(kLineDown);  // already at the end
  EXPECT_EQ(r.topLine(), 31);
}

// The rule under the header panel shows the text size and the personal-mail
// key the base gives the message: for *.MSG the Squish hash of the addressee,
// all ones once the message has been received.
TEST_F(ReaderTest, TheInfoRowShowsTheSizeAndThePersonalKey) {
  // Replaces language text 64 with a format holding the size and the key; the expected string
  // below is formatted separately with matching widths.
  setText(64, "%lu bytes, key %08lX");
  testing::RawMsg toZed;
  toZed.to = "Zed Zebra";
  testing::RawMsg received = toZed;
  received.attributes = 0x0004;  // RCV
  addMessage(toZed, "text\n");
  addMessage(received, "text\n");
  struct Case {
    uint32_t index;
    uint32_t key;
  };
  // Message 1 is unreceived and keyed by the addressee's hash; message 2 carries the received bit,
  // so its key is all ones.
  for (const Case& c : {Case{1, squishHash("Zed Zebra")}, Case{2, 0xFFFFFFFFu}}) {
    TMessageReader& r = show(c.index);
    ASSERT_NE(r.current(), nullptr);
    EXPECT_EQ(r.current()->toKey, c.key);
    char expected[48];
    std::snprintf(expected, sizeof expected, "%lu bytes, key %08X\xC4",
                  static_cast<unsigned long>(r.current()->textSize), static_cast<unsigned>(c.key));
    // The size-and-key text starts at column 13 of the rule row and is followed by a rule cell.
    EXPECT_EQ(row(4).substr(13, std::strlen(expected)), expected);
  }
}

// On a real terminal, scrolling by one line sends less than two rows' worth
// of bytes: the terminal scrolls and only the row that comes in is sent (with
// the status cells and, when there is one, the scroll bar's changed cells). A
// row's worth is what drawing one full text row over other cells sends.
TEST_F(ReaderTest, ScrollingByOneLineSendsLessThanTwoRowsToTheTerminal) {
  // Prose-like rows of 70 characters, no two alike in any column.
  std::string text;
  // Every seventh column is a space and the rest are letters offset by 5 per row, so rows fewer
  // than 26 apart never match in any column; for example, column 0 is 'a' on row 0 and 'f' on row
  // 1.
  for (int i = 0; i < 120; ++i) {
    std::string line;
    for (int k = 0; k < 70; ++k)
      line += k % 7 == 6 ? ' ' : static_cast<char>('a' + (i * 5 + k * 3) % 26);
    text += line + "\n";
  }
  addMessage(text);
  struct Case {
    int width, height;
    bool scrollBar;
  };
  // Two standard screens, with and without the scroll bar, and one large screen where a row's
  // worth of bytes is bigger.
  for (const Case& c : {Case{80, 24, false}, Case{80, 24, true}, Case{200, 60, false}}) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) +
                 (c.scrollBar ? " with the scroll bar" : ""));
    testing::TerminalCapture terminal(c.width, c.height);
    ASSERT_TRUE(terminal.ok());
    // The previous case's reader and screen are dropped, and console is cleared because it does
    // not belong to the screen built over the capturing terminal.
    reader.reset();
    screen.reset();
    console = nullptr;
    screen = std::make_unique<TScreen>(terminal.makeConsole());
    defaultProfile().readerScrollBar = c.scrollBar;
    TMessageReader& r = show();
    ASSERT_EQ(r.hasScrollBar(), c.scrollBar);
    // The first full draw is flushed and its bytes discarded, so only what each command sends gets
    // counted.
    screen->flush();
    terminal.takeOutput();
    // Answers the number of terminal bytes produced by one command once the screen is flushed.
    auto sent = [&](int32_t command) {
      r.handleCommand(command);
      screen->flush();
      return terminal.takeOutput().size();
    };
    const size_t down = sent(kLineDown);
    const size_t up = sent(kLineUp);
    EXPECT_EQ(r.topLine(), 0);

    // Text row 5 is filled with other cells so that drawView has to send the whole row; the bytes
    // for that row are the reference size.
    const int y = 4 + 5;  // text row 5
    const std::vector<Cell> other(static_cast<size_t>(c.width), platform::makeCell('x', 0x07));
    screen->writeCells(0, y, other.data(), c.width);
    screen->flush();
    terminal.takeOutput();
    r.drawView();
    screen->flush();
    const size_t row = terminal.takeOutput().size();
    // A full row must cost more than its 70 characters of text, or the comparison below would
    // prove nothing.
    EXPECT_GT(row, 70u);
    EXPECT_LT(down, 2 * row) << "down: " << down << " bytes, one row: " << row;
    EXPECT_LT(up, 2 * row) << "up: " << up << " bytes, one row: " << row;
    // Both objects are reset inside the loop so the next case starts on a fresh terminal.
    reader.reset();
    screen.reset();
  }
}

// A one-line text fits on one page, so it reads 100% and kPageOrNext goes to the next message
// instead of paging.
TEST_F(ReaderTest, ShortTextReadsHundredPercentAndPageOrNextMovesOn) {
  addMessage("one line\n");
  addMessage(numberedLines(30));
  TMessageReader& r = show();
  EXPECT_EQ(row(4).substr(2, 4), "100%");
  r.handleCommand(kPageOrNext);
  EXPECT_EQ(r.currentIndex(), 2u);
  r.handleCommand(kPageOrNext);
  // The 30-line text gives maxTop 30 - 20 + 1 = 11, so a full page from the top is clamped there.
  EXPECT_EQ(r.topLine(), 11);  // a page, clamped to the end
  r.handleCommand(kPageOrNext);
  EXPECT_EQ(r.currentIndex(), 2u) << "no further message";
}

// Each command sets the value the reader leaves with instead of acting within the reader.
TEST_F(ReaderTest, ExitValues) {
  struct Case {
    int32_t command;
    int value;
  };
  const Case cases[] = {{0x31E1, cmLeaveToAreaList},
                        {0x8458, cmOpenList},
                        {0x59C4, cmOpenListFiltered},
                        {0xCE88, cmQuit}};
  addMessage("text\n");
  for (const Case& c : cases) {
    TMessageReader& r = show();
    r.handleCommand(c.command);
    EXPECT_EQ(r.exitValue(), c.value);
  }
}

// The sender rule matches messages 2 and 3 regardless of case; message 3 is also addressed to the
// sysop's identity.
TEST_F(ReaderTest, FilterActions) {
  testing::RawMsg spam;
  spam.from = "Spam Sender";
  testing::RawMsg personal = spam;
  personal.to = "Sysop Name";
  addMessage("first\n");
  addMessage(spam, "spam\n");
  addMessage(personal, "spam to me\n");
  addMessage("last\n");
  // This identity makes message 3 personal mail, which action 2 still stops on while action 3
  // skips it.
  settings().identities.push_back({"Sysop Name", {}});
  HighlightRule rule;
  rule.kind = kHighlightSender;
  rule.namePattern = "spam*";
  rule.addressPattern = "*";
  struct Case {
    uint16_t action;
    std::vector<uint32_t> nextSteps;  // the messages next moves land on
    bool hiddenText;                  // message 2 reached directly hides its text
  };
  // Action 0 visits every message, action 1 visits all but hides message 2's text, action 2 skips
  // only message 2, and action 3 skips both matches.
  const Case cases[] = {
      {0, {2, 3, 4}, false},
      {1, {2, 3, 4}, true},
      {2, {3, 4}, false},
      {3, {4}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.action);
    rule.mode = c.action;
    defaultProfile().highlightRules = {rule};
    TMessageReader& r = show(1);
    std::vector<uint32_t> steps;
    while (r.moveToNext()) steps.push_back(r.currentIndex());
    EXPECT_EQ(steps, c.nextSteps);
    // Loading message 2 by number reaches it even when next moves skip it.
    r.loadMessage(2);
    EXPECT_EQ(r.textVisible(), !c.hiddenText);
    if (c.hiddenText) {
      EXPECT_EQ(trimmed(textRow(1)), "");
      EXPECT_EQ(trimmed(textRow(2)), " (text hidden by the filter)");
      // After kTop the filtered message's text itself is on screen.
      r.handleCommand(kTop);
      EXPECT_EQ(trimmed(textRow(1)), "spam");
    }
    // Moving back and to the ends skips the same way.
    r.loadMessage(4);
    r.handleCommand(kPrevious);
    // Going back from 4 lands on 3 unless both matches are skipped, in which case it lands on 1.
    EXPECT_EQ(r.currentIndex(), c.nextSteps.size() == 1 ? 1u : 3u);
    r.handleCommand(kLast);
    EXPECT_EQ(r.currentIndex(), 4u);
    r.handleCommand(kFirst);
    EXPECT_EQ(r.currentIndex(), 1u);
  }
  // Action 4 takes the profile's default action.
  rule.mode = 4;
  defaultProfile().highlightRules = {rule};
  defaultProfile().highlightMode = 3;
  TMessageReader& r = show(1);
  r.handleCommand(kNext);
  EXPECT_EQ(r.currentIndex(), 4u);
}

// The header on screen keeps the read count from before this showing, while the stored header is
// incremented and, because the mail is personal, marked received.
TEST_F(ReaderTest, ShowingCountsTheMessageAsReadAndMarksPersonalMailReceived) {
  testing::RawMsg mail;
  mail.to = "Sysop Name";
  addMessage(mail, "hello\n");
  settings().identities.push_back({"Sysop Name", {}});
  TMessageReader& r = show(1);
  EXPECT_EQ(r.current()->timesRead, 0) << "the count on screen is the one before this showing";
  // Reads the header back from the base and releases the message, so each call sees what the base
  // stored.
  auto stored = [&] {
    EXPECT_TRUE(r.base()->selectMessage(1));
    EXPECT_TRUE(r.base()->readMessage(kReadHeader));
    MessageHeader header = std::move(r.base()->header());
    r.base()->releaseMessage();
    return header;
  };
  EXPECT_EQ(stored().timesRead, 1);
  EXPECT_EQ(stored().attributes & attr::kReceived, attr::kReceived);
  // With markWhenShown off, loading again leaves the stored count at 1.
  r.markWhenShown = false;
  r.loadMessage(1);
  EXPECT_EQ(stored().timesRead, 1);
}

TEST_F(ReaderTest, KludgeToggleAndRot13) {
  // An AREA line, a kludge line starting with byte 1, body text and a tear line, so that each is
  // handled differently.
  addMessage("AREA:OTHER.ECHO\n\x01MSGID: 2:5020/1 abcd\nHello World\n--- tear\n");
  TMessageReader& r = show();
  EXPECT_EQ(r.areaTag(), "OTHER.ECHO");
  // "Area: OTHER.ECHO" is 16 cells and ends two cells before the right edge of the 80-column rule.
  EXPECT_EQ(row(4).find("Area: OTHER.ECHO"), 80u - 2 - 16);
  // The AREA line stays visible while the kludge line is hidden until kludges are toggled on.
  EXPECT_EQ(trimmed(textRow(1)), "AREA:OTHER.ECHO");
  EXPECT_EQ(trimmed(textRow(2)), "Hello World");
  r.handleCommand(kToggleKludges);
  EXPECT_EQ(row(4).substr(7, 4), "[K ]");
  EXPECT_EQ(trimmed(textRow(2)), "\x01MSGID: 2:5020/1 abcd");
  EXPECT_EQ(colourAt(0, 6), 94);
  r.handleCommand(kToggleRot13);
  // ROT13 leaves kludge lines and the tear line as they are and changes only the body text.
  EXPECT_EQ(trimmed(textRow(2)), "\x01MSGID: 2:5020/1 abcd") << "hidden lines stay";
  EXPECT_EQ(trimmed(textRow(3)), "Uryyb Jbeyq");
  EXPECT_EQ(trimmed(textRow(4)), "--- tear");
  r.handleCommand(kNext);  // ROT13 stays on across loads of the same text
  r.loadMessage(1);
  EXPECT_EQ(trimmed(textRow(3)), "Uryyb Jbeyq");
  r.handleCommand(kToggleRot13);
  EXPECT_EQ(trimmed(textRow(3)), "Hello World");
}

// The scroll bar is off by default and, once toggled on, appears only while the text is longer
// than the rows.
TEST_F(ReaderTest, ScrollBarStandsInTheLastColumnForLongTexts) {
  addMessage(numberedLines(50));
  addMessage("short\n");
  TMessageReader& r = show();
  EXPECT_FALSE(r.hasScrollBar());
  r.handleCommand(kToggleScrollBar);
  ASSERT_TRUE(r.hasScrollBar());
  // The arrow glyphs sit in the last column at the first and last text rows.
  EXPECT_EQ(console->characterAt(79, 5), 0x1E);
  EXPECT_EQ(console->characterAt(79, 23), 0x1F);
  // The short message fits, so no scroll bar is shown for it even though the toggle is on.
  r.loadMessage(2);
  EXPECT_FALSE(r.hasScrollBar());
}

// In an e-mail area, the lines up to the first blank line are parsed as Internet headers and
// hidden; a "From:" line in the body stays body text.
TEST_F(ReaderTest, EmailShowsTheInternetSenderAndHidesTheMailHeader) {
  area.setKind(kKindEmail);
  testing::RawMsg mail;
  mail.from = "UUCP";
  addMessage(mail,
             "From: Joe <joe@example.org>\nReply-To: list@example.org\n"
             "References: <a@x>  <b@x>\n\nFrom: body line\nText\n");
  TMessageReader& r = show();
  ASSERT_NE(r.current(), nullptr);
  EXPECT_EQ(r.current()->internetFrom, "Joe <joe@example.org>");
  EXPECT_EQ(r.current()->replyAddress, "list@example.org");
  EXPECT_EQ(r.current()->references, (std::vector<std::string>{"<a@x>", "<b@x>"}));
  EXPECT_EQ(r.current()->charset, "LATIN-1 2");
  // The header panel shows the parsed Internet sender in place of the stored "UUCP".
  EXPECT_EQ(console->textAt(7, 1, 21), "Joe <joe@example.org>");
  // The first visible row is the blank line that ended the header block.
  EXPECT_EQ(trimmed(textRow(1)), "");
  EXPECT_EQ(trimmed(textRow(2)), "From: body line");
  // Showing kludges also brings back the hidden header lines.
  r.handleCommand(kToggleKludges);
  EXPECT_EQ(trimmed(textRow(1)), "From: Joe <joe@example.org>");
  EXPECT_EQ(colourAt(0, 5), 94);
}

// The same control bytes go into the sender, addressee and subject fields, a body line, an
// RFC-From kludge and an AREA kludge.
TEST_F(ReaderTest, HostileBytesInEveryFieldAreDrawnAsGlyphs) {
  const std::string hostile =
      "\x1b]2;pwned\x07\x08\x9b"
      "2J";
  testing::RawMsg message;
  message.from = hostile;
  message.to = hostile;
  message.subject = hostile;
  // With the attach bit set, the rule row reports the subject as one attached file.
  message.attributes = 0x0010;  // file attach, as *.MSG stores it
  addMessage(message,
             "\x01"
             "AREA:x\n" +
                 hostile + "\n\x01RFC-From: " + hostile + "\n");
  addMessage(message,
             "\x01"
             "AREA:" +
                 hostile + "\n");
  // Kludges are shown so that the hostile kludge lines are drawn too.
  defaultProfile().showKludges = true;
  TMessageReader& r = show();
  ASSERT_NE(r.current(), nullptr);
  // The sender row shows the RFC-From value, which here is the same hostile text.
  EXPECT_EQ(console->textAt(7, 1, static_cast<int>(hostile.size())), hostile);  // RFC-From
  EXPECT_EQ(console->textAt(7, 2, static_cast<int>(hostile.size())), hostile);
  EXPECT_EQ(console->textAt(7, 3, static_cast<int>(hostile.size())), hostile);
  EXPECT_EQ(trimmed(textRow(2)), hostile);
  EXPECT_EQ(row(4).find("1 file(s), 0 KB"), 48u);
  r.loadMessage(2);
  EXPECT_NE(row(4).find("Area: " + hostile), std::string::npos);
  // What the terminal gets holds no sequence of the message.
  platform::TerminalScreenWriter writer;
  writer.setTerminalSize(80, 25);
  std::string out;
  writer.render(console->cells(), 80, 25, 0, 24, console->cursor(), out);
  EXPECT_EQ(out.find("\x1b]2;"), std::string::npos);
  EXPECT_EQ(out.find('\x07'), std::string::npos);
  EXPECT_EQ(out.find('\x08'), std::string::npos);
  // The byte 0x9B is searched for in its UTF-8 form, which is how the writer would emit it as
  // text.
  EXPECT_EQ(out.find("\xC2\x9B"), std::string::npos);
}

// At 100 by 40 there are 35 text rows, so maxTop becomes 16 and a reader that was at the end stays
// at the end.
TEST_F(ReaderTest, AResizedScreenGetsTheReaderAtItsNewSize) {
  addMessage(numberedLines(50));
  TMessageReader& r = show();
  r.textEnd();
  console->resize(100, 40);
  screen->resized();
  EXPECT_EQ(r.maxTop(), 50 - 35 + 1);
  EXPECT_EQ(r.topLine(), r.maxTop());
  EXPECT_EQ(trimmed(row(38)), "line 50");
  // The rule row widens to 100 cells: 2 + 4 + 1 + 4 + 89.
  EXPECT_EQ(row(4), std::string(2, '\xC4') + "100%" + std::string(1, '\xC4') + "[  ]" +
                        std::string(89, '\xC4'));
}

// The header width follows the width given to resetSettings.
TEST_F(ReaderTest, WideScreensShowFullWidthLines) {
  reader.reset();
  useScreen(200, 30);
  setNumberedColours();
  setColour(Colour::ReaderFrameStyle, 1);
  resetSettings("", 200);
  EXPECT_EQ(defaultProfile().internetHeaderWidth, 200);
  const std::string full(199, 'w');
  // 199 cells fit on one row; the 150 plus 1 plus 60 line does not, so it wraps at the space,
  // giving three pieces in all.
  addMessage(full + "\n" + std::string(150, 'a') + " " + std::string(60, 'b') + "\n");
  TMessageReader& r = show();
  EXPECT_EQ(trimmed(textRow(1)), full);
  EXPECT_EQ(trimmed(textRow(2)), std::string(150, 'a'));
  EXPECT_EQ(trimmed(textRow(3)), std::string(60, 'b'));
  EXPECT_EQ(r.display().size(), 3u);
}

// The node information of the sender: the nodelist browser over the text
// rows on the sender's name (the message has no full address), and the
// reader as it was once it closes.
TEST_F(ReaderTest, SenderNodeInfoOpensTheBrowserOverTheTextRows) {
  // With no full address on the message, the look-up goes by the sender's name in a sorted user
  // list.
  testing::ScratchDirectory lists;
  settings().nodelistKind = 0x5E57;  // a sorted user list
  settings().nodelistPath = lists.write("users.lst",
                                        "Other, Ann           2:240/7\r\n"
                                        "Sender, Joe          2:240/9\r\n");
  setColour(Colour::ListFrameStyle, 1);
  addMessage("line 1\n");
  TMessageReader& r = show();
  bool seen = false;
  // Runs when the browser waits for input: it records whether the frame, the cursor entry and the
  // header panel are as expected, then pushes a key that closes the browser.
  console->setWhenInputEmpty([&](HeadlessConsole& c) {
    // The browser's frame on row 4 under the header panel, the cursor on Joe
    // Sender's entry.
    seen = c.rowText(4)[0] == '\xDA' && c.rowText(6).find(" Joe Sender ") != std::string::npos &&
           c.attributeAt(3, 6) == static_cast<uint8_t>(Colour::ListSelector) &&
           c.rowText(1).find("Joe Sender") != std::string::npos;
    c.pushInput(keyRecord(0x1B, 0x01, 0x1B));
  });
  EXPECT_TRUE(r.handleCommand(0xAB6D));
  EXPECT_TRUE(seen);
  // Once the browser closes, the text row is restored and the reader has not been left.
  EXPECT_EQ(trimmed(textRow(1)), "line 1");
  EXPECT_EQ(r.exitValue(), 0);
}

}  // namespace
}  // namespace vt::test
