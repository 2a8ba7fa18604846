/*
 * Turns raw message lines into display pieces. layoutText expands tabs and classes each line as
 * hidden prefix, kludge, quote or plain. It then calls cutPiece again and again to split the line
 * at the wrap width. Each DisplayLine points into its TextLine's string, so those strings must not
 * change while the display is in use.
 */
#include "reader/text_layout.h"

#include <algorithm>

#include "base/text_helpers.h"

namespace vt {
namespace {

bool isLineEnd(char c) {
  return c == '\0' || c == '\r' || c == '\n';
}

bool isBlank(char c) {
  return c == ' ' || c == '\t';
}

// The line without its line end.
std::string_view withoutLineEnd(std::string_view line) {
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
  return line;
}

// Drops trailing spaces, never below one byte.
uint32_t trimmedLength(std::string_view piece) {
  // Keeping at least one byte means a piece of only blanks still has length 1.
  size_t length = piece.size();
  while (length > 1 && piece[length - 1] == ' ') --length;
  return static_cast<uint32_t>(length);
}

}  // namespace

bool isQuotedLine(std::string_view line) {
  const size_t window = std::min<size_t>(line.size(), 6);
  for (size_t i = 0; i < window; ++i) {
    const char c = line[i];
    if (c == '"' || c == '\'' || c == '<') return false;
    if (c == '>') return true;
  }
  return false;
}

size_t quotePrefixEnd(std::string_view line) {
  const std::string_view text = withoutLineEnd(line);
  size_t window = std::min<size_t>(text.size(), 7);
  const size_t angle = text.substr(0, window).find('<');
  if (angle == 0) return 0;
  if (angle != std::string_view::npos) window = angle;
  size_t mark = std::string_view::npos;
  for (size_t i = window; i-- > 0;) {
    if (text[i] != '>') continue;
    if (i + 1 == text.size()) continue;  // the last character of the line
    mark = i;
    break;
  }
  if (mark == std::string_view::npos) return 0;
  size_t end = mark + 1;
  // For "XY> text" the mark is at 2 and a blank with text after it follows, so the prefix is 4;
  // for "> text" the mark is at 0, the blank is not taken, and the prefix is 1.
  if (mark != 0 && end < text.size() && text[end] == ' ' && end + 1 < text.size()) ++end;
  return end;
}

uint32_t countQuoteMarks(std::string_view line, size_t length) {
  return static_cast<uint32_t>(
      std::count(line.begin(), line.begin() + std::min(length, line.size()), '>'));
}

void expandLineTabs(std::string& line) {
  if (line.find('\t') == std::string::npos) return;
  std::string out;
  out.reserve(line.size() + 16);
  for (char c : line) {
    if (c == '\t') {
      // A tab at output column 3 appends 5 blanks to reach column 8; a tab at column 8 appends a
      // full 8.
      out.append(8 - out.size() % 8, ' ');
    } else {
      out.push_back(c);
    }
  }
  line = std::move(out);
}

bool hasHiddenPrefix(std::string_view line, const std::vector<std::string>& prefixes) {
  for (const std::string& prefix : prefixes) {
    if (!prefix.empty() && startsWithNoCase(line, prefix)) return true;
  }
  return false;
}

PieceCut cutPiece(std::string_view rest, size_t wrapWidth) {
  const size_t width = std::max<size_t>(wrapWidth, 2);
  const size_t size = rest.size();
  if (size == 0) return {0, 0};
  // The whole rest as one piece, unless it is longer than the width.
  auto whole = [&]() -> PieceCut {
    if (size > width) return {width, width};
    return {size, size};
  };
  // p is the character in the last column of the width, or the rest's last character when the rest
  // is shorter.
  const size_t p = std::min(width - 1, size - 1);
  const char c = rest[p];
  if (isLineEnd(c)) return whole();
  // A blank at p makes the piece run through the blanks after it, up to the width; if only blanks
  // or a line end follow, the whole rest is one piece.
  if (isBlank(c)) {
    size_t next = p;
    while (next < size && next < width && isBlank(rest[next])) ++next;
    if (next >= size || isLineEnd(rest[next])) return whole();
    return {next, next};
  }
  if (size <= p + 1) return whole();  // no line end, and the rest fits
  size_t blank = std::string_view::npos;
  for (size_t i = p + 1; i-- > 0;) {
    if (isBlank(rest[i])) {
      blank = i;
      break;
    }
  }
  // Breaks after the last blank at or before p only when that keeps at least half the width;
  // otherwise the word is split at width - 1. With width 10, a blank at 6 cuts at 7, but a blank
  // at 2 cuts at 9.
  if (blank != std::string_view::npos && blank + 1 >= width / 2) return {blank + 1, blank + 1};
  return {width - 1, width - 1};
}

LayoutTotals layoutText(TextLineList& lines, const LayoutOptions& options,
                        std::vector<DisplayLine>& display) {
  static const std::vector<std::string> kNoPrefixes;
  const std::vector<std::string>& prefixes =
      options.hiddenPrefixes != nullptr ? *options.hiddenPrefixes : kNoPrefixes;
  const size_t width = static_cast<size_t>(std::max(options.wrapWidth, 2));
  LayoutTotals totals;
  for (TextLine& line : lines) {
    expandLineTabs(line.text);
    DisplayKind kind = DisplayKind::Plain;
    uint32_t prefixLength = 0;
    uint32_t quoteMarks = 0;
    // The hidden-prefix test comes first and sets the flag, so it wins over a line that was
    // already a hidden kludge.
    if (hasHiddenPrefix(line.text, prefixes)) {
      kind = DisplayKind::HiddenPrefix;
      line.hidden = true;
    } else if (line.hidden) {
      kind = DisplayKind::Kludge;
    } else if (isQuotedLine(line.text)) {
      kind = DisplayKind::Quote;
      prefixLength = static_cast<uint32_t>(quotePrefixEnd(line.text));
      quoteMarks = countQuoteMarks(line.text, prefixLength);
      totals.quotedBytes += line.text.size();
    }
    totals.totalBytes += line.text.size();
    const std::string_view text = line.text;
    size_t at = 0;
    bool first = true;
    do {
      const PieceCut cut = cutPiece(text.substr(at), width);
      DisplayLine piece;
      piece.text = text.data() + at;
      piece.length = trimmedLength(text.substr(at, cut.length));
      piece.kind = kind;
      // Only continuation pieces carry the prefix length and mark count; the first piece still
      // holds its prefix in its own text.
      if (!first && kind == DisplayKind::Quote) {
        piece.prefixLength = prefixLength;
        piece.quoteParity = quoteMarks;
      }
      display.push_back(std::move(piece));
      first = false;
      at += cut.next;
      // A cut of 0 comes only from an empty rest, so an empty line still yields one empty piece
      // and the loop ends.
      if (cut.next == 0) break;
    } while (at < text.size());
  }
  return totals;
}

}  // namespace vt
