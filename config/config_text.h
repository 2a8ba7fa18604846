// The text rules that every configuration line and value follows: flags,
// numbers, environment references, tokens and quotes, comments and tabs.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "config/settings.h"

namespace vt {

// Longest configuration line kept; longer lines are read whole and cut.
inline constexpr size_t kMaxConfigLine = 8191;

// True for "YES", "Y" and "1" in any case; anything else is false.
bool readFlag(std::string_view value);

// Leading white space, an optional sign and digits up to the first
// non-digit; 0 without digits. Values beyond 32 bits stop at the limit.
int32_t readNumber(std::string_view value);

// Longest text that expanding the variables of one value may give. An
// expansion is stopped as soon as it would pass this: it is an error.
inline constexpr size_t kMaxExpandedText = 64 * 1024;

// Every %NAME% (name up to 30 characters) replaced by that environment
// variable's value (empty when unset); a lone % stays as it is. An expansion
// that would pass kMaxExpandedText is reported (message 24 at the line being
// read) and the text is answered as written.
std::string expandVariables(std::string_view text);
// The same without the report: false (and out unchanged) when the expansion
// would pass kMaxExpandedText.
bool expandVariablesWithin(std::string_view text, std::string& out);

struct Token {
  std::string text;
  bool quoted = false;  // the token was written between double quotes
};

// Splits into at most maxCount tokens. Separators: tab, line feed, carriage
// return, space, comma. A token starting with `"` runs to the next `"`; it
// loses the quotes and `\"` inside it becomes `"`. A token starting with `(`
// runs to the next `)`. After a token that ended at a comma, the next token
// runs up to the next comma (it may hold spaces; white space at its ends is
// dropped). Text beyond the last token is ignored.
std::vector<Token> splitTokens(std::string_view text, size_t maxCount);

// The text between the first and the last double quote; with a single quote
// the text after it; without quotes the text itself.
std::string unquote(std::string_view text);

std::string_view trimView(std::string_view text);
std::string trim(std::string_view text);

// True when the line's first character marks it as a comment.
bool isCommentLine(std::string_view line);
// Cuts the line at the first `;` outside double quotes.
std::string_view cutComment(std::string_view line);
// Tabs replaced by spaces up to the next multiple of 8.
std::string expandTabs(std::string_view line);

// Splits a configuration line into keyword and value (value trimmed). The
// line has already lost its comment and tabs. False when there is no keyword.
bool splitKeyword(std::string_view line, std::string& keyword, std::string& value);

// Applies (text, replacement) pairs in list order, each found without regard
// to ASCII case; the search goes on behind each replacement. A path may not
// grow past kMaxPathLength characters (nor past its own length when it is
// longer already): the work stops as soon as a replacement would take it
// there, the path is left as it was, and the answer is false.
bool replaceInPath(std::string& path, const std::vector<TextPair>& replacements);

// A configured path: environment references expanded, the configured path
// replacements applied in order, `\` turned into `/`. Replacements that would
// make the path longer than kMaxPathLength are reported (message 24 at the
// line being read) and none is applied.
std::string configuredPath(std::string_view value);
// configuredPath with one trailing separator removed.
std::string configuredDirectory(std::string_view value);

}  // namespace vt
