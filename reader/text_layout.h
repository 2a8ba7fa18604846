// Laying a message's text out for the reader: the quote test and the quote
// prefix, tab expansion, the break rule that cuts a line into pieces of the
// display wrap width, and the display lines built from them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fido/text_line.h"
#include "reader/display_line.h"

namespace vt {

// A line is quoted when a `>` occurs among its first 6 characters before any
// `"`, `'` or `<`. An empty line is not quoted.
bool isQuotedLine(std::string_view line);

// The quote prefix of a line (its line end not counted): the text up to and
// including the last `>` of the first 7 characters, cut before a `<` in that
// window; a blank after that `>` belongs to the prefix when it is not the
// first character and more text follows the blank. A `>` that is the last
// character of the line does not count. 0 when there is no prefix.
size_t quotePrefixEnd(std::string_view line);

// The number of `>` in the first `length` characters.
uint32_t countQuoteMarks(std::string_view line, size_t length);

// Replaces each tab by blanks up to the next multiple of 8 (columns counted
// from the line start).
void expandLineTabs(std::string& line);

// True when the line begins (ASCII case ignored) with one of the prefixes.
bool hasHiddenPrefix(std::string_view line, const std::vector<std::string>& prefixes);

// One piece of the rest of a line cut by the break rule for the wrap width:
// `length` bytes belong to the piece, the next piece starts at `next`
// (== rest.size() at the end of the line).
struct PieceCut {
  size_t length = 0;
  size_t next = 0;
};
PieceCut cutPiece(std::string_view rest, size_t wrapWidth);

struct LayoutOptions {
  int wrapWidth = 80;  // below 2 counts as 2
  const std::vector<std::string>* hiddenPrefixes = nullptr;
};

struct LayoutTotals {
  uint64_t quotedBytes = 0;
  uint64_t totalBytes = 0;
  // quoted * 100 / total; 0 for an empty text.
  int quotePercent() const {
    return totalBytes == 0 ? 0 : static_cast<int>(quotedBytes * 100 / totalBytes);
  }
};

// Expands the tabs of every raw line, sets the hidden flag of hidden-prefix
// lines, and appends the pieces of every line to `display`.
LayoutTotals layoutText(TextLineList& lines, const LayoutOptions& options,
                        std::vector<DisplayLine>& display);

}  // namespace vt
