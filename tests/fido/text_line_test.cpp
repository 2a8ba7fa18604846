/*
 * Tests TextLineList: appendLine adds the newline, append keeps the text as given,
 * insertAfter(nullptr) puts a line at the head, and remove, clear and moves keep the count and
 * links right.
 */
#include "fido/text_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vt {
namespace {

std::vector<std::string> textsOf(const TextLineList& lines) {
  std::vector<std::string> texts;
  for (const TextLine& line : lines) texts.push_back(line.text);
  return texts;
}

// Three rounds reuse lines freed in the previous round; each reused line must come back with
// hidden false and mark 0 even though the round before set them.
TEST(TextLineList, LinesLetGoOfComeBackClean) {
  TextLineList lines;
  for (int round = 0; round < 3; ++round) {
    TextLine* first = lines.appendLine("first");
    TextLine* second = lines.append(std::string(2000, 'x') + "\n");  // too big to keep
    lines.insertAfter(nullptr, "head\n");
    // An empty text still becomes a line holding just "\n".
    lines.appendLine("");
    first->hidden = true;
    first->mark = 7;
    second->mark = 1;
    ASSERT_EQ(textsOf(lines),
              (std::vector<std::string>{"head\n", "first\n", std::string(2000, 'x') + "\n", "\n"}));
    for (const TextLine& line : lines) {
      if (&line != first && &line != second) {
        EXPECT_FALSE(line.hidden);
        EXPECT_EQ(line.mark, 0);
      }
    }
    EXPECT_EQ(lines.size(), 4u);
    lines.remove(second);
    EXPECT_EQ(lines.size(), 3u);
    // Removing the middle line relinks its neighbours, so the last line's prev is first.
    EXPECT_EQ(lines.last()->prev, first);
    lines.clear();
    EXPECT_TRUE(lines.empty());
    EXPECT_EQ(lines.first(), nullptr);
  }
}

TEST(TextLineList, MovingTakesTheLinesOnly) {
  TextLineList from;
  from.appendLine("a");
  from.appendLine("b");
  // Moving leaves the source empty and still usable; move assignment replaces the target's lines.
  TextLineList to(std::move(from));
  EXPECT_TRUE(from.empty());
  from.appendLine("c");
  EXPECT_EQ(textsOf(from), std::vector<std::string>{"c\n"});
  EXPECT_EQ(textsOf(to), (std::vector<std::string>{"a\n", "b\n"}));
  to = std::move(from);
  EXPECT_EQ(textsOf(to), std::vector<std::string>{"c\n"});
}

}  // namespace
}  // namespace vt
