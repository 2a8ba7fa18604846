// What real terminals send (xterm, tmux/screen, rxvt, the Linux console)
// becomes, through the keyboard driver, the PC key codes the editor binds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/console/pc_keyboard.h"
#include "platform/console/terminal_input.h"
#include "tests/support/headless_screen.h"
#include "ui/key_codes.h"

namespace vt::test {
namespace {

using platform::CodePage;
using platform::TerminalInputDecoder;

struct BytesCase {
  const char* terminal;
  std::string bytes;
  std::vector<uint16_t> codes;
};

const std::vector<BytesCase>& terminalCases() {
  static const std::vector<BytesCase> cases = {
      // Text and control bytes (any terminal).
      {"any", "a", {0x1E61}},
      {"any", "A", {0x1E41}},
      {"any", "z1 ", {0x2C7A, 0x0231, 0x3920}},
      {"any", "\r", {0x1C0D}},
      {"any", "\t", {0x0F09}},
      {"any", "\x7f", {0x0E08}},
      {"any", "\x03\x13\x11\x1a", {0x2E03, 0x1F13, 0x1011, 0x151A}},
      {"any", "\x19", {0x2C19}},
      {"any", "\x08", {0x2308}},
      {"any", "\x0a", {0x240A}},
      {"any", std::string("\0", 1), {0x3920}},
      {"any", "\x1d", {0x1B1D}},
      {"any", "\xc3\xa4\xc3\x9f", {0x0084, 0x00E1}},  // UTF-8 a-umlaut, sharp s
      {"any", "\xe2\x82\xac", {}},                    // the euro sign is not in code page 437
      {"any", "\xff\xfe", {}},                        // not UTF-8
      // Alt as an ESC prefix.
      {"any",
       "\x1b"
       "c",
       {0x2E00}},
      {"any",
       "\x1b"
       "C",
       {0x2E00}},
      {"any",
       "\x1b"
       "y",
       {0x1500}},
      {"any",
       "\x1b"
       "1"
       "\x1b"
       "0",
       {0x7800, 0x8100}},
      {"any", "\x1b\x7f", {0x0800}},
      {"any", "\x1b\r", {0x1C00}},
      {"any", "\x1b\t", {0xA500}},
      // xterm.
      {"xterm", "\x1b[A\x1b[B\x1b[C\x1b[D", {0x4800, 0x5000, 0x4D00, 0x4B00}},
      {"xterm", "\x1bOA\x1bOD", {0x4800, 0x4B00}},
      {"xterm", "\x1b[H\x1b[F\x1bOH\x1bOF", {0x4700, 0x4F00, 0x4700, 0x4F00}},
      {"xterm", "\x1b[1;5A\x1b[1;5B\x1b[1;5D\x1b[1;5C", {0x8D00, 0x9100, 0x7300, 0x7400}},
      {"xterm", "\x1b[1;3D\x1b[1;3C\x1b[1;3A", {0x9B00, 0x9D00, 0x9800}},
      {"xterm", "\x1b[1;2A\x1b[1;5H\x1b[1;5F", {0x4800, 0x7700, 0x7500}},
      {"xterm",
       "\x1b[5~\x1b[6~\x1b[5;5~\x1b[6;5~\x1b[5;3~",
       {0x4900, 0x5100, 0x8400, 0x7600, 0x9900}},
      {"xterm",
       "\x1b[2~\x1b[3~\x1b[2;2~\x1b[2;5~\x1b[3;5~\x1b[3;2~",
       {0x5200, 0x5300, 0x0500, 0x0400, 0x0600, 0x5300}},
      {"xterm", "\x1bOP\x1bOQ\x1bOR\x1bOS", {0x3B00, 0x3C00, 0x3D00, 0x3E00}},
      {"xterm",
       "\x1b[15~\x1b[17~\x1b[21~\x1b[23~\x1b[24~",
       {0x3F00, 0x4000, 0x4400, 0x8500, 0x8600}},
      {"xterm",
       "\x1b[1;2P\x1b[1;5P\x1b[1;3P\x1b[15;2~\x1b[21;2~",
       {0x5400, 0x5E00, 0x6800, 0x5800, 0x5D00}},
      {"xterm", "\x1b[23;2~\x1b[24;5~\x1b[24;3~", {0x8700, 0x8A00, 0x8C00}},
      {"xterm", "\x1b[Z", {0x0F00}},
      {"xterm", "\x1b[27;5;13~\x1b[13;5u", {0x1C0A, 0x1C0A}},
      {"xterm", "\x1b[27;5;9~\x1b[99;5u\x1b[99;3u", {0x9400, 0x2E03, 0x2E00}},
      {"xterm", "\x1b[200~x\x1b[201~", {0x2D78}},  // paste markers are dropped
      {"xterm", "\x1b[I\x1b[O\x1b[<0;3;4M\x1b[?1;2c", {}},
      {"xterm", "\x1bO2P\x1bO5A", {0x5400, 0x8D00}},  // older modifier form
      // tmux and screen.
      {"tmux", "\x1b[1~\x1b[4~", {0x4700, 0x4F00}},
      {"tmux", "\x1b\x1b[A\x1b\x1bOB", {0x9800, 0xA000}},
      // rxvt.
      {"rxvt", "\x1b[7~\x1b[8~\x1b[11~\x1b[12~", {0x4700, 0x4F00, 0x3B00, 0x3C00}},
      {"rxvt", "\x1b[a\x1bOd\x1b[2$\x1b[5^", {0x4800, 0x7300, 0x0500, 0x8400}},
      // Linux console.
      {"linux", "\x1b[[A\x1b[[E", {0x3B00, 0x3F00}},
      {"linux", "\x1b[25~\x1b[34~", {0x5600, 0x5D00}},
      // Keypad in application mode.
      {"xterm", "\x1bOM\x1bOq\x1bOk", {0x1C0D, 0x0231, 0x0D2B}},
      // Bracketed paste: text, line ends as Enter (CR LF once), Tab; ESC and
      // other control bytes inside are dropped, never keys.
      {"xterm",
       "\x1b[200~a z\r\n1\n\tz\x1b[201~a",
       {0x1E61, 0x3920, 0x2C7A, 0x1C0D, 0x0231, 0x1C0D, 0x0F09, 0x2C7A, 0x1E61}},
      {"xterm",
       "\x1b[200~a\x1bz\x03\x7f\x1b[2z\xc3\xa4\x1b[201~\x1b[A",
       {0x1E61, 0x2C7A, 0x1A5B, 0x0332, 0x2C7A, 0x0084, 0x4800}},
  };
  return cases;
}

class TerminalInputTest : public HeadlessScreen {
 protected:
  std::vector<uint16_t> codesOf(TerminalInputDecoder& decoder) {
    std::vector<uint16_t> codes;
    InputRecord record;
    while (decoder.next(record)) {
      console->pushInput(record);
      uint16_t code = readKey();
      codes.push_back(code);
    }
    return codes;
  }
};

TEST_F(TerminalInputTest, SequencesGiveTheKeyCodesOfThePcKeyboard) {
  for (const BytesCase& c : terminalCases()) {
    TerminalInputDecoder decoder(CodePage::Cp437);
    decoder.feed(c.bytes);
    decoder.timeout();  // the terminal falls silent afterwards
    EXPECT_EQ(codesOf(decoder), c.codes) << c.terminal << ": " << testing::PrintToString(c.bytes);
  }
}

TEST_F(TerminalInputTest, SequencesSplitAcrossReadsGiveTheSameKeys) {
  for (const BytesCase& c : terminalCases()) {
    TerminalInputDecoder decoder(CodePage::Cp437);
    for (char byte : c.bytes) decoder.feed(std::string_view(&byte, 1));
    decoder.timeout();
    EXPECT_EQ(codesOf(decoder), c.codes) << c.terminal << ": " << testing::PrintToString(c.bytes);
  }
}

TEST_F(TerminalInputTest, ALoneEscIsToldFromASequenceByTheTimeout) {
  TerminalInputDecoder decoder;
  decoder.feed("\x1b");
  EXPECT_TRUE(decoder.holdingBytes());
  EXPECT_EQ(decoder.available(), 0u);
  decoder.feed("[A");  // the rest arrives before the timeout
  EXPECT_EQ(codesOf(decoder), std::vector<uint16_t>{0x4800});

  decoder.feed("\x1b");
  decoder.timeout();
  decoder.feed("[A");  // after the timeout: Esc, then the characters
  EXPECT_EQ(codesOf(decoder), (std::vector<uint16_t>{0x011B, 0x1A5B, 0x1E41}));

  decoder.feed("\x1b\x1b");
  decoder.timeout();
  EXPECT_EQ(codesOf(decoder), (std::vector<uint16_t>{0x011B, 0x011B}));

  decoder.feed("\x1b[");
  decoder.timeout();
  EXPECT_EQ(codesOf(decoder), std::vector<uint16_t>{0x1A00});  // Alt+[
}

TEST_F(TerminalInputTest, TheEraseCharacterIsBackspace) {
  TerminalInputDecoder decoder(CodePage::Cp437, 0x08);
  decoder.feed("\x08\x7f");
  EXPECT_EQ(codesOf(decoder), (std::vector<uint16_t>{0x0E08, 0x0E08}));
}

TEST_F(TerminalInputTest, OtherCodePagesMapTypedCharacters) {
  struct Case {
    CodePage page;
    std::string bytes;
    uint8_t character;
  };
  const Case cases[] = {
      {CodePage::Cp850, "\xc3\xb8", 0x9B},  // o-slash
      {CodePage::Cp437, "\xc2\xa2", 0x9B},  // cent
      {CodePage::Cp866, "\xd0\x96", 0x86},  // Cyrillic Zhe
  };
  for (const Case& c : cases) {
    TerminalInputDecoder decoder(c.page);
    decoder.feed(c.bytes);
    EXPECT_EQ(codesOf(decoder), std::vector<uint16_t>{c.character}) << c.bytes;
  }
}

TEST_F(TerminalInputTest, KeyCodesAgreeWithTheKeyNameFunctions) {
  // A binding written as a character with or without Shift, Alt or Ctrl
  // must match what the terminal's key gives.
  for (uint8_t c = 'a'; c <= 'z'; ++c) {
    TerminalInputDecoder decoder;
    std::string bytes;
    bytes += static_cast<char>(c);
    bytes += static_cast<char>(c - 32);
    bytes += "\x1b";
    bytes += static_cast<char>(c);
    bytes += static_cast<char>(c - 96);
    decoder.feed(bytes);
    std::vector<uint16_t> expected = {keyCodeLower(c), keyCodeUpper(c), getAltCode(c)};
    // Ctrl+I and Ctrl+M arrive as the bytes of Tab and Enter.
    expected.push_back(c == 'i' ? kbTab : c == 'm' ? kbEnter : ctrlKeyCode(c));
    std::vector<uint16_t> codes = codesOf(decoder);
    EXPECT_EQ(codes, expected) << c;
  }
  for (char digit : std::string("1234567890-=")) {
    TerminalInputDecoder decoder;
    decoder.feed(std::string("\x1b") + digit);
    EXPECT_EQ(codesOf(decoder), std::vector<uint16_t>{getAltCode(static_cast<uint8_t>(digit))})
        << digit;
  }
}

}  // namespace
}  // namespace vt::test
