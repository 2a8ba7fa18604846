/*
 * Walks a message's body lines once, in order, and marks each one hidden when it starts with byte
 * 0x01 or lies in the mail header block of an e-mail or news area. Each line goes to the Internet
 * header capture and the control-line parser before the display filter may remove it, so a removed
 * kludge still fills its header fields. The AREA tag comes from this walk. After the walk the
 * lines are translated for reading when the header names a charset; the options' maps are used
 * when given.
 */
#include "reader/line_preparation.h"

#include <string_view>

#include "base/text_helpers.h"
#include "charset/translate.h"
#include "fido/area_kinds.h"
#include "fido/control_lines.h"
#include "fido/internet_headers.h"
#include "reader/text_layout.h"

namespace vt {
namespace {

// An empty line also counts, since find_first_not_of finds nothing in it; such a line ends the
// mail header block.
bool isLineEndOnly(std::string_view line) {
  return line.find_first_not_of("\r\n") == std::string_view::npos;
}

// The first word after the first colon, at most kMaxAreaTagLength long.
std::string areaTagOf(std::string_view line) {
  // The 49-byte cut comes before leading blanks are skipped, so those blanks count against it.
  // Example: "AREA:  FIDO.TEST\r" gives "  FIDO.TEST\r", then "FIDO.TEST".
  std::string_view rest = line.substr(line.find(':') + 1).substr(0, kMaxAreaTagLength);
  size_t start = rest.find_first_not_of(" \r\n");
  if (start == std::string_view::npos) return {};
  rest = rest.substr(start);
  return std::string(rest.substr(0, rest.find_first_of(" \r\n")));
}

}  // namespace

std::string prepareLines(MessageHeader& header, const PrepareOptions& options) {
  static const std::vector<std::string> kNoPrefixes;
  const std::vector<std::string>& prefixes =
      options.hiddenPrefixes != nullptr ? *options.hiddenPrefixes : kNoPrefixes;
  const bool mail = options.areaKind == kKindEmail || options.areaKind == kKindNews;
  InternetCapture capture;
  beginInternetCapture(capture, header, options.areaKind);
  bool inMailBlock = mail;
  std::string areaTag;
  TextLineList& lines = header.bodyLines;
  TextLine* line = lines.first();
  bool firstLine = true;
  while (line != nullptr) {
    // Taken before the line may be removed below, so the walk goes on from the right place.
    TextLine* next = line->next;
    const std::string_view text = line->text;
    // The flag is cleared before hidden is worked out, so the line that ends the block is not
    // hidden itself.
    if (inMailBlock && isLineEndOnly(text)) inMailBlock = false;
    line->hidden = (!text.empty() && text[0] == '\x01') || inMailBlock;
    captureInternetLine(capture, text, header, options.areaKind);
    // Without the 0x01 byte only the very first line counts as an AREA line; a later match
    // replaces an earlier tag.
    if ((firstLine && startsWithNoCase(text, "AREA:")) || startsWithNoCase(text,
                                                                           "\x01"
                                                                           "AREA:")) {
      areaTag = areaTagOf(text);
    }
    parseControlLine(text, header, options.baseType);
    // A hidden line is dropped unless kludges are shown. The prefix and quote tests look at the
    // text whatever the line's hidden flag is.
    const bool drop = (line->hidden && !options.shown.kludges) ||
                      (!options.shown.hiddenPrefixLines && hasHiddenPrefix(text, prefixes)) ||
                      (!options.shown.quotes && isQuotedLine(text));
    if (drop) lines.remove(line);
    firstLine = false;
    line = next;
  }
  if (!header.charset.empty()) {
    if (options.maps != nullptr) {
      translateMessage(*options.maps, header, CharsetDirection::Read);
    } else {
      translateMessage(header, CharsetDirection::Read);
    }
  }
  return areaTag;
}

}  // namespace vt
