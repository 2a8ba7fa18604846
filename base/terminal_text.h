// Bytes from files shown in plain-text messages (start-up reports on standard
// error, the nodelist compiler's console output). The bytes are characters of
// the OEM code page that VELTRM_CODEPAGE chooses. On a UTF-8 terminal each
// becomes its UTF-8 form; on any other terminal the bytes above 0x7E become
// '?'. C0 control bytes and 0x7F become '?' (line feeds only stay where the
// caller keeps them), so no control byte of a file, C0 or C1, reaches the
// terminal raw.
#pragma once

#include <string>
#include <string_view>

#include "platform/console/code_page.h"

namespace vt {

enum class TerminalCharset { Utf8, Ascii };

// The user's locale: the first of LC_ALL, LC_CTYPE and LANG that is set and
// not empty; UTF-8 when it names UTF-8 ("UTF-8" or "utf8" in any case).
TerminalCharset terminalCharsetFromEnvironment();

enum class LineFeeds { Replace, Keep };

std::string terminalText(std::string_view oemText, TerminalCharset charset, platform::CodePage page,
                         LineFeeds lineFeeds = LineFeeds::Replace);
// The same for the terminal and code page the environment names.
std::string terminalText(std::string_view oemText, LineFeeds lineFeeds = LineFeeds::Replace);

}  // namespace vt
