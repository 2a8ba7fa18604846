#include "config/text_format.h"

#include <gtest/gtest.h>

namespace vt {
namespace {

TEST(FormatChecked, FormatsMatchingArguments) {
  struct Case {
    const char* format;
    std::string expected;
    std::string actual;
  };
  const Case cases[] = {
      {"%s:%u: %s", "a.cfg:12: x", formatChecked("%s:%u: %s", {"a.cfg", 12, "x"})},
      {"%5.2s|%-4d|", "   ab|-7  |", formatChecked("%5.2s|%-4d|", {"abc", -7})},
      {"%08lX", "0000BEEF", formatChecked("%08lX", {0xBEEFu})},
      {"%*s", "  ok", formatChecked("%*s", {4, "ok"})},
      {"%-*.*s|", "ab |", formatChecked("%-*.*s|", {3, 2, "abcd"})},
      {"100%%", "100%", formatChecked("100%%", {})},
      {"%c%c", "hi", formatChecked("%c%c", {'h', 'i'})},
      {"%lu", "4294967295", formatChecked("%lu", {-1})},
      {"%hu", "7", formatChecked("%hu", {int16_t{7}})},
  };
  for (const Case& c : cases) EXPECT_EQ(c.actual, c.expected) << c.format;
}

TEST(FormatChecked, WrittenWidthsAndPrecisionsAreCappedLikeStarOnes) {
  // A language text is read from a file: a width written into it must not
  // make every message built from it a gigabyte long.
  struct Case {
    const char* format;
    std::string actual;
    size_t length;
  };
  const Case cases[] = {
      {"%1000000000s", formatChecked("%1000000000s", {"x"}), 1000},
      {"%-1000000000s|", formatChecked("%-1000000000s|", {"x"}), 1001},
      {"%01000000000d", formatChecked("%01000000000d", {7}), 1000},
      {"%.1000000000d", formatChecked("%.1000000000d", {7}), 1000},
      {"%99999999999999999999u", formatChecked("%99999999999999999999u", {7}), 1000},
      {"%.1000000000f", formatChecked("%.1000000000f", {1.5}), 1002},
      {"%*s", formatChecked("%*s", {1000000000, "x"}), 1000},
      {"%.*d", formatChecked("%.*d", {1000000000, 7}), 1000},
  };
  for (const Case& c : cases) EXPECT_EQ(c.actual.size(), c.length) << c.format;
  // Within the cap, written widths and precisions work as before; a negative
  // `*` precision means none, a negative `*` width left-aligns.
  EXPECT_EQ(formatChecked("%3s|%.1s|%-3d|%03d", {"a", "bc", 4, 5}), "  a|b|4  |005");
  EXPECT_EQ(formatChecked("%.*s|%*d|", {-1, "abc", -3, 7}), "abc|7  |");
  EXPECT_EQ(formatChecked("%.s|", {"abc"}), "|");
}

TEST(FormatChecked, MismatchShowsTheRawText) {
  struct Case {
    const char* format;
    std::string actual;
  };
  const Case cases[] = {
      {"%s and %s", formatChecked("%s and %s", {"one"})},  // too few
      {"%s", formatChecked("%s", {"one", "two"})},         // too many
      {"%u files", formatChecked("%u files", {"three"})},  // text for a number
      {"%s", formatChecked("%s", {3})},                    // number for a text
      {"%n%s", formatChecked("%n%s", {"x"})},              // never honoured
      {"%p", formatChecked("%p", {0})},                    // no pointers
      {"cut %", formatChecked("cut %", {})},               // broken conversion
      {"%*s", formatChecked("%*s", {"x", "y"})},           // width must be a number
  };
  for (const Case& c : cases) EXPECT_EQ(c.actual, c.format);
}

TEST(FormatConversions, ListsTheKindsInOrder) {
  std::string kinds;
  ASSERT_TRUE(formatConversions("%s %-*.*s %lu %5.1f %%", &kinds));
  EXPECT_EQ(kinds, "siisif");
  EXPECT_FALSE(formatConversions("%n", &kinds));
}

}  // namespace
}  // namespace vt
