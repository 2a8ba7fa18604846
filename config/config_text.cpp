/*
 * Provides the text helpers that each configuration line passes through: comment and tab handling,
 * keyword splitting, tokenising, numbers, flags, environment expansion and path rewriting. They
 * are free functions with no shared state. The exception is configuredPath, which reads the path
 * replacements from settings() and reports failures through reportBadValueHere.
 */
#include "config/config_text.h"

#include <algorithm>
#include <limits>

#include "base/file_access.h"
#include "base/text_helpers.h"
#include "config/report.h"
#include "config/settings.h"
#include "platform/environment.h"

namespace vt {

namespace {

bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}
bool isSeparator(char c) {
  return isBlank(c) || c == ',';
}

std::string slashes(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c == '\\') c = '/';
  }
  return out;
}

}  // namespace

// Only YES or Y in any case, or exactly "1", count as true; anything else, including an empty
// value, is false.
bool readFlag(std::string_view value) {
  return equalsNoCase(value, "YES") || equalsNoCase(value, "Y") || value == "1";
}

// Parses an optional sign and leading digits, stopping at the first other character: "  -42kb"
// gives -42, and "abc" or "" gives 0.
int32_t readNumber(std::string_view value) {
  size_t i = 0;
  while (i < value.size() && (value[i] == ' ' || value[i] == '\t')) ++i;
  bool negative = false;
  if (i < value.size() && (value[i] == '-' || value[i] == '+')) negative = value[i++] == '-';
  int64_t number = 0;
  for (; i < value.size() && value[i] >= '0' && value[i] <= '9'; ++i) {
    number = number * 10 + (value[i] - '0');
    // Clamps inside the loop so the 64-bit accumulator cannot overflow on long digit runs; a
    // negative overflow ends at -2147483647.
    if (number > std::numeric_limits<int32_t>::max()) {
      number = std::numeric_limits<int32_t>::max();
    }
  }
  return static_cast<int32_t>(negative ? -number : number);
}

bool expandVariablesWithin(std::string_view text, std::string& result) {
  constexpr size_t kMaxName = 30;
  std::string out;
  size_t i = 0;
  while (i < text.size()) {
    if (out.size() >= kMaxExpandedText) return false;
    if (text[i] != '%') {
      out += text[i++];
      continue;
    }
    size_t close = text.find('%', i + 1);
    // A '%' with no closing '%', an empty name as in "%%", or a name over 30 characters is copied
    // as a literal character, and scanning resumes just after it.
    if (close == std::string_view::npos || close == i + 1 || close - i - 1 > kMaxName) {
      out += text[i++];
      continue;
    }
    std::string_view name = text.substr(i + 1, close - i - 1);
    // A reference to an unset variable is dropped entirely: "a%NOPE%b" gives "ab".
    if (auto value = platform::environmentVariable(name)) {
      if (value->size() > kMaxExpandedText - out.size()) return false;
      out += *value;
    }
    i = close + 1;
  }
  if (out.size() > kMaxExpandedText) return false;
  result = std::move(out);
  return true;
}

std::string expandVariables(std::string_view text) {
  std::string out;
  if (expandVariablesWithin(text, out)) return out;
  // On overflow, the value is reported and the unexpanded text is returned.
  reportBadValueHere(std::string(text));
  return std::string(text);
}

// Splits on blanks and commas into at most maxCount tokens. After a comma, the next token runs to
// the following comma and is trimmed, so it may hold spaces: "a, b c, d" yields "a", "b c" and
// "d", while "a b c" yields three tokens.
std::vector<Token> splitTokens(std::string_view text, size_t maxCount) {
  std::vector<Token> tokens;
  size_t i = 0;
  bool commaMode = false;
  while (tokens.size() < maxCount) {
    while (i < text.size() && (commaMode ? isBlank(text[i]) : isSeparator(text[i]))) ++i;
    if (i >= text.size()) break;
    Token token;
    if (text[i] == '"') {
      token.quoted = true;
      ++i;
      while (i < text.size() && text[i] != '"') {
        // Inside quotes, backslash-quote gives a literal quote; a missing closing quote takes the
        // rest of the text.
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == '"') ++i;
        token.text += text[i++];
      }
      if (i < text.size()) ++i;  // the closing quote
    } else if (text[i] == '(') {
      // A parenthesised token keeps both brackets and any blanks or commas between them; without
      // ')' it runs to the end.
      size_t close = text.find(')', i);
      size_t end = close == std::string_view::npos ? text.size() : close + 1;
      token.text = std::string(text.substr(i, end - i));
      i = end;
    } else if (commaMode) {
      size_t comma = text.find(',', i);
      size_t end = comma == std::string_view::npos ? text.size() : comma;
      token.text = trim(text.substr(i, end - i));
      i = end;
    } else {
      size_t start = i;
      while (i < text.size() && !isSeparator(text[i])) ++i;
      token.text = std::string(text.substr(start, i - start));
    }
    tokens.push_back(std::move(token));
    // The next token runs to the next comma when this one ended at a comma.
    size_t next = i;
    while (next < text.size() && (text[next] == ' ' || text[next] == '\t')) ++next;
    commaMode = next < text.size() && text[next] == ',';
    if (commaMode) i = next + 1;
  }
  return tokens;
}

std::string unquote(std::string_view text) {
  size_t first = text.find('"');
  if (first == std::string_view::npos) return std::string(text);
  size_t last = text.rfind('"');
  if (last == first) return std::string(text.substr(first + 1));
  return std::string(text.substr(first + 1, last - first - 1));
}

std::string_view trimView(std::string_view text) {
  size_t begin = 0;
  while (begin < text.size() && isBlank(text[begin])) ++begin;
  size_t end = text.size();
  while (end > begin && isBlank(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

std::string trim(std::string_view text) {
  return std::string(trimView(text));
}

bool isCommentLine(std::string_view line) {
  // Only the very first character is tested, so an indented line is not treated as a comment.
  return !line.empty() && std::string_view("#%*+-/:;<>|").find(line[0]) != std::string_view::npos;
}

std::string_view cutComment(std::string_view line) {
  bool inQuotes = false;
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '"') inQuotes = !inQuotes;
    // Every '"' toggles the quoted state, so a ';' inside quotes survives: KEY "a;b" ; note keeps
    // "a;b".
    if (line[i] == ';' && !inQuotes) return line.substr(0, i);
  }
  return line;
}

std::string expandTabs(std::string_view line) {
  std::string out;
  out.reserve(line.size());
  for (char c : line) {
    if (c == '\t') {
      // Pads to the next multiple of 8 output columns and always adds at least one space: "ab\tc"
      // becomes "ab", six spaces, then "c".
      do out += ' ';
      while (out.size() % 8 != 0);
    } else {
      out += c;
    }
  }
  return out;
}

bool splitKeyword(std::string_view line, std::string& keyword, std::string& value) {
  size_t begin = 0;
  while (begin < line.size() && line[begin] == ' ') ++begin;
  size_t end = begin;
  while (end < line.size() && line[end] != ' ' && line[end] != '\r' && line[end] != '\n') ++end;
  // A line of only spaces has no keyword; otherwise the value is the rest of the line up to CR or
  // LF, trimmed, and may be empty.
  if (end == begin) return false;
  keyword = std::string(line.substr(begin, end - begin));
  std::string_view rest = line.substr(end);
  size_t lineEnd = rest.find_first_of("\r\n");
  if (lineEnd != std::string_view::npos) rest = rest.substr(0, lineEnd);
  value = trim(rest);
  return true;
}

bool replaceInPath(std::string& path, const std::vector<TextPair>& replacements) {
  // Works on a copy so that a failed replacement leaves path unchanged. Pairs with an empty from
  // are skipped, and the limit passed is kMaxPathLength or the current length, whichever is
  // larger.
  std::string work = path;
  for (const TextPair& pair : replacements) {
    if (pair.from.empty()) continue;
    if (!replaceAllInPlace(work, pair.from, pair.to, std::max(kMaxPathLength, work.size()))) {
      return false;
    }
  }
  path = std::move(work);
  return true;
}

std::string configuredPath(std::string_view value) {
  // Backslashes become slashes in the path and on both sides of every replacement pair, so a pair
  // written with either separator matches. A failed replacement is reported, and the unreplaced
  // path is returned.
  std::string path = slashes(expandVariables(value));
  std::vector<TextPair> replacements;
  for (const TextPair& pair : settings().pathReplacements) {
    replacements.push_back({slashes(pair.from), slashes(pair.to)});
  }
  if (!replaceInPath(path, replacements)) reportBadValueHere(std::string(value));
  return path;
}

std::string configuredDirectory(std::string_view value) {
  std::string path = configuredPath(value);
  stripTrailingSeparator(path);
  return path;
}

}  // namespace vt
