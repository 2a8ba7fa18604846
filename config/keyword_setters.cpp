/*
 * Helpers the keyword handlers use to fill lists and fixed arrays in the settings. A value
 * starting with @ or < names a file. appendListLines reads that file's lines into the list, while
 * appendTextEntry keeps only the checked path, to be read later. Problems are reported like the
 * handlers' problems, with the file and line from the LineContext where one is passed.
 */
#include "config/keyword_setters.h"

#include <memory>

#include "base/file_access.h"
#include "base/text_helpers.h"
#include "platform/directory.h"

namespace vt {

namespace {

// Bit number of a node type or flag name: "B3", or a power of two.
int bitNumber(const std::string& text) {
  // "B3" and "8" both give 3; "B16", "6" and "0" give -1.
  if (!text.empty() && (text[0] == 'B' || text[0] == 'b')) {
    int32_t bit = readNumber(text.substr(1));
    return bit >= 0 && bit <= 15 ? bit : -1;
  }
  int32_t value = readNumber(text);
  for (int bit = 0; bit <= 15; ++bit) {
    if (value == (1 << bit)) return bit;
  }
  return -1;
}

bool namesFile(std::string_view text) {
  return !text.empty() && (text[0] == '@' || text[0] == '<');
}

}  // namespace

void appendListLines(const LineContext& where, const std::string& value,
                     std::vector<std::string>& list) {
  std::string_view text = trimView(value);
  if (!namesFile(text)) {
    // A value with no file sign is a single entry, unquoted but not split.
    list.push_back(unquote(value));
    return;
  }
  std::string name = configuredPath(trimView(text.substr(1)));
  FileOpenFailure failure;
  std::unique_ptr<File> file = openRegularFile(name, "rb", &failure);
  if (!file) {
    report(Text::CannotOpenFile, where.file, where.line, {failure.describe(value)});
    return;
  }
  std::string line;
  while (file->readLine(line, kMaxConfigLine)) {
    // Comment lines are skipped and trailing comments cut. Tabs are expanded before trimming, and
    // lines left empty are dropped.
    if (isCommentLine(line)) continue;
    std::string entry = trim(expandTabs(cutComment(line)));
    if (!entry.empty()) list.push_back(entry);
  }
}

void appendTextEntry(std::optional<std::vector<TextEntry>>& list, const std::string& value) {
  std::string_view text = trimView(value);
  TextEntry entry;
  if (namesFile(text)) {
    entry.text = configuredPath(trimView(text.substr(1)));
    entry.kind = kTextEntryFile;
    // A file entry stores the path, not the text. It is refused unless the file exists and, when
    // its status can be read, is a regular file.
    if (!fileExists(entry.text)) {
      report(Text::FileNotFound, {entry.text});
      return;
    }
    // The file is read whenever a line of it is needed: a device or FIFO
    // would never end.
    std::optional<platform::FileStatus> status = platform::fileStatus(entry.text);
    if (status && !status->isRegular) {
      report(Text::CannotOpenFile, {entry.text + " (not a regular file)"});
      return;
    }
  } else {
    entry.text = unquote(value);
    entry.kind = kTextEntryLiteral;
  }
  // The list is created only when an entry is added, so a refused first entry leaves it unset.
  if (!list) list.emplace();
  list->push_back(std::move(entry));
}

void appendTextPair(const LineContext& where, const std::string& value,
                    std::vector<TextPair>& list) {
  std::vector<Token> tokens = splitTokens(value, 3);
  if (tokens.size() != 2) {
    badCount(where);
    return;
  }
  list.push_back({tokens[0].text, tokens[1].text});
}

void setBitName(const LineContext& where, const std::string& value,
                std::array<std::string, 16>& names) {
  std::vector<Token> tokens = splitTokens(value, 3);
  if (tokens.size() != 2) {
    badCount(where);
    return;
  }
  int bit = bitNumber(tokens[0].text);
  if (bit < 0) {
    badValue(where, tokens[0].text);
    return;
  }
  // A later line for the same bit replaces the earlier name.
  names[static_cast<size_t>(bit)] = tokens[1].text;
}

void setPrinterString(const LineContext& where, const std::string& value,
                      std::array<std::string, 8>& strings) {
  std::string_view text = trimView(value);
  size_t space = text.find(' ');
  std::string port(text.substr(0, space));
  // Accepts LPT1 to LPT8, with "LPT" in any case, plus one more unchecked character, as in
  // "LPT1:".
  if (port.size() < 4 || port.size() > 5 || !equalsNoCase(port.substr(0, 3), "LPT") ||
      port[3] < '1' || port[3] > '8') {
    badValue(where, port);
    return;
  }
  // A port with no text after it changes nothing. Otherwise the untrimmed text after the first
  // space goes into slot port number minus one, so "LPT2 reset" fills slot 1.
  if (space == std::string_view::npos) return;
  strings[static_cast<size_t>(port[3] - '1')] = std::string(text.substr(space + 1));
}

}  // namespace vt
