/*
 * Fills the Internet fields of a message header from its text lines. beginInternetCapture must run
 * once per message, before captureInternetLine is given that message's lines in order. The shared
 * InternetCapture flag records whether the leading mail header block is still open. Only
 * beginInternetCapture opens it again, so once a line-end-only line has closed it, later
 * header-like lines in the body are ignored.
 */
#include "fido/internet_headers.h"

#include <string>

#include "base/text_helpers.h"
#include "fido/area_kinds.h"

namespace vt {
namespace {

bool isMailKind(uint32_t areaKind) {
  return areaKind == kKindEmail || areaKind == kKindNews;
}

// An empty line counts too: the loop never runs and the result is true.
bool isLineEndOnly(std::string_view line) {
  for (char c : line) {
    if (c != '\r' && c != '\n') return false;
  }
  return true;
}

std::string_view cutAtLineEnd(std::string_view text) {
  size_t end = text.find_first_of("\r\n");
  return end == std::string_view::npos ? text : text.substr(0, end);
}

// Every word of the line after its name, in order; runs of blanks give no
// empty entries.
void addReferences(std::string_view line, MessageHeader& header) {
  // A message's references are bounded like its other values: no more words
  // than a header line can reasonably carry.
  constexpr size_t kMaxReferences = 256;
  // Only lines that matched "References:" reach here, so the colon exists and the words start
  // right after it.
  size_t colon = line.find(':');
  std::string_view rest = cutAtLineEnd(line.substr(colon + 1));
  size_t at = 0;
  // Words are added to the references already held, so two References lines in one block add up
  // and share the cap. Example: "References: a  b\r\n" gives rest " a  b", then "a" (start 1, end
  // 2) and "b" (start 4, end 5). Tabs are not treated as separators.
  while (at < rest.size() && header.references.size() < kMaxReferences) {
    size_t start = rest.find_first_not_of(' ', at);
    if (start == std::string_view::npos) break;
    size_t end = rest.find(' ', start);
    if (end == std::string_view::npos) end = rest.size();
    header.references.emplace_back(rest.substr(start, end - start));
    at = end;
  }
}

}  // namespace

std::string internetHeaderValue(std::string_view line) {
  size_t colon = line.find(':');
  if (colon == std::string_view::npos) return {};
  std::string_view value = line.substr(colon + 1);
  size_t start = value.find_first_not_of(" \t");
  value = start == std::string_view::npos ? std::string_view() : value.substr(start);
  value = cutAtLineEnd(value);
  // The result is cut in bytes. Example: "From:   x\r\n" skips the three blanks and stops at the
  // CR, giving "x".
  return std::string(value.substr(0, kMaxKludgeValue));
}

void beginInternetCapture(InternetCapture& capture, MessageHeader& header, uint32_t areaKind) {
  capture.blockOpen = false;
  if (!isMailKind(areaKind)) return;
  header.charset = "LATIN-1 2";
  header.references.clear();
  capture.blockOpen = true;
}

void captureInternetLine(InternetCapture& capture, std::string_view line, MessageHeader& header,
                         uint32_t areaKind) {
  // This check comes before the area-kind test, so the flag is cleared for every kind, although
  // only e-mail and news read it.
  if (isLineEndOnly(line)) capture.blockOpen = false;
  if (!isMailKind(areaKind)) {
    if (startsWithNoCase(line, "\x01RFC-From:")) header.internetFrom = internetHeaderValue(line);
    return;
  }
  if (!capture.blockOpen) return;
  if (startsWithNoCase(line, "From:")) {
    header.internetFrom = internetHeaderValue(line);
  } else if (startsWithNoCase(line, "Sender:")) {
    header.gatewayReplyTo = internetHeaderValue(line);
  } else if (startsWithNoCase(line, "Reply-To:")) {
    header.replyAddress = internetHeaderValue(line);
  } else if (startsWithNoCase(line, "Message-Id:")) {
    header.internetMessageId = internetHeaderValue(line);
  } else if (startsWithNoCase(line, "References:")) {
    addReferences(line, header);
  }
}

}  // namespace vt
