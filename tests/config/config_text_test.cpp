/*
 * Unit tests for the text helpers that the configuration reader uses: flags, numbers, environment
 * expansion, tokenising, quotes, comments, tabs and configured paths. Each test feeds fixed inputs
 * and compares exact results. The last test changes global settings and resets them afterwards.
 */
#include "config/config_text.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "config/settings.h"

namespace vt {
namespace {

// Only y, yes in any case, and 1 count as true. "on", "true", "2" and a leading space are false.
TEST(ConfigText, ReadFlag) {
  for (const char* yes : {"y", "Y", "yes", "YeS", "1"}) EXPECT_TRUE(readFlag(yes)) << yes;
  for (const char* no : {"on", "true", "2", "", "no", "yess", " yes"})
    EXPECT_FALSE(readFlag(no)) << no;
}

// Leading spaces and a sign are allowed, reading stops at the first non-digit, no digits gives 0,
// and overflow clamps to 2147483647.
TEST(ConfigText, ReadNumber) {
  struct Case {
    const char* text;
    int32_t value;
  };
  const Case cases[] = {{"42", 42}, {"  -10x", -10}, {"+7", 7},  {"abc", 0},
                        {"", 0},    {"12 34", 12},   {"- 3", 0}, {"99999999999", 2147483647}};
  for (const Case& c : cases) EXPECT_EQ(readNumber(c.text), c.value) << c.text;
}

// A lone '%' or "%%" is left as is, and so is the 31-character name in the last case.
TEST(ConfigText, ExpandVariables) {
  setenv("VT_TEST_HOME", "/home/sysop", 1);
  unsetenv("VT_TEST_UNSET");
  struct Case {
    const char* text;
    const char* expanded;
  };
  const Case cases[] = {
      {"%VT_TEST_HOME%\\mail", "/home/sysop\\mail"},
      {"x%VT_TEST_UNSET%y", "xy"},
      {"100% sure", "100% sure"},
      {"%%", "%%"},
      {"%A234567890123456789012345678901%", "%A234567890123456789012345678901%"},  // name too long
  };
  for (const Case& c : cases) EXPECT_EQ(expandVariables(c.text), c.expanded) << c.text;
}

// Blanks and tabs split tokens. Once a comma appears, commas split instead and inner spaces are
// kept. Quotes and parentheses group words, \" escapes a quote, an empty quoted token is kept, and
// empty unquoted pieces are dropped.
TEST(ConfigText, SplitTokens) {
  struct Case {
    const char* text;
    size_t max;
    std::vector<std::string> tokens;
  };
  const Case cases[] = {
      {"a b\tc", 10, {"a", "b", "c"}},
      {"  \"two words\" next", 10, {"two words", "next"}},
      {"\"say \\\"hi\\\"\" x", 10, {"say \"hi\"", "x"}},
      {"(PVT LOC) \"\"", 10, {"(PVT LOC)", ""}},
      {"Name, with spaces here, 2:5020/1", 10, {"Name", "with spaces here", "2:5020/1"}},
      {"a b c d", 2, {"a", "b"}},
      {"\"unterminated", 10, {"unterminated"}},
      {"", 10, {}},
      {" , , ", 10, {}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> got;
    for (const Token& t : splitTokens(c.text, c.max)) got.push_back(t.text);
    EXPECT_EQ(got, c.tokens) << c.text;
  }
  // The quoted flag tells "\"q\"" apart from plain text.
  std::vector<Token> quoted = splitTokens("\"q\" plain", 10);
  ASSERT_EQ(quoted.size(), 2u);
  EXPECT_TRUE(quoted[0].quoted);
  EXPECT_FALSE(quoted[1].quoted);
}

// unquote takes the text between the first and last double quote; with one double quote, it takes
// the rest after it. cutComment ignores ';' inside quotes. Tabs stop every 8 columns: "ab" pads to
// 8, "c" pads to 16.
TEST(ConfigText, UnquoteCommentsAndTabs) {
  EXPECT_EQ(unquote("x \"a \"b\" c\" y"), "a \"b\" c");
  EXPECT_EQ(unquote("'only \"one"), "one");
  EXPECT_EQ(unquote("plain"), "plain");
  EXPECT_EQ(cutComment("KEY \"a;b\" ; comment"), "KEY \"a;b\" ");
  EXPECT_EQ(cutComment("KEY a;b"), "KEY a");
  EXPECT_EQ(expandTabs("ab\tc\t"), "ab      c       ");
  for (char c : std::string("#%*+-/:;<>|")) {
    EXPECT_TRUE(isCommentLine(std::string(1, c) + "ADDRESS 2:5020/1")) << c;
  }
  EXPECT_FALSE(isCommentLine(" ADDRESS"));
}

// A replacement prefix matches without regard to case or slash kind. configuredPath keeps a
// trailing separator, while configuredDirectory drops it; both turn backslashes into '/'.
TEST(ConfigText, ConfiguredPathAppliesReplacementsAndSeparators) {
  resetSettings("/prog", 80);
  settings().pathReplacements.push_back({"C:\\FIDO\\", "/srv/fido/"});
  EXPECT_EQ(configuredPath("C:\\FIDO\\MAIL\\"), "/srv/fido/MAIL/");
  EXPECT_EQ(configuredPath("c:/fido/jam/echo"), "/srv/fido/jam/echo");
  EXPECT_EQ(configuredDirectory("D:\\OTHER\\"), "D:/OTHER");
  resetSettings("/prog", 80);
}

}  // namespace
}  // namespace vt
