// Drawing one text row of the reader: a display line in its colours, with
// quote colours by nesting level, markup spans, the highlight text and the
// visible-spaces marks. Every byte of the text becomes one cell glyph; no
// byte of a message is ever interpreted.
#pragma once

#include <string_view>
#include <vector>

#include "config/settings.h"
#include "platform/console/console.h"
#include "reader/display_line.h"

namespace vt {

struct TextRowStyle {
  int firstTextColumn = 1;  // 1 = leftmost
  bool visibleSpaces = false;
  // Without visible spaces a CR, LF or NUL ends the text; off, every byte of
  // the piece is drawn (the editor hands over lines without their LF).
  bool lineEndEndsText = true;
  MarkupMode markupMode = MarkupMode::Off;
  std::string_view highlight;  // empty: none
  std::string_view markupCharacters = "_/*#";
  std::string_view wordDelimiters = "().,;-+<=>[\\\"]{|}";
};

// Fills `cells` (one row of the text area, its size the row's width) for the
// line: cleared in the text colour, then the piece cut to width - 1
// characters drawn as the line's kind asks.
void renderTextRow(const DisplayLine& line, const TextRowStyle& style,
                   std::vector<platform::Cell>& cells);

// A blank row in the text colour.
void renderBlankRow(std::vector<platform::Cell>& cells);

}  // namespace vt
