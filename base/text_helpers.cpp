// Separators, ASCII case folding, wildcard matching, search and replace.
#include "base/text_helpers.h"

namespace vt {

namespace {

constexpr size_t kFirstWordMax = 71;

// One element of a wildcard pattern that matches exactly one character:
// `?`, a `[list]` or a literal. Sets next to the position behind it.
template <bool NoCase>
bool elementMatches(std::string_view pattern, size_t p, char c, size_t& next) {
  auto same = [](char a, char b) { return NoCase ? asciiUpper(a) == asciiUpper(b) : a == b; };
  char element = pattern[p];
  if (element == '?') {
    next = p + 1;
    return true;
  }
  if (element == '[') {
    size_t close = pattern.find(']', p + 1);
    size_t listEnd = close == std::string_view::npos ? pattern.size() : close;
    next = close == std::string_view::npos ? pattern.size() : close + 1;
    for (size_t i = p + 1; i < listEnd; ++i) {
      if (same(pattern[i], c)) return true;
    }
    return false;
  }
  next = p + 1;
  return same(element, c);
}

// Whole-text match. Every element other than `*` takes exactly one character,
// so when a later match fails only the most recent `*` needs to take one more
// character: this gives the same answers as trying every run length of every
// `*` recursively, without the exponential cost on hostile patterns.
template <bool NoCase>
bool matchPattern(std::string_view text, std::string_view pattern) {
  size_t t = 0, p = 0;
  size_t starPattern = std::string_view::npos, starText = 0;
  while (t < text.size()) {
    size_t next = 0;
    if (p < pattern.size() && pattern[p] == '*') {
      while (p < pattern.size() && pattern[p] == '*') ++p;
      if (p == pattern.size()) return true;  // a final `*` takes the rest at once
      starPattern = p;
      starText = t;
    } else if (p < pattern.size() && elementMatches<NoCase>(pattern, p, text[t], next)) {
      p = next;
      ++t;
    } else if (starPattern != std::string_view::npos) {
      p = starPattern;
      t = ++starText;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

// Builds text with every occurrence of what replaced into result; counts
// replacements. Stops as soon as the result would pass limit characters and
// answers false then (the result is incomplete), so a replacement that
// multiplies the text never builds more than the limit.
bool replaced(std::string_view text, std::string_view what, std::string_view replacement,
              size_t limit, std::string& result, size_t& count) {
  result.clear();
  count = 0;
  size_t pos = 0;
  for (;;) {
    size_t found = findNoCase(text, what, pos);
    if (found == kNotFound) break;
    size_t piece = found - pos;
    if (piece > limit - result.size() || replacement.size() > limit - result.size() - piece) {
      return false;
    }
    result.append(text.substr(pos, found - pos));
    result.append(replacement);
    pos = found + what.size();
    ++count;
  }
  if (text.size() - pos > limit - result.size()) return false;
  result.append(text.substr(pos));
  return true;
}

}  // namespace

bool isPathSeparator(char c) {
  return c == '\\' || c == '/';
}

void stripTrailingSeparator(std::string& path) {
  if (!path.empty() && isPathSeparator(path.back())) path.pop_back();
}

size_t findLastOf(std::string_view text, std::string_view set) {
  return text.find_last_of(set);
}

char asciiUpper(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

char asciiLower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string asciiUpper(std::string_view text) {
  std::string result(text);
  for (char& c : result) c = asciiUpper(c);
  return result;
}

std::string asciiLower(std::string_view text) {
  std::string result(text);
  for (char& c : result) c = asciiLower(c);
  return result;
}

bool equalsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (asciiUpper(a[i]) != asciiUpper(b[i])) return false;
  }
  return true;
}

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && equalsNoCase(text.substr(0, prefix.size()), prefix);
}

int compareNoCase(std::string_view a, std::string_view b) {
  size_t common = a.size() < b.size() ? a.size() : b.size();
  for (size_t i = 0; i < common; ++i) {
    unsigned char x = static_cast<unsigned char>(asciiUpper(a[i]));
    unsigned char y = static_cast<unsigned char>(asciiUpper(b[i]));
    if (x != y) return x < y ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

bool wildMatch(std::string_view text, std::string_view pattern) {
  return matchPattern<false>(text, pattern);
}

bool wildMatchNoCase(std::string_view text, std::string_view pattern) {
  return matchPattern<true>(text, pattern);
}

size_t findNoCase(std::string_view text, std::string_view what, size_t from) {
  if (from > text.size()) return kNotFound;
  if (what.empty()) return from;
  if (what.size() > text.size() - from) return kNotFound;
  char first = asciiUpper(what[0]);
  size_t last = text.size() - what.size();
  for (size_t i = from; i <= last; ++i) {
    if (asciiUpper(text[i]) != first) continue;
    if (equalsNoCase(text.substr(i, what.size()), what)) return i;
  }
  return kNotFound;
}

size_t replaceAll(std::string& text, std::string_view what, std::string_view replacement) {
  if (what.empty()) return 0;
  size_t count = 0;
  std::string result;
  replaced(text, what, replacement, std::string::npos, result, count);
  if (count > 0) text = std::move(result);
  return count;
}

bool replaceAllInPlace(std::string& text, std::string_view what, std::string_view replacement,
                       size_t capacity) {
  if (what.empty()) return text.size() <= capacity;
  size_t count = 0;
  std::string result;
  if (!replaced(text, what, replacement, capacity, result, count)) return false;
  text = std::move(result);
  return true;
}

std::string firstWord(std::string_view text) {
  size_t space = text.find(' ');
  std::string_view word = text.substr(0, space);
  if (word.size() > kFirstWordMax) word = word.substr(0, kFirstWordMax);
  return std::string(word);
}

}  // namespace vt
