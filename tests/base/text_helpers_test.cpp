/*
 * Table tests for the string helpers. They cover wildcard matching with ?, * and bracket lists,
 * both exact and with ASCII case folding, case-folded search, replacement that never rescans
 * inserted text (plus a variant bounded by a size), the first word of a name, path separators, and
 * ASCII case conversion and comparison. The rows pin down edge cases such as empty patterns,
 * unclosed lists and bytes above 0x7F, which never fold.
 */
#include "base/text_helpers.h"

#include <gtest/gtest.h>

namespace vt {
namespace {

// One row checks both matchers on the same text and pattern. The two expectations differ only
// where letters differ in case.
struct WildCase {
  const char* text;
  const char* pattern;
  bool exact;   // wildMatch
  bool noCase;  // wildMatchNoCase
};

TEST(WildMatch, PatternTable) {
  // A bracket list matches one character from the list, and inside a list * is literal. "[]"
  // matches nothing. A list with no closing bracket runs to the end of the pattern, so "[abcx"
  // matches one character and fails on "bx". In "[x]]" the first ] closes the list and the second
  // is a literal.
  const WildCase cases[] = {
      {"2:240/5", "2:*", true, true},
      {"1:1/1", "[12]:*", true, true},
      {"2:2/2", "[12]:*", true, true},
      {"3:3/3", "[12]:*", false, false},
      {"2:240/5", "?:240/5", true, true},
      {"2:240/55", "2:240/?", false, false},
      {"FIDO.GER", "fido.*", false, true},
      {"fido.ger", "FIDO.GER", false, true},
      {"abc", "[AB]bc", false, true},
      {"", "", true, true},
      {"", "*", true, true},
      {"", "**", true, true},
      {"", "?", false, false},
      {"a", "", false, false},
      {"anything at all", "*", true, true},
      {"abcbd", "a*b?", true, true},  // the first b is too early: backtrack
      {"abcbdx", "a*b?", false, false},
      {"mississippi", "m*iss*ppi", true, true},
      {"mississippi", "m*iss*iss*iss*", false, false},
      {"ab", "a*b*", true, true},
      {"a*b", "a[*]b", true, true},  // a list makes `*` literal
      {"a", "[]", false, false},     // an empty list matches nothing
      {"b", "[abc", true, true},     // an open list runs to the end
      {"bx", "[abcx", false, false},
      {"x]", "[x]]", true, true},
      {"\xE4", "\xC4", false, false},  // only ASCII letters fold
  };
  for (const WildCase& c : cases) {
    EXPECT_EQ(wildMatch(c.text, c.pattern), c.exact) << c.text << " ~ " << c.pattern;
    EXPECT_EQ(wildMatchNoCase(c.text, c.pattern), c.noCase) << c.text << " ~ " << c.pattern;
  }
}

TEST(WildMatch, ManyStarsStayFast) {
  std::string text(2000, 'a');
  // Recursive backtracking without care would take exponential time here.
  EXPECT_FALSE(wildMatch(text, "*a*a*a*a*a*a*a*a*a*a*a*a*b"));
  EXPECT_TRUE(wildMatchNoCase(text + "B", "*a*a*a*a*a*a*a*a*a*a*a*a*b"));
}

TEST(FindNoCase, FoldsAsciiLettersOnly) {
  struct Case {
    const char* text;
    const char* what;
    size_t from;
    size_t expected;
  };
  // from is the first index searched, and the result is an index into the whole text. "aAaA" from
  // 1 finds index 1. The result is kNotFound when what is longer than the text, when from is at or
  // past the end, or when the text is empty.
  const Case cases[] = {
      {"Re: Hello World", "hello", 0, 4},
      {"Re: Hello World", "WORLD", 0, 10},
      {"aAaA", "aa", 1, 1},
      {"abcABC", "abc", 1, 3},
      {"abc", "abcd", 0, kNotFound},
      {"abc", "c", 3, kNotFound},
      {"abc", "b", 9, kNotFound},
      {"\xE4"
       "x",
       "\xC4", 0, kNotFound},
      {"", "a", 0, kNotFound},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(findNoCase(c.text, c.what, c.from), c.expected) << c.text << " / " << c.what;
  }
}

TEST(ReplaceAll, NeverSearchesTheInsertedText) {
  struct Case {
    const char* text;
    const char* what;
    const char* replacement;
    const char* expected;
    size_t count;
  };
  // After each replacement the search resumes behind the inserted text. So "aaa" with a -> aa
  // gives exactly 3 replacements and six a's, and matches never overlap: "aaaa" with "aa" yields
  // 2. The in-place variant must succeed when the bound equals the length of the result.
  const Case cases[] = {
      {"xabx", "ab", "abab", "xababx", 1},
      {"aaa", "a", "aa", "aaaaaa", 3},
      {"@Name wrote to @NAME", "@name", "Joe", "Joe wrote to Joe", 2},
      {"abcabc", "bc", "", "aa", 2},
      {"nothing here", "xyz", "q", "nothing here", 0},
      {"aaaa", "aa", "b", "bb", 2},
  };
  for (const Case& c : cases) {
    std::string text = c.text;
    EXPECT_EQ(replaceAll(text, c.what, c.replacement), c.count) << c.text;
    EXPECT_EQ(text, c.expected) << c.text;

    std::string fixed = c.text;
    EXPECT_TRUE(replaceAllInPlace(fixed, c.what, c.replacement, std::string(c.expected).size()));
    EXPECT_EQ(fixed, c.expected);
  }
}

TEST(ReplaceAll, InPlaceLeavesTextAloneWhenResultWouldNotFit) {
  std::string text = "xabx";
  // A bound of 5 is one short of the 6-character result, so the text stays untouched. An empty
  // search string replaces nothing and returns 0.
  EXPECT_FALSE(replaceAllInPlace(text, "ab", "abab", 5));
  EXPECT_EQ(text, "xabx");
  EXPECT_TRUE(replaceAllInPlace(text, "ab", "abab", 6));
  EXPECT_EQ(text, "xababx");
  EXPECT_EQ(replaceAll(text, "", "z"), 0u);
}

TEST(FirstWord, UpToFirstSpaceAtMost71) {
  const std::string long80(80, 'w');
  struct Case {
    std::string text;
    std::string expected;
  };
  // The result is the text up to the first space, cut to 71 characters. A leading space gives an
  // empty word.
  const Case cases[] = {
      {"Joe Sysop", "Joe"},
      {"NoSpacesAtAll", "NoSpacesAtAll"},
      {" leading", ""},
      {"", ""},
      {long80, long80.substr(0, 71)},
      {long80 + " tail", long80.substr(0, 71)},
  };
  for (const Case& c : cases) EXPECT_EQ(firstWord(c.text), c.expected) << c.text;
}

TEST(PathText, SeparatorsAndLastOf) {
  EXPECT_TRUE(isPathSeparator('/'));
  EXPECT_TRUE(isPathSeparator('\\'));
  EXPECT_FALSE(isPathSeparator(':'));

  struct Case {
    const char* path;
    const char* stripped;
  };
  const Case cases[] = {
      {"C:\\FIDO\\", "C:\\FIDO"}, {"/a/b/", "/a/b"}, {"/a//", "/a/"}, {"a", "a"}, {"", ""}};
  for (const Case& c : cases) {
    std::string path = c.path;
    stripTrailingSeparator(path);
    EXPECT_EQ(path, c.stripped);
  }

  EXPECT_EQ(findLastOf("mail/area\\x.msg", "/\\"), 9u);
  EXPECT_EQ(findLastOf("x.msg", "/\\"), kNotFound);
}

TEST(CaseFolding, CompareAndConvert) {
  // Only ASCII letters change case, so bytes above 0x7F pass through unchanged. compareNoCase is
  // negative, zero or positive, and a longer text with an equal prefix is greater.
  EXPECT_EQ(asciiUpper("Fido.Ger-\xE4"), "FIDO.GER-\xE4");
  EXPECT_EQ(asciiLower("FIDO.GER"), "fido.ger");
  EXPECT_TRUE(equalsNoCase("NetMail", "NETMAIL"));
  EXPECT_FALSE(equalsNoCase("NetMail", "NETMAIL2"));
  EXPECT_EQ(compareNoCase("abc", "ABC"), 0);
  EXPECT_LT(compareNoCase("abc", "ABD"), 0);
  EXPECT_GT(compareNoCase("abcd", "ABC"), 0);
  EXPECT_GT(compareNoCase("a_", "Aa"), 0);   // folded to upper case, '_' sorts after the letters
  EXPECT_GT(compareNoCase("\xE4", "z"), 0);  // bytes compare unsigned
}

}  // namespace
}  // namespace vt
