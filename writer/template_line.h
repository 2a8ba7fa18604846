// One template line on its way into the text: the section markers that choose
// it, its justified fields and its tokens. Values put into a line are never
// read again for tokens, so a name or subject holding token text stays as
// typed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vt {

struct ComposeRecord;

// Longest template line read, and longest line a template line expands to.
inline constexpr size_t kMaxTemplateLine = 4095;
// Widest justified field.
inline constexpr size_t kMaxJustWidth = 255;

// The line without its section markers (an area-kind marker, then a
// writing-kind marker, each optional); none when a marker's bit is not in the
// writing flags.
std::optional<std::string_view> applySectionMarkers(std::string_view line, uint32_t writingFlags);

struct ExpandedLine {
  enum class Kind : uint8_t {
    Text,     // text holds the finished line
    Quote,    // the line is to be replaced by the quoted text
    Message,  // the line is to be replaced by the forwarded text
  };
  Kind kind = Kind::Text;
  std::string text;     // without line end, at most kMaxTemplateLine characters
  bool cursor = false;  // the line held @position (now removed)
};

// Replaces the justified fields ("@just(token side width 'fill')"), then the
// tokens ("@@" gives "@"), and removes the first "@position".
ExpandedLine expandTemplateLine(std::string_view line, const ComposeRecord& record);

}  // namespace vt
