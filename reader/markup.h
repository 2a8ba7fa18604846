// Text markup in message text: *bold*, /italic/, _underlined_ and #reverse#
// spans, as the reader colours them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace vt {

// Style bits of a span.
inline constexpr uint8_t kMarkupBold = 1;       // *
inline constexpr uint8_t kMarkupItalic = 2;     // /
inline constexpr uint8_t kMarkupReverse = 4;    // #
inline constexpr uint8_t kMarkupUnderline = 8;  // _

struct MarkupSpan {
  uint8_t styles = 0;      // 0: no markup here
  size_t length = 0;       // markers included
  size_t openLength = 0;   // the opening markers
  size_t closeLength = 0;  // the closing markers
};

// The span that starts at `at` in `text` (a piece of a line; a line end ends
// it), or a span with no styles. The opening marker must be one of * / _ #
// at the line start or after a blank; the opening run takes the following
// markup characters; a span ends when every style it opened is closed by its
// marker; a word delimiter in the span means no markup.
MarkupSpan markupAt(std::string_view text, size_t at, std::string_view markupCharacters,
                    std::string_view wordDelimiters);

}  // namespace vt
