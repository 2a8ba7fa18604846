// Text helpers shared by both programs: separators, wildcard matching,
// case-insensitive search and replace. Case folding touches only ASCII letters.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vt {

inline constexpr size_t kNotFound = std::string_view::npos;

bool isPathSeparator(char c);
// Removes one trailing `\` or `/`.
void stripTrailingSeparator(std::string& path);
// Position of the last character of text that occurs in set; kNotFound if none.
size_t findLastOf(std::string_view text, std::string_view set);

char asciiUpper(char c);
char asciiLower(char c);
std::string asciiUpper(std::string_view text);
std::string asciiLower(std::string_view text);
bool equalsNoCase(std::string_view a, std::string_view b);
bool startsWithNoCase(std::string_view text, std::string_view prefix);
// <0, 0, >0 like strcmp, ASCII letters folded to upper case.
int compareNoCase(std::string_view a, std::string_view b);

// Whole-text match: `*` any run, `?` one character, `[list]` one of the listed
// characters (no ranges, no negation; an open list runs to the end).
bool wildMatch(std::string_view text, std::string_view pattern);
bool wildMatchNoCase(std::string_view text, std::string_view pattern);

// First occurrence of what in text, ASCII case folded; kNotFound if absent.
size_t findNoCase(std::string_view text, std::string_view what, size_t from = 0);

// Replaces every occurrence (found without regard to case) of what by
// replacement; the search goes on behind each inserted replacement, so it is
// never searched again. Answers the number of replacements.
size_t replaceAll(std::string& text, std::string_view what, std::string_view replacement);
// The same for a text that must stay within capacity characters (a fixed
// field): when the result would not fit, the text is left unchanged and the
// answer is false. The work stops as soon as the result passes the capacity,
// so a replacement longer than its text costs no more than the capacity.
bool replaceAllInPlace(std::string& text, std::string_view what, std::string_view replacement,
                       size_t capacity);

// The text up to its first space (all of it when it has none), at most 71
// characters.
std::string firstWord(std::string_view text);

}  // namespace vt
