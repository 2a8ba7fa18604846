#include "writer/copy_lines.h"

#include "base/file_access.h"
#include "base/text_helpers.h"
#include "fido/message_header.h"
#include "writer/message_saving.h"

namespace vt {
namespace {

// Lines of an entry file read at most.
constexpr int kMaxFileLines = 4096;

bool isBlank(char c) {
  return c == ' ' || c == '\t';
}

// Strips blanks, CR and LF from both ends, so "  a\r\n" becomes "a".
std::string_view trimmed(std::string_view text) {
  while (!text.empty() && (isBlank(text.front()) || text.front() == '\r' || text.front() == '\n')) {
    text.remove_prefix(1);
  }
  while (!text.empty() && (isBlank(text.back()) || text.back() == '\r' || text.back() == '\n')) {
    text.remove_suffix(1);
  }
  return text;
}

void addEntry(std::vector<std::string>& entries, std::string_view entry) {
  entry = trimmed(entry);
  // Empty entries, such as the gap in "a,,b", are dropped. Once kMaxEntries are held, further
  // entries are ignored without notice.
  if (entry.empty() || entries.size() >= kMaxEntries) return;
  entries.emplace_back(entry.substr(0, kMaxEntryLength));
}

void addFileEntries(std::vector<std::string>& entries, std::string_view name) {
  const std::string path(trimmed(name));
  if (path.empty()) return;
  std::unique_ptr<File> file = openRegularFile(path, "rb");
  if (!file) return;
  std::string line;
  for (int lines = 0; lines < kMaxFileLines && entries.size() < kMaxEntries &&
                      file->readLine(line, kMaxEntryLength);
       ++lines) {
    std::string_view entry(line);
    // Everything from the first ';' on is a comment, so " Ann ; friend" yields "Ann". Lines
    // starting with '@' or '<' are skipped, so a file never pulls in another file.
    entry = entry.substr(0, entry.find(';'));
    entry = trimmed(entry);
    if (entry.empty() || entry.front() == '@' || entry.front() == '<') continue;
    addEntry(entries, entry);
  }
}

}  // namespace

TextInstruction instructionOf(std::string_view line) {
  if (startsWithNoCase(line, "CC:")) return TextInstruction::Copy;
  if (startsWithNoCase(line, "XC:")) return TextInstruction::CrosspostAtTop;
  if (startsWithNoCase(line, "CP:") || startsWithNoCase(line, "XP:")) {
    return TextInstruction::Crosspost;
  }
  return TextInstruction::None;
}

std::vector<std::string> instructionEntries(std::string_view line) {
  std::vector<std::string> entries;
  if (instructionOf(line) == TextInstruction::None) return entries;
  // All four keywords are three characters long, so this drops exactly the keyword with its colon.
  std::string_view rest = line.substr(3);
  while (!rest.empty() && entries.size() < kMaxEntries) {
    const size_t comma = rest.find(',');
    // substr with npos takes the whole remainder, so the last entry needs no trailing comma. "CC:
    // Ann, @list" gives "Ann" and then the lines of file "list".
    std::string_view entry = trimmed(rest.substr(0, comma));
    if (!entry.empty() && (entry.front() == '@' || entry.front() == '<')) {
      addFileEntries(entries, entry.substr(1));
    } else {
      addEntry(entries, entry);
    }
    if (comma == std::string_view::npos) break;
    rest.remove_prefix(comma + 1);
  }
  return entries;
}

CopyEntryForm readCopyEntry(std::string_view entry, const FidoAddress& areaAddress,
                            CopyEntry& out) {
  // out is reset first so that fields from an earlier call never survive into a NameOnly or Empty
  // result.
  out = CopyEntry();
  entry = trimmed(entry);
  if (!entry.empty() && entry.front() == '#') {
    out.hidden = true;
    entry = trimmed(entry.substr(1));
  }
  if (entry.empty()) return CopyEntryForm::Empty;
  auto takeAddress = [&](std::string_view text) {
    parseFullAddress(out.address, trimmed(text), areaAddress);
  };
  auto takeName = [&](std::string_view text) {
    out.name = std::string(trimmed(text).substr(0, kMaxNameLength));
  };
  if (looksLikeAddress(entry)) {
    takeAddress(entry);
    return CopyEntryForm::AddressOnly;
  }
  // Name and address are separated by '#'. "Ann # 1:2/3" is Complete and "Ann #" is NameOnly. An
  // empty name before the '#' gives AddressOnly.
  const size_t hash = entry.find('#');
  if (hash != std::string_view::npos) {
    takeName(entry.substr(0, hash));
    const std::string_view address = trimmed(entry.substr(hash + 1));
    if (address.empty()) return out.name.empty() ? CopyEntryForm::Empty : CopyEntryForm::NameOnly;
    takeAddress(address);
    return out.name.empty() ? CopyEntryForm::AddressOnly : CopyEntryForm::Complete;
  }
  // Tries each blank from the left and splits at the first one whose trimmed remainder
  // looksLikeAddress accepts, so a name may contain blanks. "Ann Lee 1:2/3" gives the name "Ann
  // Lee" as long as "Lee 1:2/3" is not taken for an address.
  for (size_t at = 0; at < entry.size(); ++at) {
    if (!isBlank(entry[at])) continue;
    const std::string_view rest = trimmed(entry.substr(at));
    if (!rest.empty() && looksLikeAddress(rest)) {
      takeName(entry.substr(0, at));
      takeAddress(rest);
      return CopyEntryForm::Complete;
    }
  }
  // No address was found anywhere, so the whole entry, cut to kMaxNameLength, becomes the name.
  takeName(entry);
  return CopyEntryForm::NameOnly;
}

}  // namespace vt
