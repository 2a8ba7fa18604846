// The reader's information and hex view: the dump's row format and offsets,
// the information lines of a *.MSG and a JAM message (with the checksums of
// MSGID and REPLY), the toggle, and control bytes in every field drawn as
// cell glyphs that reach a terminal only as printable characters.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "msgbase/jam_format.h"
#include "platform/console/terminal_output.h"
#include "reader/info_view.h"
#include "tests/reader/reader_screen_fixture.h"

namespace vt::test {
namespace {

constexpr int32_t kToggleHexView = 0x8F5B;
// A hex row is 8 columns of offset, 50 of hex pairs and 3 blanks, so the bytes begin at column 61
// and a full row is 77 wide.
constexpr int kCharacterColumn = 61;  // where a hex row shows the bytes themselves

// Adds the formats of the information lines, so a test can compare whole lines such as "Cost:
// 7".
class InfoViewTest : public ReaderScreen {
 protected:
  void SetUp() override {
    ReaderScreen::SetUp();
    setText(342, "Message information");
    setText(343, "Written:    %s %s");
    setText(344, "Received:   %s%s%s");
    setText(345, "Text size:  %lu bytes");
    setText(346, "Cost:       %u");
    setText(347, "Attributes: %08lX %s");
    setText(348, "UID:        %lu");
    setText(349, "Base:       %s %s");
    setText(350, "Path:       %s");
    setText(351, "Board:      %u in %s");
    setText(352, "Area:       %s");
    setText(353, "Address:    %s");
    setText(354, "Title:      %s");
    setText(355, "Charset:    %s (profile %s)");
    setText(370, "MSGID CRC:  %08lX %08lX");
    setText(371, "REPLY CRC:  %08lX %08lX");
    setText(374, "Message text");
  }

  // The display lines as texts.
  std::vector<std::string> shown() const {
    std::vector<std::string> lines;
    for (const DisplayLine& line : reader->display()) lines.emplace_back(line.view());
    return lines;
  }
  std::string dump() const {
    std::string all;
    // Brackets make leading and trailing blanks visible in failure messages.
    for (const std::string& line : shown()) all += "[" + line + "]\n";
    return all;
  }
  bool shows(const std::string& text) const {
    for (const std::string& line : shown()) {
      if (line == text) return true;
    }
    return false;
  }
};

// Everything the terminal would get for the headless screen, without the
// writer's own control sequences (CSI ... final byte).
std::string terminalText(const HeadlessConsole& console) {
  platform::TerminalScreenWriter writer;
  writer.setTerminalSize(console.width(), console.height());
  std::string out;
  // Renders every row from 0 to height - 1 at once, as the terminal would get it.
  writer.render(console.cells(), console.width(), console.height(), 0, console.height() - 1,
                console.cursor(), out);
  std::string text;
  for (size_t i = 0; i < out.size(); ++i) {
    // A writer sequence is ESC, '[', parameter bytes and a final byte in '@'..'~'. The inner loop
    // stops on the final byte, and the for loop's ++i then skips it.
    if (out[i] == '\x1b' && i + 1 < out.size() && out[i + 1] == '[') {
      i += 2;
      while (i < out.size() && !(out[i] >= '@' && out[i] <= '~')) ++i;
      continue;
    }
    text += out[i];
  }
  return text;
}

// "Attributes: %08lX" and the 32 bits, bit 31 first.
std::string attributeLine(uint32_t word) {
  char number[16];
  std::snprintf(number, sizeof number, "%08X", word);
  std::string bits;
  // For example, 0x0101 gives "00000101" followed by 23 zeros, a one, seven zeros and a one.
  for (int bit = 31; bit >= 0; --bit) bits += ((word >> bit) & 1u) != 0 ? '1' : '0';
  return "Attributes: " + std::string(number) + " " + bits;
}

void expectNoControlBytes(const std::string& text) {
  for (size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<uint8_t>(text[i]);
    // C0 bytes and DEL must never reach the terminal. A screen that shows them has had them
    // replaced by printable glyphs.
    EXPECT_FALSE(byte < 0x20 || byte == 0x7F) << "C0 byte " << int{byte} << " at " << i;
    // A C1 control is U+0080..U+009F, C2 80..C2 9F in UTF-8.
    if (byte == 0xC2 && i + 1 < text.size()) {
      const auto next = static_cast<uint8_t>(text[i + 1]);
      EXPECT_FALSE(next >= 0x80 && next <= 0x9F) << "C1 control " << int{next} << " at " << i;
    }
  }
}

TEST(HexDump, RowsHaveTheirOffsetHexPairsAndBytes) {
  EXPECT_EQ(hexDumpRow(0, "ABCDEFGHIJKLMNOP"),
            " 0000   41 42 43 44  45 46 47 48  49 4A 4B 4C  4D 4E 4F 50   ABCDEFGHIJKLMNOP");
  // Two bytes take 5 columns of hex, padded with 45 blanks to the 50 of a full row. The bytes
  // column is padded with 14 blanks to 16.
  EXPECT_EQ(hexDumpRow(0x10, "Q\n"),
            " 0010   51 0A" + std::string(45, ' ') + "   Q\n" + std::string(14, ' '));
  // An offset above 0xFFFF widens the offset field to 5 digits.
  EXPECT_EQ(hexDumpRow(0x12345, std::string("\0\xFF", 2)).substr(0, 15), " 12345   00 FF ");

  TextLineList lines;
  lines.append("0123456789\n");             // 11 bytes
  lines.append("abcdefghijklmnopqrstu\n");  // 22 bytes: 33 in all
  // The 33 bytes make rows of 16, 16 and 1. The third row, at 0x20, holds only the second line's
  // newline.
  const std::vector<std::string> rows = hexDumpRows(lines);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].substr(0, 8), " 0000   ");
  EXPECT_EQ(rows[0].substr(kCharacterColumn), "0123456789\nabcde");
  EXPECT_EQ(rows[1].substr(0, 8), " 0010   ");
  EXPECT_EQ(rows[1].substr(kCharacterColumn), "fghijklmnopqrstu");
  EXPECT_EQ(rows[2].substr(0, 14), " 0020   0A    ");
  for (const std::string& row : rows) EXPECT_EQ(row.size(), 77u);
}

TEST_F(InfoViewTest, InformationLinesOfAMsgMessage) {
  testing::RawMsg message;
  message.cost = 7;
  // The raw *.MSG word 0x0101 is read into the attribute set as bits 0 and 1, which the assert
  // below checks.
  message.attributes = 0x0101;  // private, local
  addMessage(message, "ABCDEFGHIJKLMNOPQ\n");
  area.address.zone = 2;
  area.address.net = 5020;
  area.address.node = 1;
  TMessageReader& r = show();
  r.handleCommand(kToggleHexView);
  ASSERT_TRUE(r.hexView());
  // Private and local, bits 0 and 1 of the attribute set.
  ASSERT_EQ(r.current()->attributes & 3u, 3u);
  const std::vector<std::string> lines = shown();
  ASSERT_GE(lines.size(), 5u);
  EXPECT_EQ(lines[0], "");
  EXPECT_EQ(lines[1], "Message information");
  EXPECT_EQ(lines[2], "");
  for (const std::string& expected : std::vector<std::string>{
           std::string("Received:   -"), std::string("Cost:       7"),
           "Text size:  " + std::to_string(r.current()->textSize) + " bytes",
           attributeLine(r.current()->attributes), std::string("UID:        1"),
           std::string("Base:       Opus Echomail"), "Path:       " + folder.path(),
           std::string("Area:       TEST.AREA"), std::string("Title:      A test area"),
           std::string("Address:    2:5020/1"), std::string("Charset:    IBMPC (profile IBMPC)"),
           std::string("Message text"),
           std::string(
               " 0000   41 42 43 44  45 46 47 48  49 4A 4B 4C  4D 4E 4F 50   ABCDEFGHIJKLMNOP"),
           " 0010   51 0A" + std::string(45, ' ') + "   Q\n" + std::string(14, ' ')}) {
    EXPECT_TRUE(shows(expected)) << expected << "\n" << dump();
  }
  EXPECT_EQ(lines.back(), "");
  // No checksum lines outside JAM.
  for (const std::string& line : lines) EXPECT_EQ(line.find("CRC"), std::string::npos) << line;
  // On screen: the text's end shows the last hex row with its line feed as
  // the cell of byte 0x0A.
  r.textEnd();
  // Text rows start at screen row 5, so text row 18 is screen row 22. At the end the last row is
  // blank, and the final hex row sits right above it.
  EXPECT_EQ(trimmed(textRow(19)), "");
  EXPECT_EQ(console->textAt(kCharacterColumn, 4 + 18, 2), "Q\n");
  EXPECT_EQ(console->textAt(0, 4 + 18, 13), " 0010   51 0A");
}

TEST_F(InfoViewTest, TheToggleGoesToTheTopAndBackToTheText) {
  std::string text;
  for (int i = 1; i <= 60; ++i) text += "line " + std::to_string(i) + "\n";
  addMessage(text);
  TMessageReader& r = show();
  r.textEnd();
  ASSERT_GT(r.topLine(), 0);
  r.handleCommand(kToggleHexView);
  EXPECT_TRUE(r.hexView());
  EXPECT_EQ(r.topLine(), 0);
  EXPECT_EQ(trimmed(textRow(2)), "Message information");
  EXPECT_GT(r.maxTop(), 0);
  // The view stays on for the next message.
  r.loadMessage(1);
  EXPECT_EQ(trimmed(textRow(2)), "Message information");
  r.handleCommand(kToggleHexView);
  EXPECT_FALSE(r.hexView());
  EXPECT_EQ(r.topLine(), 0);
  EXPECT_EQ(trimmed(textRow(1)), "line 1");
}

TEST_F(InfoViewTest, ControlBytesInEveryFieldAreCellsOnly) {
  std::string every;
  // Every byte except CR and LF, which would end the line.
  for (int byte = 1; byte < 256; ++byte) {
    if (byte != '\r' && byte != '\n') every += static_cast<char>(byte);
  }
  // C0 bytes, DEL and the C1 bytes 0x9B and 0x85 are put into the names, the subject, two kludges
  // and the text.
  const std::string hostile =
      "\x1b]2;pwned\x07\x08\x9b"
      "2J\x7f\x85";
  testing::RawMsg message;
  message.from = hostile;
  message.to = hostile;
  message.subject = hostile;
  addMessage(message, "\x01MSGID: " + hostile +
                          "\n\x01"
                          "CHRS: " +
                          hostile + "\n" + every + "\n" + hostile + "\n");
  defaultProfile().showKludges = true;
  TMessageReader& r = show();
  r.handleCommand(kToggleHexView);
  ASSERT_TRUE(r.hexView());
  // Every byte of the text is in some row's character column, as it is.
  std::string columns;
  for (const DisplayLine& line : r.display()) {
    // Only hex rows are 77 wide and start with a blank. Their byte columns are joined in order to
    // find the text unchanged.
    if (line.length == 77 && line.view().substr(0, 1) == " ") {
      columns += std::string(line.view().substr(kCharacterColumn));
    }
  }
  EXPECT_NE(columns.find(every.substr(0, 40)), std::string::npos);
  EXPECT_NE(columns.find(hostile), std::string::npos);
  // Scrolls through the dump 10 lines at a time and checks each screenful's terminal output, then
  // checks the end as well.
  for (int top = 0; top <= r.maxTop(); top += 10) {
    SCOPED_TRACE("top " + std::to_string(top));
    while (r.topLine() < top) r.lineDown();
    expectNoControlBytes(terminalText(*console));
  }
  r.textEnd();
  expectNoControlBytes(terminalText(*console));
  // The cells hold the bytes themselves: the terminal writer turns each into
  // its glyph.
  bool found = false;
  // Rows 5 to 23 are the text area. The cells themselves must hold the raw bytes, because the
  // writer turns them into glyphs only on output.
  for (int y = 5; y <= 23; ++y) {
    if (console->textAt(kCharacterColumn, y, static_cast<int>(hostile.size())) == hostile) {
      found = true;
    }
  }
  EXPECT_TRUE(found);
}

TEST_F(InfoViewTest, JamMessagesShowTheStoredAndComputedChecksums) {
  area.setBaseType(kBaseJam);
  area.path = folder / "base";
  {
    std::string why;
    std::unique_ptr<MessageBase> base = createMessageBase(area, settings(), &why);
    ASSERT_TRUE(base) << why;
    ASSERT_TRUE(base->open());
    MessageHeader& h = base->header();
    h.clear();
    h.fromName = "Some One";
    h.toName = "All";
    h.subject = "Sums";
    h.controlLines.append("\x01MSGID: 2:5020/99 1234abcd\n");
    // The trailing blank in REPLY is not part of the expected value: both checksums are of
    // "2:5020/1 00ff00ff".
    h.controlLines.append("\x01REPLY: 2:5020/1 00ff00ff \n");
    h.bodyLines.append("Text\n");
    ASSERT_TRUE(base->writeMessage(false)) << base->error();
    base->close();
  }
  TMessageReader& r = show();
  ASSERT_NE(r.current(), nullptr);
  r.handleCommand(kToggleHexView);
  char expected[64];
  const uint32_t msgid = jam::valueCrc("2:5020/99 1234abcd");
  // The stored and computed columns are both expected to equal valueCrc of the kludge's value.
  std::snprintf(expected, sizeof expected, "MSGID CRC:  %08X %08X", msgid, msgid);
  EXPECT_TRUE(shows(expected)) << expected << "\n" << dump();
  const uint32_t reply = jam::valueCrc("2:5020/1 00ff00ff");
  std::snprintf(expected, sizeof expected, "REPLY CRC:  %08X %08X", reply, reply);
  EXPECT_TRUE(shows(expected)) << expected << "\n" << dump();
  EXPECT_TRUE(shows("Base:       JAM Echomail"));
  EXPECT_TRUE(shows("Path:       " + (folder / "base")));
}

}  // namespace
}  // namespace vt::test
