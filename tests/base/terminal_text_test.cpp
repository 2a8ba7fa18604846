/*
 * Checks terminalText, which turns raw message bytes into text a terminal may show, and
 * terminalCharsetFromEnvironment, which picks the terminal charset from the locale variables.
 * Control bytes become '?'. Upper-half bytes go through the chosen DOS code page into UTF-8, or
 * become '?' when the terminal is not UTF-8. Line feeds are kept or replaced on request.
 */
#include "base/terminal_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "tests/support/scoped_environment.h"

namespace vt {
namespace {

using platform::CodePage;

TEST(TerminalText, FileBytesBecomeTextInTheTerminalsCharset) {
  struct Case {
    const char* what;
    std::string bytes;
    TerminalCharset charset;
    CodePage page;
    LineFeeds lineFeeds;
    std::string shown;
  };
  // Printable ASCII passes unchanged. Bytes 0x80 through 0x9F are treated as code page characters,
  // never as terminal controls. With LineFeeds::Keep only 0x0A survives, and 0x0D still becomes
  // '?'.
  const Case cases[] = {
      {"ASCII stays", "Area 2:5020/1 ok", TerminalCharset::Utf8, CodePage::Cp437,
       LineFeeds::Replace, "Area 2:5020/1 ok"},
      {"C0 escape and DEL", std::string("a\x1b[2J\x7f") + "b", TerminalCharset::Utf8,
       CodePage::Cp437, LineFeeds::Replace, "a?[2J?b"},
      {"8-bit CSI is the OEM cent sign", std::string("\x9b") + "31m", TerminalCharset::Utf8,
       CodePage::Cp437, LineFeeds::Replace, std::string("\xc2\xa2") + "31m"},
      {"every C1 byte becomes a character", "\x80\x84\x9f", TerminalCharset::Utf8, CodePage::Cp437,
       LineFeeds::Replace, "\xc3\x87\xc3\xa4\xc6\x92"},
      {"box drawing", "\xb3\xc4", TerminalCharset::Utf8, CodePage::Cp437, LineFeeds::Replace,
       "\xe2\x94\x82\xe2\x94\x80"},
      {"the chosen code page", "\x80", TerminalCharset::Utf8, CodePage::Cp866, LineFeeds::Replace,
       "\xd0\x90"},
      {"not UTF-8: upper half as ?", "M\x81ller \x9b", TerminalCharset::Ascii, CodePage::Cp437,
       LineFeeds::Replace, "M?ller ?"},
      {"line feeds kept on request", "a\nb\rc", TerminalCharset::Utf8, CodePage::Cp437,
       LineFeeds::Keep, "a\nb?c"},
      {"line feeds replaced", "a\nb", TerminalCharset::Utf8, CodePage::Cp437, LineFeeds::Replace,
       "a?b"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(terminalText(c.bytes, c.charset, c.page, c.lineFeeds), c.shown) << c.what;
  }
}

TEST(TerminalText, TheLocaleTellsWhetherTheTerminalIsUtf8) {
  using V = std::optional<std::string>;
  struct Case {
    V all, ctype, lang;
    TerminalCharset expected;
  };
  // The variables are read in the order LC_ALL, LC_CTYPE, LANG, and the first one that is set and
  // not empty decides. Its codeset counts as UTF-8 whether written "UTF-8" or "utf8". When none is
  // set the result is Ascii.
  const Case cases[] = {
      {V("C.UTF-8"), {}, {}, TerminalCharset::Utf8},
      {{}, V("de_DE.utf8"), V("C"), TerminalCharset::Utf8},
      {V(""), V(""), V("en_US.UTF-8"), TerminalCharset::Utf8},     // empty ones do not count
      {V("POSIX"), {}, V("en_US.UTF-8"), TerminalCharset::Ascii},  // the first set one decides
      {{}, {}, V("de_DE.ISO-8859-1"), TerminalCharset::Ascii},
      {{}, {}, {}, TerminalCharset::Ascii},
  };
  testing::ScopedEnvironment environment;
  for (const Case& c : cases) {
    environment.set("LC_ALL", c.all).set("LC_CTYPE", c.ctype).set("LANG", c.lang);
    EXPECT_EQ(terminalCharsetFromEnvironment(), c.expected)
        << c.all.value_or("-") << " " << c.ctype.value_or("-") << " " << c.lang.value_or("-");
  }
}

}  // namespace
}  // namespace vt
