/*
 * Decides whether a styled span starts at a given byte of a line, and how long the span and its
 * markers are. One step gathers the opening run of markers and their style bits. A second step
 * scans forward and clears each style when its marker comes again. A last step counts back over
 * the closing markers and checks the bytes around them. Any failed check answers the empty span.
 */
#include "reader/markup.h"

namespace vt {
namespace {

uint8_t styleOf(char c) {
  switch (c) {
    case '*':
      return kMarkupBold;
    case '/':
      return kMarkupItalic;
    case '#':
      return kMarkupReverse;
    case '_':
      return kMarkupUnderline;
    default:
      return 0;
  }
}

bool isBlank(char c) {
  return c == ' ' || c == '\t';
}

bool isLineEnd(char c) {
  return c == '\0' || c == '\r' || c == '\n';
}

bool isLetterOrDigit(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

bool contains(std::string_view set, char c) {
  return set.find(c) != std::string_view::npos;
}

}  // namespace

MarkupSpan markupAt(std::string_view text, size_t at, std::string_view markupCharacters,
                    std::string_view wordDelimiters) {
  const MarkupSpan none;
  // Only an opener at the line start, or after a blank or tab, can begin a span.
  if (at >= text.size() || styleOf(text[at]) == 0) return none;
  if (at > 0 && !isBlank(text[at - 1])) return none;
  // The opening run.
  uint8_t open = 0;
  size_t run = at;
  // The body runs once even when text[at] is not in markupCharacters; later bytes join the run
  // only when they are in it.
  do {
    if (contains(wordDelimiters, text[run])) return none;
    open |= styleOf(text[run]);
    ++run;
  } while (run < text.size() && contains(markupCharacters, text[run]));
  if (open == 0 || run >= text.size()) return none;
  const char after = text[run];
  // The span's text must come right after the run: a blank, a line end, or a repeat of the last
  // marker means no span.
  if (isBlank(after) || isLineEnd(after) || after == text[run - 1]) return none;
  // The span runs on until every opened style is closed.
  uint8_t pending = open;
  size_t end = run;
  for (; end < text.size() && pending != 0; ++end) {
    const char c = text[end];
    if (isLineEnd(c)) return none;
    if (contains(wordDelimiters, c)) return none;
    const uint8_t style = styleOf(c);
    if (style != 0 && (pending & style) != 0 && contains(markupCharacters, c)) pending &= ~style;
  }
  if (pending != 0) return none;
  // The closing markers: the markup characters before the span's end.
  size_t close = end;
  while (close > run && styleOf(text[close - 1]) != 0 &&
         contains(markupCharacters, text[close - 1]))
    --close;
  if (close <= run || isBlank(text[close - 1])) return none;
  // A letter or digit right after the span, as in "*a*b", means the markers sit inside a word.
  if (end < text.size() && !isLineEnd(text[end]) && isLetterOrDigit(text[end])) return none;
  // Example "*bold* x" at 0: open bold, run 1, end 6, close 5, so the answer is length 6 with one
  // opening and one closing marker.
  return {open, end - at, run - at, end - close};
}

}  // namespace vt
