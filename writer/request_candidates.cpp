#include "writer/request_candidates.h"

#include <algorithm>

#include "base/text_helpers.h"

namespace vt {
namespace {

bool startsWord(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// What ends a word. Control bytes (tab, CR, LF and the rest) are no part of a
// file name either.
bool endsWord(char c) {
  if (static_cast<uint8_t>(c) < 0x20 || c == 0x7F) return true;
  constexpr std::string_view kSeparators = ";,=+<>|\"()[] \\/";
  return kSeparators.find(c) != std::string_view::npos;
}

// The length of the extension that the text at a dot starts with; 0 when
// none does.
size_t matchedExtension(std::string_view fromDot, const std::vector<std::string>& extensions) {
  for (const std::string& extension : extensions) {
    if (!extension.empty() && startsWithNoCase(fromDot, extension)) return extension.size();
  }
  return 0;
}

}  // namespace

void addRequestCandidates(std::string_view line, const std::vector<std::string>& extensions,
                          TStringList& candidates) {
  size_t i = 0;
  while (i < line.size()) {
    if (!startsWord(line[i])) {
      ++i;
      continue;
    }
    const size_t start = i;
    size_t end = start;
    while (end < line.size() && !endsWord(line[end])) ++end;
    for (size_t dot = start; dot < end; ++dot) {
      if (line[dot] != '.') continue;
      // Compared as prefixes: "readme.zipper" offers "readme.zip".
      const size_t length = matchedExtension(line.substr(dot, end - dot), extensions);
      if (length == 0) continue;
      const size_t nameLength = std::min(dot + length - start, kMaxCandidateLength);
      candidates.insert(std::string(line.substr(start, nameLength)));
      break;
    }
    i = end;
  }
}

TStringList requestCandidates(const TextLineList& lines,
                              const std::vector<std::string>& extensions) {
  TStringList candidates;
  for (const TextLine& line : lines) addRequestCandidates(line.text, extensions, candidates);
  candidates.insert(std::string(kFileListRequest));
  return candidates;
}

}  // namespace vt
