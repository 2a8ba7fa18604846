// The header panel: the message line with position, reply links, marks and
// attributes; sender and addressee with the personal colours; the rule with
// size and key; the empty area and the read-error line; the reply-link
// summary at its limit; hostile bytes drawn as glyphs.
#include "reader/header_panel.h"

#include <gtest/gtest.h>

#include <string>

#include "base/colour_table.h"
#include "platform/console/terminal_output.h"
#include "reader/marked_messages.h"
#include "reader/personal.h"
#include "reader/reply_summary.h"
#include "tests/reader/reader_fixture.h"
#include "tests/support/terminal_text_check.h"

namespace vt::test {
namespace {

class HeaderPanelTest : public ReaderScreen {
 protected:
  void SetUp() override {
    ReaderScreen::SetUp();
    setColour(Colour::HeaderWindow, 0x17);
    setColour(Colour::HeaderFrom, 0x16);
    setColour(Colour::HeaderFromUser, 0x1A);
    setColour(Colour::HeaderTo, 0x15);
    setColour(Colour::HeaderToUser, 0x1B);
    setColour(Colour::HeaderNumber, 0x1F);
    setColour(Colour::HeaderNumberUnread, 0x1E);
    setColour(Colour::ReaderTitle, 0x1C);
  }
  void show(const MessageHeader* header) {
    THeaderPanel panel(TRect(0, 0, screenWidth() - 1, 4), base.get());
    panel.setHeader(header);
    panel.drawView();
  }
};

TEST_F(HeaderPanelTest, ShowsTheMessageWithItsLinks) {
  openArea(kBaseSquish);
  uint32_t root = write({});
  uint32_t reply1 = write({.from = kUserName, .subject = "Re: Hello", .read = true});
  uint32_t reply2 = write({.to = kUserName, .subject = "Re: Hello"});
  link(root, 0, {reply1, reply2});
  link(reply1, root, {});
  area->bookmark = 0;
  addMark(*area, root);

  auto h = readHeader(1);
  show(h.get());
  EXPECT_EQ(row(0).substr(0, 6), " Msg  ");
  EXPECT_EQ(console->characterAt(6, 0), 0x10);  // marked
  EXPECT_EQ(row(0).substr(7, 20), "1 of 3 (#1) +2 3    ");
  EXPECT_EQ(console->attributeAt(7, 0), 0x1E);  // not read yet
  EXPECT_EQ(row(1).substr(0, 20), " From  Some One     ");
  EXPECT_EQ(row(1).substr(38, 9), "2:5020/99");
  EXPECT_EQ(row(1).substr(61, 9), "05 Jan 24");
  EXPECT_EQ(row(1).substr(71, 8), "13:07:00");
  EXPECT_EQ(row(2).substr(0, 10), " To    All");
  EXPECT_EQ(row(3).substr(0, 12), " Subj  Hello");
  EXPECT_EQ(console->characterAt(0, 4), 0xC4);
  EXPECT_EQ(row(4).substr(13, 6), "0 byte");
  EXPECT_EQ(console->attributeAt(13, 4), 0x1C);

  // The bookmark wins over the mark; a read message by the user.
  area->bookmark = root;
  show(h.get());
  EXPECT_EQ(console->characterAt(6, 0), '*');
  h = readHeader(2);
  show(h.get());
  EXPECT_EQ(row(0).substr(7, 14), "2 of 3 (#2) -1");
  EXPECT_EQ(console->attributeAt(7, 0), 0x1F);
  EXPECT_EQ(console->characterAt(6, 0), ' ');
  EXPECT_EQ(console->attributeAt(7, 1), 0x16);  // the user's name from another address
  parseAddress(h->origAddress, "2:5020/1");
  show(h.get());
  EXPECT_EQ(console->attributeAt(7, 1), 0x1A);  // the user by name and address
  EXPECT_EQ(console->attributeAt(38, 1), 0x1A);
  h = readHeader(3);
  show(h.get());
  EXPECT_EQ(console->attributeAt(7, 2), 0x1B);  // addressed to the user
  EXPECT_EQ(console->attributeAt(7, 1), 0x16);

  // A message being written stands after the last one and is counted.
  MessageHeader written;
  written.number = 4;
  written.index = 4;
  show(&written);
  EXPECT_EQ(row(0).substr(7, 12), "4 of 4 (#4) ");
}

TEST_F(HeaderPanelTest, EmptyAreaAndReadError) {
  openArea(kBaseSquish);
  show(nullptr);
  EXPECT_EQ(row(1).substr(0, 30), "This area holds no messages.  ");
  EXPECT_EQ(row(4), std::string(80, ' '));
  EXPECT_EQ(console->attributeAt(0, 4), 0x1C);

  MessageHeader failed;
  failed.index = 5;
  failed.readError = kErrorRead;
  failed.fromName = "Not Shown";
  show(&failed);
  EXPECT_EQ(row(1).substr(0, 4), " ** ");
  EXPECT_NE(row(1).find("(5)"), std::string::npos);
  EXPECT_EQ(row(1).find("Not Shown"), std::string::npos);
  EXPECT_EQ(row(0), std::string(80, ' '));
}

TEST_F(HeaderPanelTest, NetmailComparesTheAddressToo) {
  openArea(kBaseSquish, kKindNetmail);
  write({.to = kUserName});
  auto h = readHeader(1);
  show(h.get());
  EXPECT_EQ(row(2).substr(38, 8), "2:5020/1");
  EXPECT_EQ(console->attributeAt(7, 2), 0x1B);
  parseAddress(h->destAddress, "2:5020/2");
  show(h.get());
  EXPECT_EQ(console->attributeAt(7, 2), 0x15);  // the name alone is not enough here
}

TEST_F(HeaderPanelTest, ReplySummaryStopsBelowEightyCharacters) {
  openArea(kBaseSquish);
  for (int i = 0; i < 70; ++i) write({});
  MessageHeader h;
  h.replyTo = base->indexToNumber(1);
  for (uint32_t i = 0; i < kReplySlots; ++i) h.replies[i] = base->indexToNumber(2 + i);
  std::string summary = replyLinkSummary(*base, h);
  EXPECT_LT(summary.size(), 77u);
  EXPECT_EQ(summary.substr(0, 9), "-1 +2 3 4");
  // Every piece that fits is there, and the next one would not have fitted.
  size_t pieces = 0;
  for (char c : summary) pieces += c == ' ';
  std::string next = std::to_string(2 + pieces - 1) + " ";
  EXPECT_GE(summary.size() + next.size() + 3, 80u);

  // The link-on position ends the reply list and gets its own mark.
  MessageHeader jam;
  jam.replies[0] = base->indexToNumber(10);
  jam.replies[1] = base->indexToNumber(11);
  jam.replies[2] = base->indexToNumber(12);
  jam.nextReplySlot = 2;
  EXPECT_EQ(replyLinkSummary(*base, jam), "+10 *11 ");
  // A reply listed twice ends the list (a damaged chain).
  MessageHeader twice;
  twice.replies[0] = base->indexToNumber(3);
  twice.replies[1] = base->indexToNumber(4);
  twice.replies[2] = base->indexToNumber(3);
  twice.replies[3] = base->indexToNumber(5);
  EXPECT_EQ(replyLinkSummary(*base, twice), "+3 4 ");
}

TEST_F(HeaderPanelTest, HostileBytesAreDrawnAsGlyphs) {
  openArea(kBaseJam);
  const std::string evil = "\x1b[2J\x07\x08Evil\x9b\x0d";
  write({.from = evil, .to = evil, .subject = evil + "\x1b]0;title\x07"});
  auto h = readHeader(1);
  ASSERT_EQ(h->fromName, evil);
  show(h.get());
  EXPECT_EQ(console->textAt(7, 1, static_cast<int>(evil.size())), evil);
  EXPECT_EQ(console->textAt(7, 3, static_cast<int>(evil.size())), evil);

  // What the terminal gets carries no control byte of the message: strip the
  // writer's own sequences (CSI ... final byte) and check the rest.
  platform::TerminalScreenWriter writer;
  writer.setTerminalSize(80, 25);
  std::string out;
  writer.render(console->cells(), 80, 25, 0, 24, console->cursor(), out);
  std::string text;
  for (size_t i = 0; i < out.size(); ++i) {
    if (out[i] == '\x1b' && i + 1 < out.size() && out[i + 1] == '[') {
      i += 2;
      while (i < out.size() && !(out[i] >= 0x40 && out[i] <= 0x7E)) ++i;
      continue;
    }
    text += out[i];
  }
  EXPECT_TRUE(vt::testing::isPlainTerminalText(text));
}

TEST_F(HeaderPanelTest, WideScreenPlacesTheDatesAtTheRightEdge) {
  useScreen(200, 60);
  openArea(kBaseJam);
  write({.subject = std::string(71, 's')});
  auto h = readHeader(1);
  h->internetFrom = std::string(99, 'i');
  show(h.get());
  EXPECT_EQ(row(1).substr(7, 99), std::string(99, 'i'));  // whole on a wide screen
  EXPECT_EQ(row(1).substr(181, 9), "05 Jan 24");
  EXPECT_EQ(row(1).substr(191, 8), "13:07:00");
  EXPECT_EQ(row(3).substr(7, 71), std::string(71, 's'));
  EXPECT_EQ(console->characterAt(199, 4), 0xC4);
}

TEST(Personal, NamesFoldAsciiAndOemLetters) {
  using platform::CodePage;
  EXPECT_TRUE(equalsNoCaseOem("sysop name", "SYSOP NAME"));
  EXPECT_TRUE(equalsNoCaseOem("J\x94rg", "J\x99RG"));                     // ö, Ö on 437
  EXPECT_TRUE(equalsNoCaseOem("\x80\xa0", "\xa0\x80", CodePage::Cp866));  // А а
  EXPECT_FALSE(equalsNoCaseOem("Sysop", "Sysop "));
  EXPECT_FALSE(equalsNoCaseOem("J\x94rg", "Jorg"));
}

}  // namespace
}  // namespace vt::test
