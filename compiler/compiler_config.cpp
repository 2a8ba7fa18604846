/*
 * Reads the compiler configuration into a CompilerConfig. readCompilerConfig opens the file and
 * passes each line, cut at kMaxLineLength, to a ConfigReader along with its number and a flag
 * saying whether it was cut. The reader skips comments, splits the rest into blank-separated words
 * and acts on the keywords NODELIST, NODEPATH, INCLUDE and EXCLUDE. Every problem is printed with
 * its line number and counted in errorCount. Reading stops early only when a NODELIST line goes
 * past kMaxNodelists.
 */
#include "compiler/compiler_config.h"

#include <optional>
#include <vector>

#include "base/file_access.h"
#include "base/text_helpers.h"
#include "compiler/nodelist_selection.h"
#include "platform/directory.h"

namespace vt {

namespace {

constexpr size_t kMaxLineLength = 255;
// Only the very first character decides, so an indented '#' does not start a comment.
constexpr std::string_view kCommentStarts = "#%*+-/:;<>|";
constexpr std::string_view kBlanks = " \t\r\n";
constexpr int kMaxZone = 32767;

// The word views point into line, which must outlive them; a blank or empty line gives no words,
// and " A  B" gives "A" and "B".
std::vector<std::string_view> splitWords(std::string_view line) {
  std::vector<std::string_view> words;
  size_t at = 0;
  while (true) {
    at = line.find_first_not_of(kBlanks, at);
    if (at == std::string_view::npos) break;
    size_t end = line.find_first_of(kBlanks, at);
    if (end == std::string_view::npos) end = line.size();
    words.push_back(line.substr(at, end - at));
    at = end;
  }
  return words;
}

// A zone written only with digits.
std::optional<int> zoneNumber(std::string_view text) {
  // Allowing at most five digits keeps the sum within int; "0" passes, while "+2" and "40000" do
  // not.
  if (text.empty() || text.size() > 5) return std::nullopt;
  int number = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    number = number * 10 + (c - '0');
  }
  if (number > kMaxZone) return std::nullopt;
  return number;
}

class ConfigReader {
 public:
  ConfigReader(CompilerConfig& config, CompilerOutput& output, int yearDay)
      : config_(config), output_(output), yearDay_(yearDay) {}

  // Answers false to stop reading. A line longer than kMaxLineLength
  // arrives cut; unless it is a comment it is reported, not acted on.
  bool line(std::string_view text, int number, bool tooLong) {
    lineNumber_ = number;
    if (!text.empty() && kCommentStarts.find(text[0]) != std::string_view::npos) return true;
    size_t semicolon = text.find(';');
    if (semicolon != std::string_view::npos) text = text.substr(0, semicolon);
    std::vector<std::string_view> words = splitWords(text);
    if (words.empty()) return true;
    std::string_view keyword = words[0];
    // If a semicolon is found in the cut text, the lost part was comment, so the line is still
    // acted on.
    if (tooLong && semicolon == std::string_view::npos) {
      syntaxError(keyword);
      return true;
    }
    if (equalsNoCase(keyword, "NODELIST")) return nodelist(words);
    if (equalsNoCase(keyword, "NODEPATH")) {
      if (words.size() > 1) {
        config_.nodePath = std::string(words[1]);
        // The directory without its trailing separator; a lone "/" stays.
        if (config_.nodePath.size() > 1) stripTrailingSeparator(config_.nodePath);
      }
      return true;
    }
    if (equalsNoCase(keyword, "INCLUDE")) {
      if (words.size() > 1) config_.includePatterns.push_back(std::string(words[1]));
      return true;
    }
    if (equalsNoCase(keyword, "EXCLUDE")) {
      if (words.size() > 1) config_.excludePatterns.push_back(std::string(words[1]));
      return true;
    }
    // An unknown keyword is counted, but reading goes on.
    error("Unknown keyword '%s', line %i.\n", keyword);
    return true;
  }

 private:
  void syntaxError(std::string_view text) { error("Syntax error '%s', line %i.\n", text); }

  bool nodelist(const std::vector<std::string_view>& words) {
    if (words.size() < 2) return true;
    // The 31st NODELIST line stops reading altogether.
    if (config_.nodelists.size() >= kMaxNodelists) {
      output_.print("Too many nodelists.\n");
      ++config_.errorCount;
      return false;
    }
    NodelistSource source;
    source.configured = std::string(words[1]);
    // A bad third or fourth word is reported, but the list is still added. Points24 sets zone 2,
    // which a fourth word can override.
    if (words.size() > 2) {
      std::string_view argument = words[2];
      if (equalsNoCase(argument, "Points24")) {
        source.listFormat = ListFormat::kPoints24;
        source.defaultZone = 2;
      } else if (equalsNoCase(argument, "Boss")) {
        source.listFormat = ListFormat::kBoss;
      } else if (std::optional<int> zone = zoneNumber(argument)) {
        source.defaultZone = *zone;
      } else {
        syntaxError(argument);
      }
    }
    if (words.size() > 3) {
      if (std::optional<int> zone = zoneNumber(words[3])) {
        source.defaultZone = *zone;
      } else {
        syntaxError(words[3]);
      }
    }
    // When no file is chosen, the list is still added without a file name, so the compiler reports
    // it as missing.
    std::string selected = selectNodelistFile(words[1], yearDay_);
    if (!selected.empty()) {
      // Stored absolute, so that the editor finds it from any directory.
      std::optional<std::string> full = fullPath(platform::resolvePathCase(selected));
      // When the path cannot be made absolute, the list is dropped.
      if (!full) {
        syntaxError(words[1]);
        return true;
      }
      source.fileName = *full;
    }
    config_.nodelists.push_back(std::move(source));
    return true;
  }

  void error(const char* format, std::string_view text) {
    output_.print(format, printable(text).c_str(), lineNumber_);
    ++config_.errorCount;
  }

  CompilerConfig& config_;
  CompilerOutput& output_;
  int yearDay_;
  int lineNumber_ = 0;
};

}  // namespace

// Only a failed open answers false; other problems show only in errorCount.
bool readCompilerConfig(std::string_view path, CompilerConfig& config, CompilerOutput& output,
                        int yearDay) {
  FileOpenFailure failure;
  std::unique_ptr<File> file = openRegularFile(path, "rb", &failure);
  if (!file) {
    output.print("Error opening configuration %s.\n", printable(failure.describe(path)).c_str());
    ++config.errorCount;
    return false;
  }
  ConfigReader reader(config, output, yearDay);
  std::string text;
  bool tooLong = false;
  // Lines are numbered from 1 for the messages.
  for (int number = 1; file->readLine(text, kMaxLineLength, &tooLong); ++number)
    if (!reader.line(text, number, tooLong)) break;
  return true;
}

}  // namespace vt
