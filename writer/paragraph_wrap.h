// The paragraph wrapper of the internal editor: a line at least as long as
// the right margin gives its tail to the next line of its paragraph (or to a
// new line), a shorter one pulls words up from the next line, and the
// paragraph flows on until a line needs nothing. A hard line end is a
// trailing LF; a line without one continues in the next line.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "fido/text_line.h"

namespace vt {

// TextLine::mark bit of a line in the marked block.
inline constexpr uint8_t kLineMarked = 1;

// A place in the text: a line, its 0-based index and a byte offset in it.
struct TextPosition {
  TextLine* line = nullptr;
  size_t index = 0;
  size_t offset = 0;
};

// The line ends a paragraph (it carries an LF).
inline bool hasLineEnd(const std::string& text) {
  return !text.empty() && text.back() == '\n';
}
// The bytes before the line's LF (all of them on a soft line).
inline size_t contentLength(const std::string& text) {
  return hasLineEnd(text) ? text.size() - 1 : text.size();
}
// A kludge line (beginning with byte 1): never wrapped nor joined.
inline bool isKludgeText(std::string_view text) {
  return !text.empty() && text[0] == '\x01';
}

struct WrapResult {
  bool changed = false;
  // Lines after the start line up to the last one whose text changed.
  size_t lastChanged = 0;
  // Lines inserted minus lines removed.
  long lineDelta = 0;
};

// Wraps `start` at `width` and lets the following soft lines flow. A
// position in the paragraph (the cursor) follows the character it stands
// on when text moves between lines.
WrapResult wrapParagraph(TextLineList& lines, TextLine* start, size_t width,
                         TextPosition* follow = nullptr);

}  // namespace vt
