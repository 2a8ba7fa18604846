// One screen line of the message reader: a piece of a raw text line, as
// wrapped for the screen. Pieces point into the raw lines instead of copying
// them, so wrapping a long message costs one small record per screen line.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace vt {

// What a display line shows.
enum class DisplayKind : uint8_t {
  Plain = 0,
  HiddenPrefix = 1,  // a line that begins with a hidden-line prefix (SEEN-BY)
  Kludge = 2,        // a kludge line, or a line of the mail header block
  Quote = 3,
  // A line of the information view: drawn byte for byte in the text colour,
  // line ends and NULs included, never marked up.
  Info = 4,
};

struct DisplayLine {
  const char* text = nullptr;  // start of the piece inside a raw line, or in owned
  uint32_t length = 0;         // bytes of the piece (no limit: screens may be wide)
  uint32_t prefixLength = 0;   // continuation pieces of a quote: the quote prefix length
  uint32_t quoteParity = 0;    // continuation pieces of a quote: the `>` in the prefix
  DisplayKind kind = DisplayKind::Plain;
  // Lines made for the screen alone (the information view) own their text.
  std::unique_ptr<std::string> owned;

  std::string_view view() const { return {text, length}; }
};

}  // namespace vt
