// Husky fidoconfig: EchoArea, NetmailArea, LocalArea, BadArea and DupeArea
// lines with their -b, -a, -d and -g options; include files, set variables,
// [NAME] references, # comments and the if/ifdef/ifndef/else/endif blocks.
#include <map>
#include <optional>
#include <vector>

#include "base/file_access.h"
#include "base/text_helpers.h"
#include "config/area_list.h"
#include "config/config_text.h"
#include "config/import_support.h"
#include "config/report.h"
#include "config/settings.h"
#include "config/tosser_import.h"
#include "platform/environment.h"

namespace vt {

namespace {

constexpr size_t kMaxLine = 8191;
constexpr size_t kMaxTokens = 256;
constexpr int kMaxIncludeDepth = 16;
constexpr size_t kMaxVariableName = 64;
constexpr size_t kMaxImportGrowth = 16 * 1024 * 1024;

// Reads one configuration and its includes, carrying conditional blocks, set variables, the
// expansion budget and the default address across all files of one import.
class HuskyReader {
 public:
  void readFile(const std::string& path, int depth);

 private:
  std::optional<std::string> expand(std::string_view text);
  bool variableValue(const std::string& name, std::string& value) const;
  bool condition(std::string_view expression);
  bool handleConditional(const std::string& keyword, std::string_view rest);
  void readArea(uint8_t kind, const std::vector<Token>& tokens);
  void readAddress(std::string_view text);
  // Lines are read only when the current branch of every enclosing block is taking, so a taken
  // inner branch inside a skipped outer one stays skipped.
  bool active() const {
    for (const Branch& b : branches_) {
      if (!b.taking) return false;
    }
    return true;
  }

  struct Branch {
    bool taking = false;  // this branch's lines are read
    bool taken = false;   // some branch of this block was read
  };
  // One entry per open if block, innermost last.
  std::vector<Branch> branches_;
  std::map<std::string, std::string> variables_;  // keys upper-cased
  std::vector<std::string> files_;                // the files being read
  size_t growth_ = 0;                             // characters that expansions added so far
  bool haveAddress_ = false;
  FidoAddress address_;  // the first address line: default of the areas
};

// `#` at the start of a token (outside quotes) begins a comment.
std::string_view cutHashComment(std::string_view line) {
  bool inQuotes = false;
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '"') inQuotes = !inQuotes;
    // A # glued to a word, as in a#b, stays part of the text.
    if (line[i] == '#' && !inQuotes && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t')) {
      return line.substr(0, i);
    }
  }
  return line;
}

uint8_t areaKind(std::string_view keyword) {
  if (equalsNoCase(keyword, "EchoArea")) return kKindEchomail;
  if (equalsNoCase(keyword, "NetmailArea")) return kKindNetmail;
  if (equalsNoCase(keyword, "LocalArea") || equalsNoCase(keyword, "BadArea") ||
      equalsNoCase(keyword, "DupeArea")) {
    return kKindLocal;
  }
  return 0;
}

// -1 for a passthrough area, 0 for a base type this program cannot open.
int baseTypeOf(std::string_view word) {
  if (equalsNoCase(word, "Squish")) return kBaseSquish;
  if (equalsNoCase(word, "Jam")) return kBaseJam;
  if (equalsNoCase(word, "Msg") || equalsNoCase(word, "Opus") || equalsNoCase(word, "Fido")) {
    return kBaseMsg;
  }
  if (equalsNoCase(word, "Passthrough")) return -1;
  return 0;
}

std::string directoryOf(const std::string& path) {
  size_t slash = findLastOf(path, "/\\");
  return slash == kNotFound ? std::string() : path.substr(0, slash);
}

// Set variables take precedence over the environment. The set lookup ignores case; the environment
// lookup uses the name as written.
bool HuskyReader::variableValue(const std::string& name, std::string& value) const {
  auto found = variables_.find(asciiUpper(name));
  if (found != variables_.end()) {
    value = found->second;
    return true;
  }
  if (std::optional<std::string> env = platform::environmentVariable(name)) {
    value = *env;
    return true;
  }
  return false;
}

// [NAME] becomes the value of a set variable or of the environment variable;
// a bracketed text that names neither stays as it is. A set line may hold a
// variable twice, so each line could double a value: an expansion that would
// pass kMaxExpandedText is stopped there, reported with the file and line,
// and answers none (the line is not used). So that many short lines cannot
// multiply the file either, all expansions of one import together may add at
// most kMaxImportGrowth characters.
std::optional<std::string> HuskyReader::expand(std::string_view text) {
  std::string out;
  auto append = [&out](std::string_view piece) {
    if (piece.size() > kMaxExpandedText - out.size()) return false;
    out.append(piece);
    return true;
  };
  bool fits = true;
  size_t at = 0;
  while (fits && at < text.size()) {
    size_t open = text.find('[', at);
    if (open == std::string_view::npos) break;
    size_t close = text.find(']', open + 1);
    // An unclosed '[' ends the scan, and the rest is copied unchanged below.
    if (close == std::string_view::npos) break;
    std::string name(text.substr(open + 1, close - open - 1));
    std::string value;
    // Only names of 1 to 64 characters without blanks or '[' are looked up. With HOME set to /u,
    // [HOME]/x becomes /u/x, while [a b] is copied as it stands.
    bool plain = !name.empty() && name.size() <= kMaxVariableName &&
                 name.find_first_of(" \t[") == std::string::npos;
    fits = append(text.substr(at, open - at));
    if (plain && variableValue(name, value)) {
      fits = fits && append(value);
    } else {
      fits = fits && append(text.substr(open, close - open + 1));
    }
    at = close + 1;
  }
  fits = fits && append(text.substr(std::min(at, text.size())));
  // Only net growth is charged to the budget: a 10-character text that expands to 30 adds 20, and
  // a shorter result adds nothing.
  size_t growth = out.size() > text.size() ? out.size() - text.size() : 0;
  // Comparing against the remaining budget instead of adding to growth_ avoids overflow; a failed
  // expansion charges nothing.
  if (!fits || growth > kMaxImportGrowth - growth_) {
    reportBadValueHere(std::string(text));
    return std::nullopt;
  }
  growth_ += growth;
  return out;
}

// `a == b` or `a != b`, compared without case; any other text is false.
bool HuskyReader::condition(std::string_view expression) {
  std::optional<std::string> expanded = expand(expression);
  if (!expanded) return false;
  const std::string& text = *expanded;
  // '==' is searched first, so a text holding both operators is split at '=='. Both sides are
  // trimmed and unquoted, so [OS] == unix is true when OS is set to UNIX.
  for (std::string_view op : {"==", "!="}) {
    size_t at = text.find(op);
    if (at == std::string::npos) continue;
    std::string left = unquote(trim(std::string_view(text).substr(0, at)));
    std::string right = unquote(trim(std::string_view(text).substr(at + 2)));
    return equalsNoCase(left, right) == (op == "==");
  }
  return false;
}

// Returns true for every conditional keyword, active or not, so block nesting is tracked even
// inside skipped branches, where an if condition is still evaluated.
bool HuskyReader::handleConditional(const std::string& keyword, std::string_view rest) {
  std::string name = trim(rest);
  std::string ignored;
  if (equalsNoCase(keyword, "if") || equalsNoCase(keyword, "ifdef") ||
      equalsNoCase(keyword, "ifndef")) {
    bool value = equalsNoCase(keyword, "if")      ? condition(rest)
                 : equalsNoCase(keyword, "ifdef") ? variableValue(name, ignored)
                                                  : !variableValue(name, ignored);
    // taken starts equal to taking, so a later elseif or else is read only if this branch was not.
    branches_.push_back(Branch{value, value});
    return true;
  }
  if (equalsNoCase(keyword, "elseif") || equalsNoCase(keyword, "elif")) {
    // elseif, else and endif without an open block are accepted and change nothing.
    if (!branches_.empty()) {
      Branch& b = branches_.back();
      b.taking = !b.taken && condition(rest);
      b.taken = b.taken || b.taking;
    }
    return true;
  }
  if (equalsNoCase(keyword, "else")) {
    if (!branches_.empty()) {
      Branch& b = branches_.back();
      b.taking = !b.taken;
      b.taken = true;
    }
    return true;
  }
  if (equalsNoCase(keyword, "endif")) {
    if (!branches_.empty()) branches_.pop_back();
    return true;
  }
  return false;
}

void HuskyReader::readAddress(std::string_view text) {
  FidoAddress address;
  parseFullAddress(address, text);
  // An address with zone, net and node all zero is ignored. The first other address becomes the
  // default, and each area keeps the default that was current when its line was read.
  if (address.zone == 0 && address.net == 0 && address.node == 0) return;
  if (!haveAddress_) {
    address_ = address;
    haveAddress_ = true;
  }
  std::vector<FidoAddress>& akas = settings().akaList;
  // The shared aka list gets each new address once, compared in four dimensions.
  for (const FidoAddress& known : akas) {
    if (sameAddress4D(known, address)) return;
  }
  akas.push_back(address);
}

void HuskyReader::readArea(uint8_t kind, const std::vector<Token>& tokens) {
  if (tokens.size() < 3) return;  // keyword, tag, path
  if (equalsNoCase(tokens[2].text, "Passthrough")) return;
  std::unique_ptr<AreaRecord> area = newImportedArea();
  area->tag = tokens[1].text;
  area->path = foreignDirectory(tokens[2].text);
  area->setKind(kind);
  area->setBaseType(kBaseMsg);
  setCharacterGroup(*area, 'A');
  // Without an address line read so far, areas fall back to firstConfiguredAddress().
  area->address = haveAddress_ ? address_ : firstConfiguredAddress();
  for (size_t i = 3; i < tokens.size(); ++i) {
    const std::string& option = tokens[i].text;
    bool hasValue = i + 1 < tokens.size();
    // -pass is checked before the value test, so it drops the area even as the last token.
    if (equalsNoCase(option, "-pass")) return;
    // Other options need a following token. -b, -a, -d and -g consume it; any other option leaves
    // it to be read as the next option.
    if (!hasValue) continue;
    if (equalsNoCase(option, "-b")) {
      int base = baseTypeOf(tokens[++i].text);
      // A passthrough (-1) or unknown (0) base drops the area; without -b the area stays a MSG
      // base.
      if (base <= 0) return;
      area->setBaseType(static_cast<uint8_t>(base));
    } else if (equalsNoCase(option, "-a")) {
      parseFullAddress(area->address, tokens[++i].text);
    } else if (equalsNoCase(option, "-d")) {
      area->description = tokens[++i].text;
    } else if (equalsNoCase(option, "-g")) {
      const std::string& group = tokens[++i].text;
      if (!group.empty()) setCharacterGroup(*area, group[0]);
    }
  }
  addArea(std::move(area));
}

void HuskyReader::readFile(const std::string& path, int depth) {
  std::unique_ptr<platform::File> file = openImportFile(path);
  if (!file) return;
  std::optional<std::string> full = fullPath(path);
  std::string identity = full ? *full : path;
  // Files are compared by full path when one can be resolved, otherwise by the path as given.
  for (const std::string& open : files_) {
    if (open == identity) return;  // an include cycle
  }
  files_.push_back(identity);
  size_t outerBranches = branches_.size();
  std::string raw;
  int lineNumber = 0;
  while (file->readLine(raw, kMaxLine)) {
    ReportLocation here(path, ++lineNumber);
    std::string line = expandTabs(cutHashComment(raw));
    std::string_view text = trimView(line);
    if (text.empty()) continue;
    size_t end = text.find(' ');
    std::string keyword(text.substr(0, end));
    std::string_view rest = end == std::string_view::npos ? std::string_view() : text.substr(end);
    // Conditionals are handled before the active test so they are tracked in skipped branches too;
    // any other line in a skipped branch is dropped before expansion.
    if (handleConditional(keyword, rest) || !active()) continue;
    if (equalsNoCase(keyword, "set")) {
      std::string assignment = trim(rest);
      size_t equals = assignment.find('=');
      // A set line without '=' or with nothing before it is ignored. Only the value is expanded,
      // and the stored name is upper-cased to match variableValue.
      if (equals == std::string::npos || equals == 0) continue;
      std::optional<std::string> expanded =
          expand(trim(std::string_view(assignment).substr(equals + 1)));
      if (!expanded) continue;
      variables_[asciiUpper(trim(std::string_view(assignment).substr(0, equals)))] =
          unquote(*expanded);
      continue;
    }
    std::optional<std::string> expanded = expand(rest);
    if (!expanded) continue;
    const std::string& value = *expanded;
    if (equalsNoCase(keyword, "include")) {
      // Includes deeper than 15 levels below the top file are skipped.
      if (depth + 1 >= kMaxIncludeDepth) continue;
      std::string name = configuredPath(trim(value));
      // A relative name not found as given is tried beside the including file; if that fails too,
      // the name is opened as given.
      if (!name.empty() && name[0] != '/' && !fileExists(name)) {
        std::string beside = joinPath(directoryOf(path), name);
        if (fileExists(beside)) name = beside;
      }
      readFile(name, depth + 1);
    } else if (equalsNoCase(keyword, "address")) {
      readAddress(trim(value));
    } else if (uint8_t kind = areaKind(keyword)) {
      // The keyword is rejoined with the expanded rest so readArea sees the tag at index 1 and the
      // path at index 2.
      std::vector<Token> tokens = splitTokens(keyword + " " + value, kMaxTokens);
      readArea(kind, tokens);
    }
  }
  // Blocks left open by this file are closed when it ends, so they do not govern the file that
  // included it.
  branches_.resize(std::min(branches_.size(), outerBranches));
  files_.pop_back();
}

}  // namespace

// Each import uses a fresh reader, so variables, the growth budget and the default address never
// carry over between imports.
void importHuskyConfig(const std::string& path) {
  HuskyReader reader;
  reader.readFile(path, 0);
}

}  // namespace vt
