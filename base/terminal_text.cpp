/*
 * Turns OEM code-page bytes into text a terminal can show: printable ASCII passes unchanged, bytes
 * above 0x7E become their UTF-8 glyphs only under a UTF-8 locale, and every other byte becomes
 * '?'.
 */
#include "base/terminal_text.h"

#include "base/text_helpers.h"
#include "platform/environment.h"

namespace vt {

TerminalCharset terminalCharsetFromEnvironment() {
  for (std::string_view name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    std::optional<std::string> value = platform::environmentVariable(name);
    // An unset or empty variable falls through to the next one, and the first one set decides,
    // even when it names no UTF-8.
    if (!value || value->empty()) continue;
    bool utf8 = findNoCase(*value, "UTF-8") != kNotFound || findNoCase(*value, "UTF8") != kNotFound;
    return utf8 ? TerminalCharset::Utf8 : TerminalCharset::Ascii;
  }
  return TerminalCharset::Ascii;
}

std::string terminalText(std::string_view oemText, TerminalCharset charset, platform::CodePage page,
                         LineFeeds lineFeeds) {
  std::string out;
  out.reserve(oemText.size());
  for (char c : oemText) {
    auto byte = static_cast<unsigned char>(c);
    // Checked before the control test below, which would otherwise turn the line feed into '?'.
    if (byte == '\n' && lineFeeds == LineFeeds::Keep) {
      out += c;
    } else if (byte < 0x20 || byte == 0x7F) {
      out += '?';
    } else if (byte < 0x7F) {
      out += c;
    } else if (charset == TerminalCharset::Utf8) {
      platform::appendUtf8(out, platform::glyphOf(byte, page));
    } else {
      out += '?';
    }
  }
  return out;
}

std::string terminalText(std::string_view oemText, LineFeeds lineFeeds) {
  return terminalText(oemText, terminalCharsetFromEnvironment(),
                      platform::codePageFromEnvironment(), lineFeeds);
}

}  // namespace vt
