/*
 * Draws one DisplayLine into a row of console cells, after clearing the row in the text colour.
 * Info lines are drawn byte for byte. Other lines are first cut to width - 1 and adjusted for
 * visible spaces or line ends. They are then drawn with the highlight, kludge or hidden colour, or
 * through drawText, which tracks quote nesting and markup spans. put writes one cell per byte and
 * drops whatever falls outside the row.
 */
#include "reader/text_row.h"

#include <algorithm>
#include <string>

#include "base/colour_table.h"
#include "base/text_helpers.h"
#include "reader/markup.h"

namespace vt {
namespace {

using platform::Cell;
using platform::makeCell;

constexpr uint8_t kVisibleBlank = 250;
constexpr uint8_t kVisibleLineEnd = 20;

// Puts the text's bytes as cells from column x; nothing past the row.
void put(std::vector<Cell>& cells, int x, std::string_view text, uint8_t attribute) {
  for (char c : text) {
    if (x >= 0 && x < static_cast<int>(cells.size())) {
      cells[static_cast<size_t>(x)] = makeCell(static_cast<uint8_t>(c), attribute);
    }
    ++x;
  }
}

// The piece as drawn: cut to `limit` characters; with visible spaces blanks
// and the line end become marks, otherwise the line end ends the text.
std::string shownText(std::string_view piece, size_t limit, bool visibleSpaces,
                      bool lineEndEndsText) {
  std::string text(piece.substr(0, limit));
  if (visibleSpaces) {
    for (char& c : text) {
      if (c == ' ') {
        c = static_cast<char>(kVisibleBlank);
      } else if (c == '\n' || c == '\r') {
        c = static_cast<char>(kVisibleLineEnd);
      }
    }
  } else if (lineEndEndsText) {
    // The explicit length 3 keeps the NUL in the set; a plain literal would end before it.
    size_t end = text.find_first_of(std::string_view("\r\n\0", 3));
    if (end != std::string::npos) text.resize(end);
  }
  return text;
}

uint8_t quoteColour(bool second) {
  return colour(second ? Colour::ReaderQuote2 : Colour::ReaderQuote1);
}

void drawHighlighted(std::vector<Cell>& cells, int x, std::string_view text,
                     std::string_view highlight) {
  const uint8_t normal = colour(Colour::ReaderWindow);
  const uint8_t marked = colour(Colour::ReaderHighlight);
  put(cells, x, text, normal);
  size_t at = 0;
  // Each case-insensitive match is drawn over in the highlight colour, and the search resumes
  // after the match, so matches never overlap.
  while ((at = findNoCase(text, highlight, at)) != std::string_view::npos) {
    put(cells, x + static_cast<int>(at), text.substr(at, highlight.size()), marked);
    at += highlight.size();
  }
}

// Character by character, with the quote colours and markup.
void drawText(std::vector<Cell>& cells, int x, std::string_view text, const DisplayLine& line,
              const TextRowStyle& style) {
  // 0: the text colour; 1 and 2: the first and second quote colour.
  int quote = 0;
  // A continuation piece of a quote starts in the colour its prefix marks give: odd counts take
  // the first quote colour, even counts the second, so ">>" (2) starts in the second.
  if (line.kind == DisplayKind::Quote && line.prefixLength > 0) {
    quote = line.quoteParity % 2 == 1 ? 1 : 2;
  }
  auto current = [&] {
    return quote == 0 ? colour(Colour::ReaderWindow) : quoteColour(quote == 2);
  };
  // counter counts characters since the row start or the last flip. A '>' flips the quote colour
  // only while counter is below 8, and a '"', '\'' or '<' sets it to 8, so no '>' after it flips.
  // In "AB> x>" both marks flip: first to 1, then to 2.
  int counter = 0;
  size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (style.markupMode != MarkupMode::Off) {
      const MarkupSpan span = markupAt(text, i, style.markupCharacters, style.wordDelimiters);
      // A markup span skips the quote test and is drawn in a colour picked by its style bits, but
      // its length still counts in counter.
      if (span.styles != 0) {
        const uint8_t spanColour = colourAt(22 + span.styles);
        std::string_view whole = text.substr(i, span.length);
        std::string_view inner =
            whole.substr(span.openLength, span.length - span.openLength - span.closeLength);
        switch (style.markupMode) {
          // HideMarkers moves x by only the inner size, so later text shifts left by the marker
          // widths; the other modes keep the span's full width.
          case MarkupMode::HideMarkers:
            put(cells, x, inner, spanColour);
            x += static_cast<int>(inner.size());
            break;
          case MarkupMode::MarkersAsBlanks:
            put(cells, x, std::string(span.openLength, ' '), spanColour);
            put(cells, x + static_cast<int>(span.openLength), inner, spanColour);
            put(cells, x + static_cast<int>(span.openLength + inner.size()),
                std::string(span.closeLength, ' '), spanColour);
            x += static_cast<int>(span.length);
            break;
          default:
            put(cells, x, whole, spanColour);
            x += static_cast<int>(span.length);
            break;
        }
        i += span.length;
        counter += static_cast<int>(span.length);
        continue;
      }
    }
    if (c == '"' || c == '\'' || c == '<') {
      counter = 8;
    } else if (c == '>' && counter < 8) {
      quote = quote == 1 ? 2 : 1;
      counter = 0;
    } else {
      ++counter;
    }
    put(cells, x, std::string_view(&text[i], 1), current());
    ++x;
    ++i;
  }
}

}  // namespace

void renderBlankRow(std::vector<Cell>& cells) {
  std::fill(cells.begin(), cells.end(), makeCell(' ', colour(Colour::ReaderWindow)));
}

void renderTextRow(const DisplayLine& line, const TextRowStyle& style, std::vector<Cell>& cells) {
  renderBlankRow(cells);
  const int width = static_cast<int>(cells.size());
  // A row of one cell or fewer has no room for width - 1 characters, and a line without text stays
  // blank.
  if (width <= 1 || line.text == nullptr) return;
  if (line.kind == DisplayKind::Info) {
    // Every byte is one cell glyph, whatever it is.
    const std::string_view text = line.view().substr(0, static_cast<size_t>(width - 1));
    if (!style.highlight.empty() && findNoCase(text, style.highlight) != std::string_view::npos) {
      drawHighlighted(cells, 0, text, style.highlight);
    } else {
      put(cells, 0, text, colour(Colour::ReaderWindow));
    }
    return;
  }
  const std::string text = shownText(line.view(), static_cast<size_t>(width - 1),
                                     style.visibleSpaces, style.lineEndEndsText);
  const int prefix = static_cast<int>(line.prefixLength);
  // Highlighting takes precedence over kludge, hidden and quote colours, and starts at the prefix
  // column.
  if (!style.highlight.empty() && findNoCase(text, style.highlight) != std::string_view::npos) {
    drawHighlighted(cells, prefix, text, style.highlight);
  } else if (line.kind == DisplayKind::Kludge) {
    put(cells, 0, text, colour(Colour::ReaderKludge));
  } else if (line.kind == DisplayKind::HiddenPrefix) {
    put(cells, 0, text, colour(Colour::ReaderHidden));
  } else {
    // Only plain and quote lines honour the 1-based firstTextColumn; continuation quote pieces are
    // also shifted by prefixLength, so they line up under the first piece's text.
    drawText(cells, prefix + std::max(style.firstTextColumn - 1, 0), text, line, style);
  }
}

}  // namespace vt
