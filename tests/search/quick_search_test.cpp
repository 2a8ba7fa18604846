// The quick search line as a table: direction, parts, markers and texts.
#include "search/quick_search.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vt {
namespace {

using namespace search_flag;

struct Part {
  std::string text;
  uint32_t flags;
};

struct QuickCase {
  const char* line;
  bool backward;
  std::vector<Part> groups;
};

TEST(QuickSearch, LinesBecomeGroupsOfOneEntry) {
  const QuickCase cases[] = {
      {"-%<Smith|:meeting", true, {{"Smith", kFrom}, {"meeting", kBody | kKludges | kSubject}}},
      {"net", false, {{"net", kBody | kKludges}}},
      {"+net", false, {{"net", kBody | kKludges}}},
      {">=!Joe", false, {{"Joe", kBody | kKludges | kTo | kCase | kNegate}}},
      // Markers only after the first of them count as markers.
      {"a<b", false, {{"a<b", kBody | kKludges}}},
      // Parts of markers only, and empty parts, add nothing.
      {"-<%|||:", true, {}},
      {"", false, {}},
      {"|x|", false, {{"x", kBody | kKludges}}},
      // A "-" that does not lead the line is text.
      {"<-x", false, {{"-x", kBody | kKludges | kFrom}}},
  };
  for (const QuickCase& c : cases) {
    SCOPED_TRACE(c.line);
    const QuickSearch search = parseQuickSearch(c.line);
    EXPECT_EQ(search.backward, c.backward);
    ASSERT_EQ(search.groups.size(), c.groups.size());
    for (size_t i = 0; i < c.groups.size(); ++i) {
      ASSERT_EQ(search.groups[i].size(), 1u);
      EXPECT_EQ(search.groups[i][0].text, c.groups[i].text);
      EXPECT_EQ(search.groups[i][0].flags, c.groups[i].flags);
    }
  }
}

TEST(QuickSearch, TextsAndTheLineAreBounded) {
  const std::string longText(100, 'x');
  QuickSearch search = parseQuickSearch("<" + longText);
  ASSERT_EQ(search.groups.size(), 1u);
  EXPECT_EQ(search.groups[0][0].text, std::string(SearchEntry::kMaxText, 'x'));

  // A part that starts beyond the 249th character is not read.
  const std::string line = std::string(kMaxQuickSearchLine - 1, 'a') + "|bc";
  search = parseQuickSearch(line);
  ASSERT_EQ(search.groups.size(), 1u);
}

TEST(QuickSearch, ApplyingAppendsAndResetsTheOptions) {
  std::vector<SearchGroup> list{{SearchEntry{"old", kBody}}};
  SearchOptions options;
  options.scope = search_scope::kTaggedAreas;
  options.fromStart = 1;
  options.action = search_action::kMove;
  options.matchMode = match_mode::kWildcard;
  options.targetArea = 7;
  options.reserved = "kept";
  applyQuickSearch(parseQuickSearch("-%<Smith|:meeting"), list, options);
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0][0].text, "old");
  EXPECT_EQ(list[1][0].text, "Smith");
  EXPECT_EQ(list[2][0].text, "meeting");
  EXPECT_EQ(options.backward, 1);
  EXPECT_EQ(options.scope, search_scope::kCurrentArea);
  EXPECT_EQ(options.fromStart, 0);
  EXPECT_EQ(options.action, search_action::kShow);
  EXPECT_EQ(options.matchMode, match_mode::kPlain);
  EXPECT_EQ(options.targetArea, 7);
  EXPECT_EQ(options.reserved, "kept");

  applyQuickSearch(parseQuickSearch("+x"), list, options);
  EXPECT_EQ(options.backward, 0);
}

}  // namespace
}  // namespace vt
