/*
 * Reads and builds the reply prefixes of subjects with case-insensitive prefix tests.
 * splitReplyPrefix yields a count that replyPrefix can turn back into text. threadSubject only
 * strips the prefix so that subjects can be compared.
 */
#include "fido/reply_subject.h"

#include <algorithm>
#include <cstdio>

#include "base/text_helpers.h"

namespace vt {

namespace {

bool isBlank(char c) {
  return c == ' ' || c == '\t';
}

}  // namespace

std::string replyPrefix(uint32_t count) {
  if (count <= 1) return "Re: ";
  char text[24];
  std::snprintf(text, sizeof text, "Re^%u: ", count);
  return text;
}

SplitSubject splitReplyPrefix(std::string_view subject) {
  SplitSubject out;
  bool caret = startsWithNoCase(subject, "RE^");
  if (!caret && !startsWithNoCase(subject, "RE:")) {
    out.rest = std::string(subject);
    return out;
  }
  size_t colon = subject.find(':');
  if (colon == std::string_view::npos) {
    out.rest = std::string(subject);
    return out;
  }
  uint32_t count = 1;
  if (caret) {
    // The number after the caret; kept below the largest count so that a
    // reply to it can still count one more.
    uint64_t value = 0;
    size_t at = 3;
    bool digits = false;
    // Digits are read only between the caret and the first colon. "Re^12: Hi" gives the count 12
    // and the rest "Hi"; "Re^x: y" has no digits and keeps the count 1.
    while (at < colon && subject[at] >= '0' && subject[at] <= '9') {
      // Clamping at every step keeps value from growing on a long run of digits.
      value =
          std::min<uint64_t>(value * 10 + static_cast<uint64_t>(subject[at] - '0'), UINT32_MAX - 1);
      digits = true;
      ++at;
    }
    if (digits) count = static_cast<uint32_t>(value);
  }
  size_t restAt = colon + 1;
  if (restAt < subject.size() && subject[restAt] == ' ') ++restAt;
  out.rest = std::string(subject.substr(restAt));
  out.count = count;
  return out;
}

std::string threadSubject(std::string_view subject) {
  size_t restAt = 0;
  if (startsWithNoCase(subject, "RE:")) {
    restAt = 3;
  } else if (startsWithNoCase(subject, "RE^")) {
    size_t colon = subject.find(':');
    if (colon == std::string_view::npos) return std::string(subject);
    restAt = colon + 1;
  } else {
    return std::string(subject);
  }
  while (restAt < subject.size() && isBlank(subject[restAt])) ++restAt;
  return std::string(subject.substr(restAt));
}

}  // namespace vt
