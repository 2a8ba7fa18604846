// The OEM code pages the cell buffer is kept in, and their Unicode glyphs.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vt::platform {

enum class CodePage { Cp437, Cp850, Cp866 };

// Environment variable choosing the code page: "437" (the default), "850"
// or "866". Any other value keeps 437.
inline constexpr std::string_view kCodePageVariable = "VELTRM_CODEPAGE";

// The glyph a byte shows as. Bytes 0x00-0x1F and 0x7F are their PC pictures
// (smiley, heart, arrows, house ...), never control characters.
char32_t glyphOf(uint8_t byte, CodePage page);

// The byte of a typed character: ASCII 0x20-0x7E as itself, others through
// the code page's upper half; -1 when the page has no such character.
int byteFor(char32_t codePoint, CodePage page);

void appendUtf8(std::string& out, char32_t codePoint);

// UTF-8 text (pasted, or from another program) in the code page: tab, LF and
// CR stay, other control characters are dropped, a character the page lacks
// or a malformed sequence becomes '?'.
std::string textInCodePage(std::string_view utf8, CodePage page);

std::optional<CodePage> codePageFromText(std::string_view text);
CodePage codePageFromEnvironment();

}  // namespace vt::platform
